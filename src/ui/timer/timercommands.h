#pragma once

#include "timing/stopwatch.h"

#include <QObject>
#include <QString>

#include <functional>

namespace timing {
class TimerSlot;
}

namespace ui {

class CollectingDialogs;
class TimerOperations;

/// What a command did: ok, or refused with the reason as the user reads it.
struct [[nodiscard]] CommandOutcome {
    bool ok = true;
    QString message;
};

/// One timer as a command reports it: its number (1 or 2), state, reference text and the time its
/// display shows, in milliseconds.
struct TimerStatus {
    int timer = 1;
    timing::TimerState state = timing::TimerState::Idle;
    QString reference;
    qint64 elapsedMs = 0;
};

/// Drives the two timers from outside their pages (D-Bus, the command line) through the operations the
/// buttons run, so the same rules apply with the same trace lines. A command the page offers no button
/// for in the timer's state is refused, with the reason. Timers are numbered 1 and 2, as the user sees them.
class TimerCommands : public QObject {
    Q_OBJECT
public:
    explicit TimerCommands(TimerOperations& operations, QObject* parent = nullptr);

    /// Idle or Paused: takes a non-empty reference as if typed into the reference list, then Start (Resume);
    /// a reference longer than a timer holds is refused.
    CommandOutcome start(int timer, const QString& reference);
    /// Running: Pause.
    CommandOutcome pause(int timer);
    /// Running: Stop.
    CommandOutcome stop(int timer);
    /// Stopped: takes non-empty notes as the timer's notes (empty ones keep what it holds), then Save;
    /// refused when the timer is still stopped afterwards (the job was not saved), and notes too long to
    /// save are refused before the timer takes them, with Save's message.
    CommandOutcome save(int timer, const QString& notes);
    /// Running or Paused: Switch to reference, non-empty notes becoming the saved job's notes; refused with
    /// the window's words when it does not go through (a blank reference, a Save that failed).
    CommandOutcome switchTo(int timer, const QString& reference, const QString& notes);
    /// Running, Paused or Stopped: Set time, the reading becoming ms milliseconds (more than 0, at most
    /// timing::longestSetDurationMs), the state kept; refused for an idle timer or a reading out of range.
    CommandOutcome setElapsed(int timer, qint64 ms);

    /// Whether timer is 1 or 2.
    static bool isTimer(int timer) { return timer == 1 || timer == 2; }
    /// The timer's state as it stands; timer must be 1 or 2.
    TimerStatus status(int timer) const;

Q_SIGNALS:
    /// A timer (1 or 2) changed its state, however it was asked to.
    void stateChanged(int timer);

private:
    CommandOutcome refusalFor(int timer, bool offered, const QString& whyNot) const;
    timing::TimerSlot& slot(int timer) const;

    TimerOperations& m_operations;
};

/// Runs command with every dialog collected instead of shown: a message it shows (the window's refusal
/// or failure) becomes the outcome's message and makes it a refusal.
CommandOutcome runCollecting(CollectingDialogs& dialogs, const std::function<CommandOutcome()>& command);

} // namespace ui
