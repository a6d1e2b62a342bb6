/*
 * Sends the trace to standard output when the command line asks for it; closeConsoleAtExit then
 * goes by the trace's own state, not the arguments.
 */
#include "ui/desktop/debugconsole.h"

#include "store/trace.h"

#include <cstdio>

namespace ui {

namespace {
void writeLine(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed per line, so a crash loses no line already written.
    std::fflush(stdout);
}
} // namespace

bool examineCommandLine(const QStringList& arguments)
{
    if (!debugAsked(arguments))
        return false;
    store::enableTrace(writeLine);
    store::trace(QStringLiteral("Debug On"));
    return true;
}

void closeConsoleAtExit()
{
    if (!store::traceEnabled())
        return;
    // An int, as EOF lies outside the range of characters.
    int c = 0;
    do {
        c = std::getchar();
    } while (c != '\n' && c != EOF);
}

} // namespace ui
