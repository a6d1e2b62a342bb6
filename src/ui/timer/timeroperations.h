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
    /// Save: tells the user when there is no reference or the job could not be written (the timing is kept).
    timing::TimerOutcome save(int index);
    /// The user changed the timer's reference: its rate follows.
    void referenceEdited(int index);

Q_SIGNALS:
    /// Timer index added a reference: every list of references must be filled again, keeping what the
    /// other timer's list holds.
    void referenceAdded(int index);

private:
    timing::TimerSlot& m_timer1;
    timing::TimerSlot& m_timer2;
    store::Database* m_db = nullptr;
    const store::Settings& m_settings;
    Dialogs& m_dialogs;
};

} // namespace ui
