#pragma once

#include "timing/stopwatch.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace ui {

class Dialogs;
class TimerSlot;

/// Keeps both timers in the state file of the data folder: written at once on every change of a timer's
/// state, and a second after a reference, rate or notes field starts to change, so that closing the
/// window, a logout or a crash loses no timing and at most the last second of typing.
class TimerKeeper : public QObject {
public:
    /// wallClock gives milliseconds since 1970; path is the state file, relative to the data folder.
    TimerKeeper(TimerSlot& timer1, TimerSlot& timer2, timing::Clock wallClock, QString path = defaultPath());

    /// Brings back the timers the file holds; a damaged file is set aside and both stay Idle. From then on
    /// every change is kept.
    void restoreAndKeep();

    /// Writes the state file now, and drops a pending write. False when it could not be written.
    bool writeNow();

    /// At a close the user asked for: writes the file, and when it cannot be written while a timer holds
    /// a timing, asks whether to close all the same (the timing would be lost). True when the close may
    /// go on.
    bool keepBeforeClose(Dialogs& dialogs);

    /// Whether a write of typed text is waiting.
    bool writePending() const { return m_debounce.isActive(); }

    static QString defaultPath();

private:
    void keepTyping();

    TimerSlot& m_timer1;
    TimerSlot& m_timer2;
    timing::Clock m_wallClock;
    QString m_path;
    QTimer m_debounce;
    bool m_keeping = false;
};

} // namespace ui
