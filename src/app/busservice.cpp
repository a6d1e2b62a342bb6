/*
 * Puts the running program on the session bus and turns calls on the timers into timer commands.
 * publish() registers the three objects and then takes the name; withdraw() undoes both, at the
 * latest from the destructor. In between, a timer call passes the user check, runs its command
 * with the dialogs collecting, and has a refusal sent back as the call's error. State changes go
 * the other way, as a signal with the same fields as a row of Status().
 */
#include "app/busservice.h"

#include "store/trace.h"
#include "timersadaptor.h"
#include "timing/timerslot.h"
#include "ui/timer/timercommands.h"
#include "windowadaptor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <unistd.h>

#include <utility>

namespace app {

BusWindow::BusWindow(std::function<void()> raise, QObject* parent) : QObject(parent), m_raise(std::move(raise))
{
    new WindowAdaptor(this);
}

void BusWindow::Raise()
{
    m_raise();
}

BusService::BusService(ui::TimerCommands& commands, ui::JobsCommands& jobs, const ui::SummaryCommands& summary,
                       ui::CollectingDialogs& dialogs, std::function<void()> raiseWindow, QObject* parent)
    : QObject(parent), m_commands(commands), m_dialogs(dialogs), m_window(std::move(raiseWindow)),
      m_jobs(jobs, summary, dialogs)
{
    new TimersAdaptor(this);
    // The command side reports only the timer's number, so the row is read afresh here: a change
    // of timer 2 emits what busTimer(2) gives at that moment.
    connect(&m_commands, &ui::TimerCommands::stateChanged, this, [this](int timer) {
        const BusTimer t = busTimer(timer);
        Q_EMIT StateChanged(t.timer, t.state, t.reference, t.elapsedMs);
    });
}

BusService::~BusService()
{
    // Runs before the members are destroyed, so m_window and m_jobs leave the bus while they still
    // exist.
    withdraw();
}

bool BusService::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        store::trace(QStringLiteral("No D-Bus session bus: the timers cannot be reached over D-Bus"));
        return false;
    }
    registerBusTypes();
    // The objects first: a call the bus has held back while it started this program may arrive as soon as
    // the name is ours.
    const QString timers = QString::fromLatin1(timersPath);
    const QString window = QString::fromLatin1(windowPath);
    const QString jobs = QString::fromLatin1(jobsPath);
    // The chain stops at the first failure, so the jobs object is never registered when this
    // branch is entered, and only the two before it may need taking back.
    if (!bus.registerObject(timers, this, QDBusConnection::ExportAdaptors) ||
        !bus.registerObject(window, &m_window, QDBusConnection::ExportAdaptors) ||
        !bus.registerObject(jobs, &m_jobs, QDBusConnection::ExportAdaptors)) {
        bus.unregisterObject(timers);
        bus.unregisterObject(window);
        store::trace(QStringLiteral("D-Bus objects could not be registered: the timers cannot be reached over D-Bus"));
        return false;
    }
    // Without the name clients cannot find the objects, so all three are taken back and
    // m_published stays false.
    if (!bus.registerService(QString::fromLatin1(busService))) {
        bus.unregisterObject(timers);
        bus.unregisterObject(window);
        bus.unregisterObject(jobs);
        store::trace(QStringLiteral("Another program owns org.verdalo.Verdalo on the session bus: the timers "
                                    "cannot be reached over D-Bus"));
        return false;
    }
    m_published = true;
    return true;
}

void BusService::withdraw()
{
    // Makes a second call, or one after a failed publish(), do nothing; the destructor can
    // therefore follow an explicit withdraw().
    if (!m_published)
        return;
    m_published = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, the reverse of publish(), so that the name does not lead callers to
    // objects already gone.
    bus.unregisterService(QString::fromLatin1(busService));
    bus.unregisterObject(QString::fromLatin1(timersPath));
    bus.unregisterObject(QString::fromLatin1(windowPath));
    bus.unregisterObject(QString::fromLatin1(jobsPath));
}

// A session bus normally lets in only its own user; one set up to let others in must still not let them
// drive this user's timers or read its references.
bool BusService::callerMayUse()
{
    // connection() and message() may only be used while a bus call is being handled; a direct call
    // from within the program is let through here.
    if (!calledFromDBus())
        return true;
    // The user id comes from the bus, not from the caller's message. If the lookup fails the reply
    // is invalid and the call is refused.
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == uint(::getuid()))
        return true;
    sendErrorReply(QDBusError::AccessDenied, tr("Only the user who runs Verdalo may use its timers."));
    return false;
}

void BusService::answer(const ui::CommandOutcome& outcome)
{
    // Success needs no action, since QtDBus sends the normal reply once the method returns.
    if (!outcome.ok && calledFromDBus())
        sendErrorReply(QString::fromLatin1(refusedError), outcome.message);
}

// This and the five methods after it share one pattern: the user check comes first, so a refused
// caller never reaches the command, and the command's outcome goes through answer().
void BusService::Start(int timer, const QString& reference)
{
    if (callerMayUse())
        answer(ui::runCollecting(m_dialogs, [&] { return m_commands.start(timer, reference); }));
}

void BusService::Pause(int timer)
{
    if (callerMayUse())
        answer(ui::runCollecting(m_dialogs, [&] { return m_commands.pause(timer); }));
}

void BusService::Stop(int timer)
{
    if (callerMayUse())
        answer(ui::runCollecting(m_dialogs, [&] { return m_commands.stop(timer); }));
}

void BusService::Save(int timer, const QString& notes)
{
    if (callerMayUse())
        answer(ui::runCollecting(m_dialogs, [&] { return m_commands.save(timer, notes); }));
}

void BusService::Switch(int timer, const QString& reference, const QString& notes)
{
    if (callerMayUse())
        answer(ui::runCollecting(m_dialogs, [&] { return m_commands.switchTo(timer, reference, notes); }));
}

// The time is in milliseconds: 90 minutes arrive as 90 * 60 * 1000 = 5400000. The value is handed
// on as it came.
void BusService::SetElapsed(int timer, qlonglong ms)
{
    if (callerMayUse())
        answer(ui::runCollecting(m_dialogs, [&] { return m_commands.setElapsed(timer, ms); }));
}

BusTimerList BusService::Status()
{
    if (!callerMayUse())
        return {};
    // Two rows, timer 1 before timer 2, whatever their states.
    return {busTimer(1), busTimer(2)};
}

BusTimer BusService::busTimer(int timer) const
{
    const ui::TimerStatus s = m_commands.status(timer);
    // Filled by position in BusTimer's field order; the state crosses the bus as a name, not as an
    // enum value.
    return {s.timer, timing::stateName(s.state), s.reference, s.elapsedMs};
}

} // namespace app
