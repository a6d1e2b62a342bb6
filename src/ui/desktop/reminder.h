#pragma once

#include "timing/stopwatch.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace ui {

class Dialogs;
class IdleSource;
class TimerOperations;

/// Reminds the user to time their work: when no timer has run for the reminder minutes and the user is at
/// the computer (the idle source says they gave input within the last minute), a desktop notification "No
/// timer is running" with Start Timer 1 (the tray's Start Timer 1) and Dismiss. Once reminded, not again
/// until a timer has run or the minutes have passed once more. It wakes only when a reminder is due and
/// asks the idle source at most once a minute; nothing at all while a timer runs or with the minutes at 0.
/// A desktop without idle time gets the reminder without the question: each replaces the one before, so at
/// most one waits.
class Reminder : public QObject {
    Q_OBJECT
public:
    /// remindMinutes 0 turns it off; clock is the timers' monotonic clock in milliseconds.
    Reminder(TimerOperations& operations, Dialogs& dialogs, std::unique_ptr<IdleSource> source, int remindMinutes,
             timing::Clock clock);
    ~Reminder() override;

    /// The minutes from now on (0: off), counted from now.
    void setRemindMinutes(int remindMinutes);
    /// Looks whether a reminder is due and, when it is, asks whether the user is there and reminds on the
    /// answer; the reminder's own timer calls it. Nothing is asked while an earlier answer is awaited.
    void check();
    /// Ends it for good: nothing more is asked or shown (the program is ending).
    void stop();

    /// Whether a check is due: no timer runs, the minutes are not 0 and no answer is awaited.
    bool watching() const { return m_check.isActive(); }
    /// Milliseconds until the next check, as last scheduled.
    int checkIntervalMs() const { return m_check.interval(); }

private:
    bool anyRunning() const;
    void timersChanged();
    void schedule();
    void answered(qint64 askedAt, std::optional<qint64> idleMs);
    void remind();
    void startTimer1();

    TimerOperations& m_operations;
    Dialogs& m_dialogs;
    std::unique_ptr<IdleSource> m_source;
    qint64 m_limitMs;
    timing::Clock m_clock;
    QTimer m_check;
    bool m_stopped = false;
    bool m_answerAwaited = false;
    bool m_wasRunning = false;
    qint64 m_quietSince = 0; ///< since when no timer has run, or the last reminder, whichever is later
    qint64 m_nextAskAt = 0;  ///< a minute after the last ask
};

/// The reminder's text, "No timer is running".
QString reminderText();

} // namespace ui
