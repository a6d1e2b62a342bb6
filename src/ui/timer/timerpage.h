#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class NotesField;

/// The page of Timer 1 (index 0) or Timer 2 (index 1): its buttons, display, reference list, rate field
/// and notes, each carrying its control number as its object name. Says what the user did; the program's
/// own changes to the controls raise nothing.
class TimerPage : public QWidget {
    Q_OBJECT
public:
    TimerPage(int index, const QString& defaultRateText, QWidget* parent = nullptr);

    int index() const { return m_index; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* pauseButton() const { return m_pause; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* display() const { return m_display; }
    /// Switch to… on the display's context menu; enabled while the timer runs or is paused.
    QAction* switchAction() const { return m_switch; }
    /// Set time… on the display's context menu; enabled while the timer holds a timing.
    QAction* setTimeAction() const { return m_setTime; }
    QComboBox* reference() const { return m_reference; }
    QLineEdit* rate() const { return m_rate; }
    NotesField* notes() const { return m_notes; }

    /// Captions the Start button Resume (the timer goes on from banked time) or Start.
    void setStartResumes(bool resumes);
    /// Shows the rate's caption (and the field's accessible name) with symbol in the dollar's place.
    void setCurrency(const QString& symbol);
    /// The rate's caption, "Rate $" until another currency is set.
    QLabel* rateCaption() const { return m_rateCaption; }

Q_SIGNALS:
    void startPressed(); ///< Start, or Resume: one button; also Enter in the reference list while it shows
    void stopPressed();
    void pausePressed();
    void clearPressed();
    void savePressed();
    /// The user typed in the reference list or chose a reference from it.
    void referenceEdited();
    /// The user chose Switch to… on the display's context menu.
    void switchRequested();
    /// The user chose Set time… on the display's context menu.
    void setTimeRequested();

protected:
    /// The menu key (or Shift+F10) on a control of the page without a menu of its own opens the display's
    /// menu: the display itself takes no focus.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_index;
    QPushButton* m_start;
    QPushButton* m_stop;
    QPushButton* m_pause;
    QPushButton* m_clear;
    QPushButton* m_save;
    QLabel* m_display;
    QAction* m_switch;
    QAction* m_setTime;
    QComboBox* m_reference;
    QLineEdit* m_rate;
    QLabel* m_rateCaption;
    int m_rateCaptionRoom;
    NotesField* m_notes;
};

} // namespace ui
