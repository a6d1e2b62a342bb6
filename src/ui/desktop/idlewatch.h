#pragma once

#include "timing/stopwatch.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace timing {
class TimerSlot;
}

namespace ui {

class Dialogs;
class IdleSource;

/// Watches for time away from the desk while a timer runs: when the session has had no input for longer
/// than the idle minutes, then on the user's return it asks, once per running timer, whether to keep that
/// time or take it off. It asks the idle source only while a timer runs: sparingly until idleness could
/// pass the limit, every two seconds once away.
class IdleWatch : public QObject {
    Q_OBJECT
public:
    /// idleMinutes 0 turns the watch off; clock is the timers' monotonic clock in milliseconds.
    IdleWatch(timing::TimerSlot& timer1, timing::TimerSlot& timer2, Dialogs& dialogs,
              std::unique_ptr<IdleSource> source, int idleMinutes, timing::Clock clock);
    ~IdleWatch() override;

    /// Asks the source now and acts on the answer when it comes; the watch's own timer calls it. Nothing
    /// is asked while an earlier answer is still awaited.
    void poll();
    /// Ends the watch for good: nothing more is polled or asked (the program is ending).
    void stop();
    /// The limit from now on (0 turns the watch off); a running timer is looked at again at once.
    void setIdleMinutes(int idleMinutes);

    /// Whether a poll is due: a timer runs, there is a source and no answer is awaited.
    bool watching() const { return m_poll.isActive(); }
    /// Whether the user is away, as the last poll found.
    bool away() const { return m_away; }
    /// Milliseconds until the next poll, as last scheduled.
    int pollIntervalMs() const { return m_poll.interval(); }

private:
    void timersChanged();
    void schedule(qint64 ms);
    void idleTimeAnswered(qint64 askedAt, std::optional<qint64> idle);
    void userReturned(qint64 returnedAt);
    /// Whether nothing is watched: stopped, without idle time, or with a limit of 0.
    bool inactive() const { return m_stopped || m_noIdleTime || m_limitMs == 0; }

    timing::TimerSlot* m_timers[2];
    Dialogs& m_dialogs;
    std::unique_ptr<IdleSource> m_source;
    qint64 m_limitMs;
    timing::Clock m_clock;
    QTimer m_poll;
    bool m_stopped = false;
    bool m_noIdleTime = false; ///< no source, or one that had no answer the first time
    bool m_sourceChecked = false;
    bool m_asking = false;
    bool m_answerAwaited = false;
    bool m_away = false;
    qint64 m_awayStart = 0;
    qint64 m_watchSince = 0; ///< when a timer last began to run with none running before
    bool m_wasRunning[2] = {false, false};
    qint64 m_runningSince[2] = {0, 0}; ///< when each timer last began to run
};

/// The question for time away: "You were away 23 minutes. Keep them on Timer 1 (Acme), or take them
/// off?" for a span in milliseconds (rounded to whole minutes) and a timer shown as timerName.
QString timeAwayQuestion(qint64 spanMs, const QString& timerName);

} // namespace ui
