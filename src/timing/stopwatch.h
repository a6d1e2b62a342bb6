#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace timing {

/// A monotonic clock in whole milliseconds, 64-bit so it never wraps during a timing.
using Clock = std::function<qint64()>;

/// The real clock: milliseconds since some fixed point, never going back.
Clock steadyClock();

enum class TimerState { Idle, Running, Paused, Stopped };

/// Which of a timer's buttons show in a state, and the Start / Resume caption.
struct Buttons {
    bool start = false;
    bool stop = false;
    bool pause = false;
    bool clear = false;
    bool save = false;
    QString startCaption;
};

/// The buttons of a state.
Buttons buttonsFor(TimerState state);

/// One stopwatch: readings from the clock it is given, the time banked by pauses, and its state.
/// Each operation is meant for the state whose buttons offer it; elsewhere it still keeps the
/// readings consistent.
class Stopwatch {
public:
    explicit Stopwatch(Clock clock);

    /// Start or Resume: counts on from the banked time. Idle or Paused to Running.
    void start();
    /// Banks the time run so far. Running to Paused.
    void pause();
    /// Takes the stop reading and clears the bank. Running to Stopped.
    void stop();
    /// Back to Idle; the readings stay until the next start and stop replace them.
    void clear();

    TimerState state() const { return m_state; }
    /// Time run so far: while running, up to now; when paused, the banked time; when stopped, the
    /// stopped elapsed time; 0 when idle.
    qint64 elapsed() const;
    /// The stop reading minus the start reading: what a saved job records, in milliseconds.
    qint64 stoppedElapsed() const { return m_stopReading - m_startReading; }

private:
    Clock m_clock;
    qint64 m_startReading = 0;
    qint64 m_stopReading = 0;
    qint64 m_banked = 0;
    TimerState m_state = TimerState::Idle;
};

} // namespace timing
