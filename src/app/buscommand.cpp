#include "app/buscommand.h"

#include "app/windowprogram.h"
#include "store/datetext.h"
#include "timersproxy.h"
#include "timing/durationinput.h"
#include "timing/timerstate.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace app {

namespace {
// Long enough for a program the bus starts to open its window and take the call.
constexpr int callTimeoutMs = 30000;
constexpr int startTimeoutMs = 30000;
// A second start ends once the first one listens for it, and the first takes the bus name right after.
constexpr int handOverWaitMs = 5000;

struct VerbName {
    BusVerb verb;
    const char* command;
};
constexpr VerbName verbs[] = {{BusVerb::Start, "start"}, {BusVerb::Pause, "pause"},   {BusVerb::Stop, "stop"},
                              {BusVerb::Save, "save"},   {BusVerb::Switch, "switch"}, {BusVerb::Status, "status"},
                              {BusVerb::Set, "set"}};

const VerbName* verbNamed(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return nullptr;
    for (const VerbName& v : verbs) {
        if (arguments.at(1) == QLatin1String(v.command))
            return &v;
    }
    return nullptr;
}

QString usageOf(BusVerb verb)
{
    switch (verb) {
    case BusVerb::Start:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo start <1|2> [reference]");
    case BusVerb::Pause:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo pause <1|2>");
    case BusVerb::Stop:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo stop <1|2>");
    case BusVerb::Save:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo save <1|2> [notes]");
    case BusVerb::Switch:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo switch <1|2> <reference> [notes]");
    case BusVerb::Status:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo status");
    case BusVerb::Set:
        return QCoreApplication::translate("app::BusCommand", "usage: verdalo set <1|2> <duration>");
    }
    return QString();
}

// The state's name as the bus gives it, in the user's words.
QString stateWord(const QString& state)
{
    using timing::TimerState;
    for (const TimerState known : {TimerState::Idle, TimerState::Running, TimerState::Paused, TimerState::Stopped}) {
        if (state == timing::stateName(known))
            return timing::stateWord(known);
    }
    return state;
}

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// The command's one line. After it Qt has nothing to tell the user: Qt 6.4's D-Bus thread may still hand on
// a call's answer while the process ends and then complains that it cannot copy it.
void writeLine(FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
    qInstallMessageHandler(dropMessage);
}

int failed(const QString& reason)
{
    writeLine(stderr, QStringLiteral("verdalo: ") + reason);
    return 1;
}

bool processAlive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

// The program is started with its output going nowhere: it would otherwise hold the caller's terminal or
// pipe open for as long as its window is open, and a script reading this command's output would wait.
bool startProgram(QDBusConnection& bus, QString& whyNot)
{
    const QString service = QString::fromLatin1(busService);
    QDBusConnectionInterface* names = bus.interface();
    if (names->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    if (activatable.isValid() && activatable.value().contains(service))
        return true; // the call itself makes the bus start it
    QProcess process;
    process.setProgram(windowProgramFor(QCoreApplication::applicationFilePath()));
    process.setProcessEnvironment(windowProgramEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        whyNot = QCoreApplication::translate("app::BusCommand", "Verdalo could not be started.");
        return false;
    }
    const QDeadlineTimer deadline(startTimeoutMs);
    // The one started ends at once when another start is bringing Verdalo up on the same data folder (it
    // shows that one's window instead); that one takes the name soon after.
    std::optional<QDeadlineTimer> handOver;
    while (!names->isServiceRegistered(service)) {
        if (!handOver && !processAlive(pid))
            handOver = QDeadlineTimer(handOverWaitMs);
        if (handOver && handOver->hasExpired()) {
            whyNot = QCoreApplication::translate("app::BusCommand",
                                                 "Verdalo was started but ended without appearing on the session "
                                                 "bus; does another Verdalo run without it?");
            return false;
        }
        if (deadline.hasExpired()) {
            whyNot = QCoreApplication::translate("app::BusCommand",
                                                 "Verdalo was started but did not appear on the session bus.");
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

namespace {
// The running program's timers. A call to the bus name may have the bus start Verdalo (startIt); any other
// goes to the unique name of the process that owns the bus name now, for which the bus starts nothing.
// Nothing, with the reason, when nobody owns it.
std::unique_ptr<TimersProxy> timersOf(QDBusConnection& bus, bool startIt, QString& whyNot)
{
    QString service = QString::fromLatin1(busService);
    if (!startIt) {
        const QDBusReply<QString> owner = bus.interface()->serviceOwner(service);
        if (!owner.isValid()) {
            whyNot = failureText(owner.error());
            return nullptr;
        }
        service = owner.value();
    }
    auto timers = std::make_unique<TimersProxy>(service, QString::fromLatin1(timersPath), bus);
    timers->setTimeout(callTimeoutMs);
    return timers;
}

QDBusPendingCall callFor(TimersProxy& timers, const BusCommand& command)
{
    switch (command.verb) {
    case BusVerb::Start:
        return timers.Start(command.timer, command.text);
    case BusVerb::Pause:
        return timers.Pause(command.timer);
    case BusVerb::Stop:
        return timers.Stop(command.timer);
    case BusVerb::Save:
        return timers.Save(command.timer, command.text);
    case BusVerb::Switch:
        return timers.Switch(command.timer, command.text, command.notes);
    case BusVerb::Set:
        return timers.SetElapsed(command.timer, command.ms);
    case BusVerb::Status:
        break;
    }
    return timers.Status();
}

// Asked of the bus name's owner alone: the bus starts nothing for a call that may not start the service,
// and answers it as it answers a look-up of the owner when there is none.
std::optional<BusTimerList> statusOf(QDBusConnection& bus, QString& whyNot)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(busService), QString::fromLatin1(timersPath),
                                                       QString::fromLatin1(timersInterface), QStringLiteral("Status"));
    call.setAutoStartService(false);
    QDBusPendingReply<BusTimerList> reply = bus.asyncCall(call, callTimeoutMs);
    reply.waitForFinished();
    if (reply.isError()) {
        // An answer of another form (not a(issx)) is not an error of the program's.
        whyNot = reply.error().type() == QDBusError::InvalidSignature
                     ? QCoreApplication::translate("app::BusCommand", "Verdalo's answer could not be read.")
                     : failureText(reply.error());
        return std::nullopt;
    }
    return reply.value();
}
} // namespace

bool isBusCommand(const QStringList& arguments)
{
    return verbNamed(arguments) != nullptr;
}

ParsedCommand parseBusCommand(const QStringList& arguments)
{
    const VerbName* verb = verbNamed(arguments);
    if (!verb)
        return {std::nullopt, QString()};
    BusCommand command;
    command.verb = verb->verb;
    const QStringList rest = arguments.mid(2);
    if (command.verb == BusVerb::Status) {
        if (!rest.isEmpty())
            return {std::nullopt, usageOf(command.verb)};
        return {command, QString()};
    }
    const bool takesText = command.verb == BusVerb::Start || command.verb == BusVerb::Save;
    const bool switches = command.verb == BusVerb::Switch;
    const bool sets = command.verb == BusVerb::Set;
    const qsizetype least = switches || sets ? 2 : 1;
    const qsizetype most = switches ? 3 : takesText || sets ? 2 : 1;
    if (rest.size() < least || rest.size() > most)
        return {std::nullopt, usageOf(command.verb)};
    if (rest.at(0) != QLatin1String("1") && rest.at(0) != QLatin1String("2"))
        return {std::nullopt, QCoreApplication::translate("app::BusCommand", "There is no timer %1; the timers are 1 "
                                                                             "and 2.")
                                  .arg(rest.at(0))};
    command.timer = rest.at(0).toInt();
    if (sets) {
        // A duration the program would refuse is refused here, before anything is called.
        const timing::DurationInput duration = timing::parseDuration(rest.at(1));
        if (!duration)
            return {std::nullopt, duration.reason};
        command.ms = *duration.ms;
        return {command, QString()};
    }
    if (rest.size() >= 2)
        command.text = rest.at(1);
    if (rest.size() == 3)
        command.notes = rest.at(2);
    return {command, QString()};
}

QString timerLine(const BusTimer& timer)
{
    QString line =
        QCoreApplication::translate("app::BusCommand", "Timer %1: %2").arg(timer.timer).arg(stateWord(timer.state));
    if (timer.state != QLatin1String("idle"))
        line += u' ' + store::durationText(timer.elapsedMs).trimmed();
    if (!timer.reference.isEmpty())
        line += QStringLiteral(", ") + timer.reference;
    return line;
}

QString statusLine(const BusTimerList& timers)
{
    QStringList lines;
    for (const BusTimer& timer : timers)
        lines << timerLine(timer);
    return lines.join(QStringLiteral("; "));
}

QString failureText(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return QCoreApplication::translate("app::BusCommand", "Verdalo is not running.");
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return QCoreApplication::translate("app::BusCommand", "Verdalo did not answer.");
    default:
        break;
    }
    // The bus daemon's own answer when a name has no owner and may not be started.
    if (error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return QCoreApplication::translate("app::BusCommand", "Verdalo is not running.");
    QString text = error.message().simplified();
    if (error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn")))
        return QCoreApplication::translate("app::BusCommand", "Verdalo could not be started: %1").arg(text);
    if (text.isEmpty())
        text = error.name();
    return text;
}

int runBusCommand(const QStringList& arguments)
{
    const ParsedCommand parsed = parseBusCommand(arguments);
    if (!parsed.command)
        return failed(parsed.error);
    const BusCommand& command = *parsed.command;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failed(
            QCoreApplication::translate("app::BusCommand", "There is no D-Bus session bus; the commands need one."));
    registerBusTypes();
    QString whyNot;
    if (command.verb == BusVerb::Status) {
        const std::optional<BusTimerList> timers = statusOf(bus, whyNot);
        if (!timers)
            return failed(whyNot);
        writeLine(stdout, statusLine(*timers));
        return 0;
    }
    // A timing kept in timers.state can be set once Verdalo has taken it up.
    const bool startIt = command.verb == BusVerb::Start || command.verb == BusVerb::Set;
    if (startIt && !startProgram(bus, whyNot))
        return failed(whyNot);
    const std::unique_ptr<TimersProxy> proxy = timersOf(bus, startIt, whyNot);
    if (!proxy)
        return failed(whyNot);
    QDBusPendingCall reply = callFor(*proxy, command);
    reply.waitForFinished();
    if (reply.isError())
        return failed(failureText(reply.error()));
    if (command.verb == BusVerb::Save) {
        writeLine(stdout, QCoreApplication::translate("app::BusCommand", "Timer %1: job saved").arg(command.timer));
        return 0;
    }
    // What the timer shows now, as the answer; the command itself has already succeeded.
    const std::optional<BusTimerList> timers = statusOf(bus, whyNot);
    for (const BusTimer& timer : timers.value_or(BusTimerList())) {
        if (timer.timer == command.timer) {
            writeLine(stdout, timerLine(timer));
            return 0;
        }
    }
    writeLine(stdout, QCoreApplication::translate("app::BusCommand", "Timer %1: done").arg(command.timer));
    return 0;
}

bool askToRaiseOverBus(qint64 pid, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (pid <= 0 || !bus.isConnected())
        return false;
    // Only the instance that holds this data folder: the name may belong to one on another folder.
    const QDBusReply<uint> owner = bus.interface()->servicePid(QString::fromLatin1(busService));
    if (!owner.isValid() || qint64(owner.value()) != pid)
        return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(busService), QString::fromLatin1(windowPath),
                                       QString::fromLatin1(windowInterface), QStringLiteral("Raise"));
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace app
