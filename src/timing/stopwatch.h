#pragma once

#include "timing/timerstate.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace timing {

/// A monotonic clock in whole milliseconds, 64-bit so it never wraps during a timing.
using Clock = std::function<qint64()>;

/// The real clock: milliseconds since some fixed point, never going back. It stands still while the
/// computer sleeps.
Clock steadyClock();

/// How long the computer has slept since it booted, and which boot that is: a timing's clock stands still
/// in sleep, so this is what tells a sleep from no time at all, also across a restart of the program.
struct SleepReading {
    QString bootId;      ///< the kernel's boot id; empty when unknown
    qint64 sleptMs = -1; ///< milliseconds slept since the boot; -1 when unknown
};
using SleepClock = std::function<SleepReading()>;

/// The computer's own: CLOCK_BOOTTIME less CLOCK_MONOTONIC, and /proc's boot id.
SleepClock systemSleepClock();

/// The milliseconds slept from then until now: 0 unless both are readings of the same boot.
qint64 sleptBetween(const SleepReading& then, const SleepReading& now);

/// Which of a timer's buttons show in a state, and the Start / Resume caption.
struct Buttons {
    bool start = false;
    bool stop = false;
    bool pause = false;
    bool clear = false;
    bool save = false;
    /// Switch to… (a menu action, not a button): saves the timing and starts again on another reference.
    bool switches = false;
    /// Set time… (a menu action): the reading can be set while the timer holds a timing.
    bool setsTime = false;
    /// Start goes on from banked time, so it reads Resume (the tray's and the page's caption alike).
    bool resumes = false;
    QString startCaption;
};

/// The buttons of a state.
Buttons buttonsFor(TimerState state);

/// The longest time a timer holds, about a hundred years in milliseconds: what a kept reading is
/// clamped to, so no stored or gapped value can overflow the arithmetic.
inline constexpr qint64 longestTiming = qint64(100) * 366 * 24 * 3600 * 1000;

/// A timer's readings as they are kept across runs, on the wall clock (the monotonic one starts afresh
/// at every boot).
struct KeptReadings {
    TimerState state = TimerState::Idle;
    /// Milliseconds: for Running the time banked before the current span, for Paused the banked time,
    /// for Stopped the stopped elapsed time; 0 for Idle.
    qint64 banked = 0;
    /// Running only: the wall-clock moment the current span began, milliseconds since 1970 (UTC).
    qint64 runningSince = 0;
    /// The wall-clock moment these readings were taken: a clock set back since cannot take away the time
    /// the timer had already run by then.
    qint64 keptAt = 0;
    /// The computer's sleep when these readings were taken, so a restart in the same boot can tell the time
    /// it slept since from the time it was awake.
    SleepReading sleep;
};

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
    /// Takes the stop reading and clears the bank. Running to Stopped; from Paused the reading taken at
    /// the pause stands, so the stopped time is exactly the paused time.
    void stop();
    /// Back to Idle; the readings stay until the next start and stop replace them.
    void clear();
    /// Takes ms milliseconds off the time run so far, in any state but Idle, and never more than it holds:
    /// a running timer counts on from the smaller reading. Returns the milliseconds taken off (0 for Idle
    /// or a negative ms).
    qint64 takeOff(qint64 ms);
    /// Adds ms milliseconds to the time run so far, in any state but Idle (time away kept after all), never
    /// beyond longestTiming. Returns the milliseconds added.
    qint64 addTime(qint64 ms);
    /// Sets the time run so far to ms milliseconds (0 to longestTiming), in any state but Idle, the state
    /// kept: a running timer counts on from it, a paused or stopped one shows it. False for Idle.
    bool setElapsed(qint64 ms);

    TimerState state() const { return m_state; }
    /// Time run so far: while running, up to now; when paused, the banked time; when stopped, the
    /// stopped elapsed time; 0 when idle.
    qint64 elapsed() const;
    /// The stop reading minus the start reading: what a saved job records, in milliseconds.
    qint64 stoppedElapsed() const { return m_stopReading - m_startReading; }

    /// The readings to keep, with wallNow (milliseconds since 1970) as the wall-clock time of now.
    KeptReadings kept(qint64 wallNow) const;
    /// Takes up kept readings: a running timer counts on and includes the time since it was kept, as
    /// the wall clock says (never less than nothing when the clock was set back), less sleptMs of it that
    /// the computer slept since the readings were kept. Values out of range are clamped to 0 and
    /// longestTiming. Returns the slept milliseconds left out (only ever for a running timer).
    qint64 restore(const KeptReadings& kept, qint64 wallNow, qint64 sleptMs = 0);

private:
    Clock m_clock;
    qint64 m_startReading = 0;
    qint64 m_stopReading = 0;
    qint64 m_banked = 0;
    TimerState m_state = TimerState::Idle;
};

} // namespace timing
