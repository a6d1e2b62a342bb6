#pragma once

#include <QStringList>

namespace ui {

/// Whether the second argument (after the program's name and one other) is DEBUG in any letter case.
/// Written here, so the command line reads the rule without linking the console.
inline bool debugAsked(const QStringList& arguments)
{
    return arguments.size() >= 3 && arguments.at(2).toUpper() == QStringLiteral("DEBUG");
}

/// Turns tracing on, to standard output, when the second argument (after the program's name and one
/// other) is DEBUG in any letter case, and writes "Debug On" first. True when it did.
bool examineCommandLine(const QStringList& arguments);

/// With tracing on, waits for one line (or the end) of standard input, so the last trace lines stay
/// readable in the terminal; returns at once otherwise.
void closeConsoleAtExit();

} // namespace ui
