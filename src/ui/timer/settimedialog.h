#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

/// Set time…: asks for a timer's reading, typed in any form timing::parseDuration takes ("1:30", "90m",
/// "9:15-11:40") or as the time of day it started at today (the reading is then now less that time). Why
/// the input is refused shows under the fields, and OK stays disabled while it is; Enter is OK, Escape
/// Cancel. It only asks: whoever opens it sets the reading.
class SetTimeDialog : public QDialog {
    Q_OBJECT
public:
    /// caption names the timer; proposedMs is the reading the field holds to begin with; now gives the
    /// local wall-clock time, asked whenever a start time is read.
    SetTimeDialog(const QString& caption, qint64 proposedMs, std::function<QDateTime()> now, QWidget* parent = nullptr);

    /// The reading the input gives as it stands, in milliseconds; nothing while it is refused.
    std::optional<qint64> reading() const;
    /// Why the input is refused, one sentence in the user's language; empty while it is taken.
    QString reason() const;
    /// The reading taken when OK was pressed; nothing before, or when cancelled.
    std::optional<qint64> acceptedReading() const { return m_accepted; }

    QRadioButton* durationChoice() const { return m_durationChoice; }
    QRadioButton* startedAtChoice() const { return m_startedAtChoice; }
    QLineEdit* durationField() const { return m_durationField; }
    QLineEdit* startedAtField() const { return m_startedAtField; }
    QLabel* reasonLabel() const { return m_reasonLabel; }
    QPushButton* okButton() const { return m_ok; }

    /// Takes the reading as it stands at this moment; refused input leaves the dialog open with its reason.
    void accept() override;

private:
    struct Read {
        std::optional<qint64> ms;
        QString reason;
    };
    Read read() const;
    void showRead();

    std::function<QDateTime()> m_now;
    QRadioButton* m_durationChoice;
    QRadioButton* m_startedAtChoice;
    QLineEdit* m_durationField;
    QLineEdit* m_startedAtField;
    QLabel* m_reasonLabel;
    QPushButton* m_ok = nullptr;
    std::optional<qint64> m_accepted;
};

} // namespace ui
