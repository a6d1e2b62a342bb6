#pragma once

#include <QStringList>

#include <optional>

namespace app {

/// What a start is asked to do, read before any window exists.
enum class StartChoice {
    Window,     ///< the window, as always (a second argument DEBUG turns the trace on)
    Help,       ///< --help, -h: print the usage and the commands
    Version,    ///< --version, -v: print the name and version
    BusCommand, ///< start, pause, stop, save, switch, status, add or jobs as the first argument
    /// A first argument of lowercase letters alone that is no command, without DEBUG after it: a misspelt
    /// command, told on standard error with status 2 instead of opening the window.
    UnknownCommand,
    /// --database without its value, or with one that is no connection: told on standard error with
    /// status 1.
    BadDatabase,
};

/// Reads the arguments (the program's name first). Options Qt itself takes (-platform, -reverse, ...) and
/// anything else unknown are left for the window, as before, except a word that can only be a misspelt
/// command.
StartChoice chooseStart(const QStringList& arguments);

/// The database this run works on, from --database URI (or --database=URI) over verdalo.conf's Database:
/// a libpq connection, or empty for this computer's timer.dat. nullopt when the option is not given, or
/// given without a value.
std::optional<QString> databaseOption(const QStringList& arguments);

/// Why the --database of a BadDatabase start cannot be taken, as the line to print: "verdalo: --database
/// needs a value.", or the value (its password masked) is no connection.
QString badDatabaseMessage(const QStringList& arguments);

/// The --help text: usage, options and the commands, the jobs' ones last.
QString helpText();

/// "verdalo: unknown command 'stauts' (see verdalo --help)"
QString unknownCommandMessage(const QString& word);

/// Whether the environment can give the window a display: QT_QPA_PLATFORM or a -platform argument chose
/// a platform, or DISPLAY or WAYLAND_DISPLAY names one.
bool displayNamed(const QStringList& arguments);

/// "verdalo: cannot open a display; start it from a desktop session"
QString noDisplayMessage();

/// Everything that needs no window: help, version, a command for the running program, an unknown command
/// (status 2), and a start with no display to show the window on. The process's exit code when it must end now; nullopt
/// when the window may start.
std::optional<int> runWithoutWindow(int& argc, char** argv, const QStringList& arguments);

/// Answers a start that chooseStart() found to be no Window: help, version, a command or an unknown
/// command, each with its output and exit code, in the desktop's language. Makes the QCoreApplication.
int runCommandLine(int& argc, char** argv, StartChoice choice, const QStringList& arguments);

/// From now until passOnHeldMessages(), Qt's messages are held back, and a fatal one (Qt could not open
/// the display: its platform plugin ends the process) prints the no-display line and ends the process
/// with status 1 instead of aborting.
void holdMessagesWhileOpeningDisplay();

/// The display is open: the messages held back are written as they would have been, and Qt's messages go
/// their usual way again.
void passOnHeldMessages();

} // namespace app
