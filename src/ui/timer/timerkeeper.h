#pragma once

#include "store/forward.h"
#include "timing/stopwatch.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace timing {
class TimerSlot;
}

namespace ui {

class Dialogs;

/// Keeps both timers in the state file of the data folder: written at once on every change of a timer's
/// state, and a second after a reference, rate or notes field starts to change, so that closing the
/// window, a logout or a crash loses no timing and at most the last second of typing.
class TimerKeeper : public QObject {
    Q_OBJECT
public:
    /// wallClock gives milliseconds since 1970; path is the state file, relative to the data folder.
    /// sleepClock (when given) says how long the computer has slept, so a restart can leave out of a running
    /// timer the time it slept while the program was closed.
    TimerKeeper(timing::TimerSlot& timer1, timing::TimerSlot& timer2, timing::Clock wallClock,
                timing::SleepClock sleepClock = {}, QString path = defaultPath());

    /// Brings back the timers the file holds; a damaged file is set aside and both stay Idle. A Save the
    /// file shows cut short is settled against the jobs in db: done, the timer stays Idle; not done, it is
    /// Stopped as before. From then on every change is kept.
    void restoreAndKeep(store::Database& db);

    /// Writes the state file now, and drops a pending write. False when it could not be written.
    bool writeNow();

    /// At a close the user asked for: writes the file, and when it cannot be written while a timer holds
    /// a timing, asks whether to close all the same (the timing would be lost). True when the close may
    /// go on.
    bool keepBeforeClose(Dialogs& dialogs);

    /// Whether a write of typed text is waiting.
    bool writePending() const { return m_debounce.isActive(); }

    /// Whether the last write failed: the timers as they stand exist only in memory.
    bool failing() const { return m_failing; }
    /// Whether a timer holds a timing (anything but Idle) that a failed write would lose.
    bool holdsTiming() const;

    /// The message that tells the user the timers cannot be kept, with the cause on a line of its own.
    QString failureMessage() const;
    /// The message for an end nobody could be asked about (a logout, a signal) with the timers not kept.
    QString lostAtEndMessage() const;

    static QString defaultPath();

Q_SIGNALS:
    /// The first write that failed after the last good one (once per failing spell, however often it is
    /// tried again); cause is the system's word for it. whileTyping: the write of typed text.
    void keepingFailed(const QString& cause, bool whileTyping);
    /// A write went through again after failing.
    void keptAgain();

private:
    void keepTyping();
    bool write(bool whileTyping);
    timing::SleepReading sleepNow() const;

    timing::TimerSlot& m_timer1;
    timing::TimerSlot& m_timer2;
    timing::Clock m_wallClock;
    timing::SleepClock m_sleepClock;
    QString m_path;
    QTimer m_debounce;
    bool m_keeping = false;
    bool m_failing = false;
    QString m_cause;
};

} // namespace ui
