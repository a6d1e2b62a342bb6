#pragma once

#include <QString>

namespace timing {

enum class TimerState { Idle, Running, Paused, Stopped };

/// The state's name in commands and their answers: "idle", "running", "paused" or "stopped".
QString stateName(TimerState state);
/// The same word in the user's language, as the tray and the command line show it.
QString stateWord(TimerState state);

} // namespace timing
