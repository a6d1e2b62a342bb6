#pragma once

#include "ui/desktop/debugargument.h"

#include <QStringList>

namespace ui {

/// Turns tracing on, to standard output, when the second argument (after the program's name and one
/// other) is DEBUG in any letter case, and writes "Debug On" first. True when it did.
bool examineCommandLine(const QStringList& arguments);

/// With tracing on, waits for one line (or the end) of standard input, so the last trace lines stay
/// readable in the terminal; returns at once otherwise.
void closeConsoleAtExit();

} // namespace ui
