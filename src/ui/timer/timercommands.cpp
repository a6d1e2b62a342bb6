#include "ui/timer/timercommands.h"

#include "ui/desktop/collectingdialogs.h"
#include "ui/timer/timerpage.h"
#include "ui/timer/timerslot.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace ui {

using timing::TimerState;

QString stateName(TimerState state)
{
    switch (state) {
    case TimerState::Idle:
        return QStringLiteral("idle");
    case TimerState::Running:
        return QStringLiteral("running");
    case TimerState::Paused:
        return QStringLiteral("paused");
    case TimerState::Stopped:
        return QStringLiteral("stopped");
    }
    return QString();
}

TimerCommands::TimerCommands(TimerSlot& timer1, TimerSlot& timer2, QObject* parent)
    : QObject(parent), m_timer1(timer1), m_timer2(timer2)
{
    // The slots may outlive this object: a handler left behind must not reach it.
    const QPointer<TimerCommands> self(this);
    m_timer1.onStateChanged([self] {
        if (self)
            Q_EMIT self->stateChanged(1);
    });
    m_timer2.onStateChanged([self] {
        if (self)
            Q_EMIT self->stateChanged(2);
    });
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
    return {};
}

CommandOutcome TimerCommands::start(int timer, const QString& reference)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    const QString whyNot = state == TimerState::Running ? tr("Timer %1 is already running.").arg(timer)
                                                        : tr("Timer %1 holds a stopped timing: save it or clear "
                                                             "it first.")
                                                              .arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).start, whyNot);
    if (!refused.ok)
        return refused;
    TimerPage& page = slot(timer).page();
    if (!reference.isEmpty()) {
        page.reference()->setEditText(reference);
        // As if typed: the rate field follows the reference, and Timer 2 drops apostrophes.
        Q_EMIT page.referenceEdited();
    }
    page.startButton()->click();
    return {};
}

CommandOutcome TimerCommands::pause(int timer)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    const QString whyNot = state == TimerState::Paused ? tr("Timer %1 is already paused.").arg(timer)
                                                       : tr("Timer %1 is not running.").arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).pause, whyNot);
    if (!refused.ok)
        return refused;
    slot(timer).page().pauseButton()->click();
    return {};
}

CommandOutcome TimerCommands::stop(int timer)
{
    const TimerState state = isTimer(timer) ? slot(timer).state() : TimerState::Idle;
    QString whyNot = tr("Timer %1 is not running.").arg(timer);
    if (state == TimerState::Paused)
        whyNot = tr("Timer %1 is paused: resume it before you stop it.").arg(timer);
    else if (state == TimerState::Stopped)
        whyNot = tr("Timer %1 is already stopped.").arg(timer);
    CommandOutcome refused = refusalFor(timer, timing::buttonsFor(state).stop, whyNot);
    if (!refused.ok)
        return refused;
    slot(timer).page().stopButton()->click();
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
    TimerPage& page = slot(timer).page();
    if (!notes.isEmpty())
        page.notes()->setPlainText(notes);
    page.saveButton()->click();
    // Save returns the timer to Idle only when the job is written; the page has said why otherwise.
    if (slot(timer).state() == TimerState::Stopped)
        return {false, tr("Timer %1's job was not saved.").arg(timer)};
    return {};
}

TimerStatus TimerCommands::status(int timer) const
{
    const TimerSlot& s = slot(timer);
    return {timer, s.state(), s.page().reference()->currentText(), s.elapsed()};
}

CommandOutcome runCollecting(CollectingDialogs& dialogs, const std::function<CommandOutcome()>& command)
{
    CollectingDialogs::Collecting collecting(dialogs);
    CommandOutcome outcome = command();
    if (!collecting.messages().isEmpty())
        return {false, collecting.messages().join(u'\n')};
    return outcome;
}

} // namespace ui
