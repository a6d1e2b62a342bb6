#include "store/trace.h"

#include <algorithm>
#include <utility>

namespace store {

namespace {
// The one piece of run-wide state outside the application object: every module may trace.
TraceSink& sink()
{
    static TraceSink s;
    return s;
}
} // namespace

void enableTrace(TraceSink newSink)
{
    sink() = std::move(newSink);
}

void disableTrace()
{
    sink() = nullptr;
}

bool traceEnabled()
{
    return static_cast<bool>(sink());
}

namespace {
QString printable(const QString& line)
{
    const auto isControl = [](QChar c) { return c != u'\n' && c.category() == QChar::Other_Control; };
    // The backslash is escaped too, so a name holding the four characters \x1B reads apart from one
    // holding ESC.
    const auto needsEscape = [&](QChar c) { return c == u'\\' || isControl(c); };
    if (std::none_of(line.begin(), line.end(), needsEscape))
        return line;
    QString out;
    out.reserve(line.size() + 16);
    for (const QChar c : line) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (isControl(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        else
            out += c;
    }
    return out;
}
} // namespace

void trace(const QString& line)
{
    // Names and notes reach the terminal through here: an escape sequence in them must not act on it.
    if (sink())
        sink()(printable(line));
}

} // namespace store
