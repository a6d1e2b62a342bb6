#pragma once

#include <QStringList>

#include <optional>

namespace app {

/// `verdalo --copy-to CONNECTION [FILE]` or `verdalo --copy-from CONNECTION FILE` as read from the command line.
struct CopyCommand {
    bool toShared = true; ///< --copy-to: a timer.dat into the shared database; --copy-from: the other way
    QString connection;   ///< the shared database: a connection URI or "service=name"
    QString file;         ///< the timer.dat read (--copy-to; the user's own when not given) or written
};

/// A command line read as a copy command: the command, or why it is not one.
struct ParsedCopyCommand {
    std::optional<CopyCommand> command;
    QString error;
};

/// Whether the first argument after the program's name is exactly --copy-to or --copy-from.
bool isCopyCommand(const QStringList& arguments);

/// Reads a command line for which isCopyCommand() holds; ownDatabase is the user's own timer.dat, copied when
/// --copy-to names no file. --copy-from never writes over a file that is there: a command line cannot ask
/// whether to.
ParsedCopyCommand parseCopyCommand(const QStringList& arguments, const QString& ownDatabase);

/// Runs the copy and prints what it copied, or "verdalo: " and why not on standard error. Gives the exit
/// code, 0 or 1. Needs a QCoreApplication.
int runCopyCommand(const CopyCommand& command);

} // namespace app
