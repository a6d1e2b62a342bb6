#pragma once

#include "timing/stopwatch.h"

#include <QString>

namespace timing {

/// The state's name in commands and their answers: "idle", "running", "paused" or "stopped".
QString stateName(TimerState state);
/// The same word in the user's language, as the tray and the command line show it.
QString stateWord(TimerState state);

} // namespace timing
