/*
 * Turns commands that name a timer by 1 or 2 into calls on TimerOperations, which counts from 0,
 * and answers each with a CommandOutcome. A command reads the timer's state, words the refusal
 * that would fit it, and lets refusalFor decide before the timer is touched. Once past that gate,
 * the work goes to TimerOperations. State changes come back from the slots and are passed on as
 * stateChanged under the same numbers. runCollecting wraps a command so that what its dialogs
 * would have shown becomes the outcome.
 */
#include "ui/timer/timercommands.h"

#include "timing/durationinput.h"
#include "timing/timerslot.h"
#include "ui/desktop/collectingdialogs.h"
#include "ui/timer/timeroperations.h"

#include <QApplication>

namespace ui {

using timing::TimerState;

TimerCommands::TimerCommands(TimerOperations& operations, QObject* parent) : QObject(parent), m_operations(operations)
{
    // Each lambda holds its own copy of the number, so a listener gets 1 or 2 although the slot's
    // signal is passed on without its own data.
    for (const int timer : {1, 2}) {
        connect(&slot(timer), &timing::TimerSlot::stateChanged, this, [this, timer] { Q_EMIT stateChanged(timer); });
    }
}

timing::TimerSlot& TimerCommands::slot(int timer) const
{
    // Nothing is checked here: TimerOperations::timer gives Timer 2 for any index but 0, so 3
    // would quietly act on Timer 2. The commands therefore ask isTimer first.
    return m_operations.timer(timer - 1);
}

CommandOutcome TimerCommands::refusalFor(int timer, bool offered, const QString& whyNot) const
{
    if (!isTimer(timer))
        return {false, tr("There is no timer %1; the timers are 1 and 2.").arg(timer)};
    // The window waits for an answer (a question, a file choice, the exit sequence's backup): whatever
    // the user answers there must still find the timers as they were.
    if (QApplication::activeModalWidget())
        return {false, tr("Verdalo is waiting for an answer in its window; answer it first.")};
    if (!offered)
        return {false, whyNot};
    // A default CommandOutcome is ok with no message, which tells the command to go on.
    return {};
}

CommandOutcome TimerCommands::start(int timer, const QString& reference)
{
    // Idle stands in for a number that is no timer, so slot() is not asked for it; refusalFor
    // turns the number down before that state can matter.
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    // Worded before it is known to be needed; refusalFor uses it only when the button is not
    // offered. Start is offered when Idle or Paused, which leaves Running and Stopped to explain.
    const QString whyNot = state == TimerState::Running ? tr("Timer %1 is already running.").arg(timer)
                                                        : tr("Timer %1 holds a stopped timing: save it or clear "
                                                             "it first.")
                                                              .arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).start, whyNot);
    if (!refused.ok)
        return refused;
    // Refused before the reference list sees it: its field would cut it without a word.
    if (const timing::TimerOutcome fits = timing::checkReferenceLength(reference); !fits.done())
        return {false, tr("This reference is too long (%L1 characters; at most %L2).")
                           .arg(fits.length)
                           .arg(timing::longestReference)};
    // An empty reference leaves the timer's own in place, so a paused timer resumes on what it
    // already holds.
    if (!reference.isEmpty()) {
        slot(timer).setReference(reference);
        // As if typed: the rate follows the reference, and Timer 2 drops apostrophes.
        m_operations.referenceEdited(timer - 1);
    }
    (void)m_operations.startOrResume(timer - 1);
    return {};
}

CommandOutcome TimerCommands::pause(int timer)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    // Idle and Stopped share the second text.
    const QString whyNot = state == TimerState::Paused ? tr("Timer %1 is already paused.").arg(timer)
                                                       : tr("Timer %1 is not running.").arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).pause, whyNot);
    if (!refused.ok)
        return refused;
    (void)m_operations.pause(timer - 1);
    return {};
}

CommandOutcome TimerCommands::stop(int timer)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    // This text is for Idle; the two states below replace it with what the user can do about them.
    QString whyNot = tr("Timer %1 is not running.").arg(timer);
    if (state == TimerState::Paused)
        whyNot = tr("Timer %1 is paused: resume it before you stop it.").arg(timer);
    else if (state == TimerState::Stopped)
        whyNot = tr("Timer %1 is already stopped.").arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).stop, whyNot);
    if (!refused.ok)
        return refused;
    (void)m_operations.stop(timer - 1);
    return {};
}

CommandOutcome TimerCommands::save(int timer, const QString& notes)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    QString whyNot = tr("Timer %1 has no timing to save.").arg(timer);
    if (state == TimerState::Running)
        whyNot = tr("Timer %1 is running: stop it before you save.").arg(timer);
    else if (state == TimerState::Paused)
        whyNot = tr("Timer %1 is paused: resume and stop it before you save.").arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).save, whyNot);
    if (!refused.ok)
        return refused;
    // Empty notes skip takeNotes, so the notes the timer holds are saved. When takeNotes refuses,
    // it has already shown the reason and nothing has been saved, so the timer stays Stopped.
    if (!notes.isEmpty() && !m_operations.takeNotes(timer - 1, notes))
        return {false, tr("Timer %1's job was not saved.").arg(timer)};
    (void)m_operations.save(timer - 1);
    // Save returns the timer to Idle only when the job is written; the page has said why otherwise.
    if (slot(timer).state() == TimerState::Stopped)
        return {false, tr("Timer %1's job was not saved.").arg(timer)};
    return {};
}

CommandOutcome TimerCommands::switchTo(int timer, const QString& reference, const QString& notes)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    // Running and Paused offer Switch, so the second text is for Idle.
    const QString whyNot = state == TimerState::Stopped ? tr("Timer %1 holds a stopped timing: save it or clear "
                                                             "it first.")
                                                              .arg(timer)
                                                        : tr("Timer %1 is not running.").arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).switches, whyNot);
    if (!refused.ok)
        return refused;
    // The reason for a failed switch is shown by TimerOperations itself; this general message is
    // what remains when no dialog text is collected.
    if (!m_operations.switchTo(timer - 1, reference, notes).done())
        return {false, tr("Timer %1 was not switched.").arg(timer)};
    return {};
}

CommandOutcome TimerCommands::setElapsed(int timer, qint64 ms)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).setsTime,
                                        tr("Timer %1 has no timing to set: start it first.").arg(timer));
    if (!refused.ok)
        return refused;
    // In the words a typed duration is refused with.
    if (ms <= 0)
        return {false, QCoreApplication::translate("Verdalo", "A duration must be more than 0")};
    // Both ends of the range are allowed: 1 ms passes, and so does exactly longestSetDurationMs.
    if (ms > timing::longestSetDurationMs)
        return {false, QCoreApplication::translate("Verdalo", "A duration must be at most 10,000 hours")};
    if (!m_operations.setElapsed(timer - 1, ms).done())
        return {false, tr("Timer %1 was not set.").arg(timer)};
    return {};
}

TimerStatus TimerCommands::status(int timer) const
{
    // Unlike the commands, this has no refusal to give, so the number must have been checked by
    // the caller.
    const timing::TimerSlot& s = slot(timer);
    return {timer, s.state(), s.reference(), s.elapsed()};
}

CommandOutcome runCollecting(CollectingDialogs& dialogs, const std::function<CommandOutcome()>& command)
{
    // Must exist before the command runs and until its messages are read. A collected message
    // overrides even an ok outcome: notes that are too long make save answer "not saved", but the
    // caller gets the dialog's text with both lengths.
    CollectingDialogs::Collecting collecting(dialogs);
    CommandOutcome outcome = command();
    if (!collecting.messages().isEmpty())
        return {false, collecting.messages().join(u'\n')};
    return outcome;
}

} // namespace ui
