#pragma once

#include "timing/stopwatch.h"

#include <QObject>

namespace timing {
class TimerSlot;
}

namespace ui {

class Dialogs;

/// The computer's sleep while a timer runs: a timer's clock stands still in sleep, so the time slept is
/// time away, whether the program ran through it or was started again afterwards. A sleep of at least the
/// idle minutes is asked about, once per timer that ran through it ("You were away 60 minutes (the
/// computer was asleep). Keep them …?"), with Take Off for Enter and Escape; a shorter one is kept, as
/// short idleness is; with the idle minutes at 0 every sleep is kept. It looks at the sleep clock only as
/// a running timer's reading changes, so it wakes the program no more than the timers do.
class SleepWatch : public QObject {
    Q_OBJECT
public:
    SleepWatch(timing::TimerSlot& timer1, timing::TimerSlot& timer2, Dialogs& dialogs, int idleMinutes,
               timing::SleepClock clock);

    /// Settles the sleep that the timers taken up at start left out (the program was closed through it);
    /// called from the event loop once the window runs.
    void settleRestored();
    /// Ends the watch for good: nothing more is asked (the program is ending).
    void stop();
    /// The limit from now on (0: every sleep is kept), for the sleeps found from now on.
    void setIdleMinutes(int idleMinutes);

private:
    void check();
    void settle(timing::TimerSlot& timer, qint64 sleptMs, bool whileClosed);

    timing::TimerSlot* m_timers[2];
    Dialogs& m_dialogs;
    qint64 m_limitMs;
    timing::SleepClock m_clock;
    timing::SleepReading m_last;
    bool m_wasRunning[2] = {false, false};
    bool m_asking = false;
    bool m_stopped = false;
};

/// The question for time slept: "You were away 60 minutes (the computer was asleep). Keep them on Timer 1
/// (Acme), or take them off?" for a span in milliseconds (rounded to whole minutes).
QString sleepQuestion(qint64 spanMs, const QString& timerName);

} // namespace ui
