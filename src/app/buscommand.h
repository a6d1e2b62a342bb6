#pragma once

#include "app/busprotocol.h"

#include <QStringList>

#include <optional>

class QDBusConnection;
class QDBusError;

namespace app {

enum class BusVerb { Start, Pause, Stop, Save, Switch, Status, Set };

/// A command for the running program, as read from the command line.
struct BusCommand {
    BusVerb verb = BusVerb::Status;
    int timer = 0; ///< 1 or 2; 0 for status
    QString text;  ///< start's or switch's reference, or save's notes; may be empty
    QString notes; ///< switch's notes; may be empty
    qint64 ms = 0; ///< set's reading, in milliseconds
};

/// A command line read as a command: the command, or why it is not one (the usage line).
struct ParsedCommand {
    std::optional<BusCommand> command;
    QString error;
};

/// Whether the first argument after the program's name is exactly one of the commands (start, pause,
/// stop, save, switch, set, status); any other first argument starts the window as before.
bool isBusCommand(const QStringList& arguments);

/// Reads a command line for which isBusCommand() holds: the timer must be 1 or 2, start and save take
/// one more text at most, switch a reference and notes at most, set a duration in any form
/// timing::parseDuration takes (its reason is the error otherwise), status takes nothing.
ParsedCommand parseBusCommand(const QStringList& arguments);

/// One timer in one line, as the commands print it: "Timer 1: running 0:01:05, Acme".
QString timerLine(const BusTimer& timer);

/// Both timers in one line, the timer lines joined by "; ".
QString statusLine(const BusTimerList& timers);

/// The reason a call failed, in one line: the running program's own words for a refusal.
QString failureText(const QDBusError& error);

/// Runs a command line for which isBusCommand() holds against the running program over the session bus,
/// starting the program first for start and set when it does not run (by bus activation when the bus knows it,
/// else the window program, detached, waited for up to 30 s). Prints one line (the outcome on standard output,
/// or "verdalo: " and the reason on standard error) and gives the exit code, 0 or 1. Needs a
/// QCoreApplication.
int runBusCommand(const QStringList& arguments);

/// Makes sure Verdalo runs on bus before a call that needs it: true when it owns the name or the bus can
/// start it (the call then does), else starts the window program, detached with its output going nowhere, and waits
/// up to 30 s for the name; false with the reason in whyNot.
bool startProgram(QDBusConnection& bus, QString& whyNot);

/// Asks the program with process id pid, when it owns the bus name, to raise its window; false when
/// there is no session bus, the name is another process's, or it did not answer within timeoutMs.
bool askToRaiseOverBus(qint64 pid, int timeoutMs);

} // namespace app
