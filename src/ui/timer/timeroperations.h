#pragma once

#include "store/forward.h"
#include "timing/timerslot.h"

#include <QObject>

namespace ui {

class Dialogs;

/// What the timers' buttons do, whoever presses them (the page, the tray, D-Bus, the command line): the
/// timer's own rule, with the database and settings it needs, the trace line of a press, and the message
/// the user reads when a Save fails. Index 0 is Timer 1, 1 Timer 2.
class TimerOperations : public QObject {
    Q_OBJECT
public:
    TimerOperations(timing::TimerSlot& timer1, timing::TimerSlot& timer2, const store::Settings& settings,
                    Dialogs& dialogs);

    /// The database the operations work on, handed over once the program starts: no operation may run
    /// before.
    void setDatabase(store::Database& db) { m_db = &db; }

    timing::TimerSlot& timer(int index) const { return index == 0 ? m_timer1 : m_timer2; }

    /// Start or Resume; Timer 1's traces "You pressed Start1".
    timing::TimerOutcome startOrResume(int index);
    timing::TimerOutcome pause(int index);
    /// Stop: the reading taken and the reference registered; a new reference refills the lists.
    timing::TimerOutcome stop(int index);
    /// Clear, offered by the timer's page alone: asks before the stopped timing is discarded (Enter and
    /// Escape keep it); Declined when the user keeps it.
    timing::TimerOutcome clear(int index);
    /// Save: tells the user when there is no reference, a text is too long to keep or the job could not be
    /// written (the timing is kept).
    timing::TimerOutcome save(int index);
    /// Notes given from outside the page: the timer takes them, or, when they are too long to save, the
    /// user is told so as by Save and neither the timer nor its notes field ever holds them (a field would
    /// take minutes to lay out one long line). False when refused.
    bool takeNotes(int index, const QString& notes);
    /// Switch: saves the timing as Save does (non-empty notes first replacing the timer's) and starts the
    /// timer again on reference; tells the user why when it does not (a blank reference, or Save's messages:
    /// the timing is then kept as Save keeps it).
    timing::TimerOutcome switchTo(int index, const QString& reference, const QString& notes = QString());
    /// Switch to…: asks for the reference to switch to, then switchTo(); nothing when the question is
    /// cancelled or the timer's state offers no Switch.
    timing::TimerOutcome askAndSwitch(int index);
    /// Set time: the timer's reading becomes ms milliseconds, its state kept (TimerSlot::setElapsed).
    timing::TimerOutcome setElapsed(int index, qint64 ms);
    /// Set time…: asks for the reading (the one it shows proposed), then setElapsed(); nothing when the
    /// question is cancelled or the timer is Idle.
    timing::TimerOutcome askAndSetTime(int index);
    /// The user changed the timer's reference: its rate follows.
    void referenceEdited(int index);

Q_SIGNALS:
    /// Timer index added a reference: every list of references must be filled again, keeping what the
    /// other timer's list holds.
    void referenceAdded(int index);
    /// Timer index saved a job (by Save or Switch) as row rowId of the jobs: an open listing of its
    /// reference takes it in.
    void jobSaved(int index, qint64 rowId);

private:
    /// What the user reads when a Save or Switch did not go through; a reference added refills the lists.
    void tell(int index, const timing::TimerOutcome& outcome);

    timing::TimerSlot& m_timer1;
    timing::TimerSlot& m_timer2;
    store::Database* m_db = nullptr;
    const store::Settings& m_settings;
    Dialogs& m_dialogs;
};

} // namespace ui
