#include "store/trace.h"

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

void trace(const QString& line)
{
    if (sink())
        sink()(line);
}

} // namespace store
