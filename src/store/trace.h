#pragma once

#include <QString>

#include <functional>

namespace store {

/// Where trace lines go once tracing is on; the debug console installs one, tests install their own.
using TraceSink = std::function<void(const QString& line)>;

/// Turns tracing on for the rest of the run and sends every later line to sink.
void enableTrace(TraceSink sink);

/// Turns tracing off again and drops the sink (for tests that enable it).
void disableTrace();

/// Whether trace lines are being written.
bool traceEnabled();

/// Writes one trace line while tracing is on; does nothing otherwise and never fails. Control characters
/// other than the line break are written as \xNN (ESC as \x1B), so no text can act on the terminal, and a
/// backslash as \\, so the line reads back unambiguously.
void trace(const QString& line);

} // namespace store
