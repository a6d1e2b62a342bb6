/*
 * Runs each timer action by handing the slot the database and settings it needs, then turns the
 * slot's outcome into messages and signals. Save and Switch pass their outcome through tell, which
 * shows what went wrong and announces an added reference; jobSaved follows only on success. The
 * two askAnd methods check that the action is offered, put the question, and go on through the
 * plain operation. setDatabase must have been called before a stop, save, switch or edited
 * reference, because these dereference m_db, which is null until then.
 */
#include "ui/timer/timeroperations.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/trace.h"
#include "ui/desktop/dialogs.h"

#include <QCoreApplication>
#include <QDate>

namespace ui {

TimerOperations::TimerOperations(timing::TimerSlot& timer1, timing::TimerSlot& timer2, const store::Settings& settings,
                                 Dialogs& dialogs)
    : m_timer1(timer1), m_timer2(timer2), m_settings(settings), m_dialogs(dialogs)
{
}

timing::TimerOutcome TimerOperations::startOrResume(int index)
{
    // Traced before the timer answers, so the press is recorded even when the timer does not
    // start.
    if (index == 0)
        store::trace(QStringLiteral("You pressed Start1"));
    return timer(index).startOrResume();
}

timing::TimerOutcome TimerOperations::pause(int index)
{
    return timer(index).pause();
}

timing::TimerOutcome TimerOperations::stop(int index)
{
    const timing::TimerOutcome outcome = timer(index).stop(*m_db, m_settings);
    // Stop shows no message of its own; a reference it added is still announced, so the lists can
    // be refilled.
    if (outcome.referenceAdded)
        Q_EMIT referenceAdded(index);
    return outcome;
}

timing::TimerOutcome TimerOperations::clear(int index)
{
    timing::TimerSlot& slot = timer(index);
    // Tested before the question, so nobody is asked about discarding a timing that is not there.
    if (slot.state() != timing::TimerState::Stopped)
        return {timing::TimerOutcome::NotOffered};
    // Clear sits where Stop was, so a click meant for Stop can land on it: the timing goes only when asked.
    const QString reading = slot.reading().trimmed();
    // A reference of nothing but spaces counts as none here, and the question then leaves out the
    // "on" part.
    const QString question =
        slot.reference().trimmed().isEmpty()
            ? QCoreApplication::translate("Verdalo", "Discard %1 without saving?").arg(reading)
            : QCoreApplication::translate("Verdalo", "Discard %1 on %2 without saving?").arg(reading, slot.reference());
    if (!m_dialogs.askYesNo(QStringLiteral("Verdalo"), question, DefaultAnswer::No))
        return {timing::TimerOutcome::Declined};
    return slot.clear(m_settings.defaultRate);
}

bool TimerOperations::takeNotes(int index, const QString& notes)
{
    // Checked before setNotes, so a refusal leaves the timer's earlier notes as they were. tell is
    // called here because no save follows to report it.
    const timing::TimerOutcome fits = timing::checkNotesLength(notes);
    if (!fits.done()) {
        tell(index, fits);
        return false;
    }
    timer(index).setNotes(notes);
    return true;
}

timing::TimerOutcome TimerOperations::save(int index)
{
    const timing::TimerOutcome outcome = timer(index).save(*m_db, m_settings, QDate::currentDate());
    tell(index, outcome);
    // Comes after tell, so a new reference is announced before the job under it. The id is the
    // last row inserted on this database, so a handler of referenceAdded must not insert one
    // first.
    if (outcome.done())
        Q_EMIT jobSaved(index, m_db->lastInsertRowId());
    return outcome;
}

timing::TimerOutcome TimerOperations::switchTo(int index, const QString& reference, const QString& notes)
{
    const timing::TimerOutcome outcome =
        timer(index).switchTo(*m_db, m_settings, QDate::currentDate(), reference, notes);
    tell(index, outcome);
    // The row is the job just saved under the old reference, although the timer is by now running
    // on the new one.
    if (outcome.done())
        Q_EMIT jobSaved(index, m_db->lastInsertRowId());
    return outcome;
}

timing::TimerOutcome TimerOperations::askAndSwitch(int index)
{
    // Asked first, so the question does not open for a timer that cannot switch.
    if (!timer(index).buttons().switches)
        return {timing::TimerOutcome::NotOffered};
    // The user counts timers from 1: index 0 asks "Switch Timer 1".
    const QString number = QString::number(index + 1);
    const QString reference =
        m_dialogs.askForText(QCoreApplication::translate("Verdalo", "Switch Timer %1").arg(number),
                             QCoreApplication::translate("Verdalo", "Reference to switch to:"), QString());
    // An empty answer is treated like a cancelled question and passes silently; one of only spaces
    // is not empty and goes on to switchTo.
    if (reference.isEmpty())
        return {timing::TimerOutcome::NotOffered};
    // No notes are passed, so the timer's own go with the saved job.
    return switchTo(index, reference);
}

timing::TimerOutcome TimerOperations::setElapsed(int index, qint64 ms)
{
    return timer(index).setElapsed(ms);
}

timing::TimerOutcome TimerOperations::askAndSetTime(int index)
{
    if (!timer(index).buttons().setsTime)
        return {timing::TimerOutcome::NotOffered};
    // The proposed value is the reading at the moment the question opens.
    const std::optional<qint64> ms = m_dialogs.askForDuration(
        QCoreApplication::translate("Verdalo", "Set Timer %1").arg(index + 1), timer(index).elapsed());
    // A cancelled question gives no value at all, which keeps it apart from any duration entered.
    if (!ms)
        return {timing::TimerOutcome::NotOffered};
    return setElapsed(index, *ms);
}

void TimerOperations::tell(int index, const timing::TimerOutcome& outcome)
{
    switch (outcome.kind) {
    case timing::TimerOutcome::NoReference:
        m_dialogs.showError(QCoreApplication::translate("Verdalo", "To Save you MUST have a reference!"));
        break;
    case timing::TimerOutcome::NotWritten:
        m_dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "Error saving the job!\nThe timing is kept; try Save again."),
            m_db->lastError()));
        break;
    case timing::TimerOutcome::ReferenceTooLong:
        m_dialogs.showError(QCoreApplication::translate("Verdalo", "This reference is too long to save (%L1 "
                                                                   "characters; at most %L2).\nThe timing is kept.")
                                .arg(outcome.length)
                                .arg(timing::longestReference));
        break;
    case timing::TimerOutcome::NotesTooLong:
        m_dialogs.showError(QCoreApplication::translate("Verdalo", "These notes are too long to save (%L1 "
                                                                   "characters; at most %L2).\nThe timing is kept.")
                                .arg(outcome.length)
                                .arg(timing::longestNotes));
        break;
    case timing::TimerOutcome::NoNewReference:
        m_dialogs.showError(
            QCoreApplication::translate("Verdalo", "To switch you must name the reference to switch to."));
        break;
    // These kinds show nothing; a caller that needs words for them, as TimerCommands does,
    // supplies its own. Naming them instead of using a default lets a compiler warn when a new
    // kind is not handled.
    case timing::TimerOutcome::Done:
    case timing::TimerOutcome::NotOffered:
    case timing::TimerOutcome::Declined:
    case timing::TimerOutcome::OutOfRange:
        break;
    }
    // A Switch whose Save failed may still have added its reference at the Stop.
    if (outcome.referenceAdded)
        Q_EMIT referenceAdded(index);
}

void TimerOperations::referenceEdited(int index)
{
    timer(index).followReference(*m_db, m_settings.defaultRate);
}

} // namespace ui
