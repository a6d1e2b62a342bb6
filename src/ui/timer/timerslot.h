#pragma once

#include "timing/keptstate.h"
#include "timing/stopwatch.h"
#include "ui/shared/control.h"

#include <QTimer>

#include <functional>
#include <vector>

namespace ui {

class MainWindow;
class TimerPage;

/// One of the two timers on screen: its stopwatch, its controls, and the refresher that redraws the
/// display just after each new second while it runs. Running means the refresher is active.
class TimerSlot {
public:
    /// index 0 is Timer 1, index 1 Timer 2.
    TimerSlot(int index, MainWindow& window, timing::Clock clock);
    TimerSlot(const TimerSlot&) = delete;
    TimerSlot& operator=(const TimerSlot&) = delete;

    int index() const { return m_index; }
    const TimerControls& controls() const { return timerControls(m_index); }

    /// Start or Resume: counts on from the banked time and starts the refresher.
    void startOrResume();
    /// Banks the time so far and shows it; the button offers Resume.
    void pause();
    /// Takes the stop reading and shows the stopped time; Clear and Save are offered.
    void stop();
    /// Back to Idle: display at zero, notes and reference text emptied, the rate field at defaultRate.
    void resetToIdle(int defaultRate);
    /// Takes ms milliseconds off the timing (never below zero) and shows it; returns the milliseconds
    /// taken off. Counts as a change of state, so the timing is kept at once.
    qint64 takeOff(qint64 ms);

    bool isRunning() const { return m_refresher.isActive(); }
    timing::TimerState state() const { return m_watch.state(); }
    /// The stop reading minus the start reading, in milliseconds.
    qint64 stoppedElapsed() const { return m_watch.stoppedElapsed(); }
    /// The time the display shows, in milliseconds: up to now while running, 0 when idle.
    qint64 elapsed() const { return m_watch.elapsed(); }

    /// What this timer holds, to keep across runs; wallNow is the wall-clock time in ms since 1970.
    timing::KeptTimer kept(qint64 wallNow) const;
    /// Comes back as kept: fields, readings, buttons, and the refresher when it was running.
    void restore(const timing::KeptTimer& kept, qint64 wallNow);

    /// Adds a handler called after every change of state (Start, Pause, Resume, Stop, back to Idle,
    /// restore, time taken off). Handlers must live as long as the timer.
    void onStateChanged(std::function<void()> handler) { m_stateChanged.push_back(std::move(handler)); }
    /// Adds a handler called each time the display is redrawn: once a second while the timer runs and
    /// at every change of state, so a view of the time needs no clock of its own.
    void onDisplayShown(std::function<void()> handler) { m_displayShown.push_back(std::move(handler)); }

    /// The rate last read from the rate field, or found when the reference list last changed.
    int rate = 0;

    /// The page this timer is shown on.
    TimerPage& page() const;

private:
    void stateChanged();
    void scheduleRefresh();
    void showButtons();
    void showElapsed();

    int m_index;
    MainWindow& m_window;
    timing::Stopwatch m_watch;
    QTimer m_refresher;
    std::vector<std::function<void()>> m_stateChanged;
    std::vector<std::function<void()>> m_displayShown;
    int m_shownLength = 9; ///< the display's font fits readings this long
};

/// The timer as the tray and the time-away question name it: "Timer 1 (Acme)", or "Timer 1" while its
/// reference text is empty.
QString timerWithReference(const TimerSlot& timer);

} // namespace ui
