#pragma once

#include <QObject>

namespace timing {
class TimerSlot;
}

namespace ui {

class MainWindow;
class TimerPage;

/// Binds a timer's page to its timer both ways: what the user types goes into the timer at once, and
/// what the timer holds (its fields, its reading, the buttons its state offers) is shown on the page,
/// however it changed.
class TimerBinding : public QObject {
    Q_OBJECT
public:
    TimerBinding(timing::TimerSlot& timer, TimerPage& page, MainWindow& window);

    /// Shows the timer's fields on the page again (after a refill of the reference lists).
    void showFields();

Q_SIGNALS:
    /// The user typed in the reference list or chose a reference from it; the timer already holds the text.
    void referenceEdited();

private:
    void showButtons();
    void showReading();

    timing::TimerSlot& m_timer;
    TimerPage& m_page;
    MainWindow& m_window;
};

} // namespace ui
