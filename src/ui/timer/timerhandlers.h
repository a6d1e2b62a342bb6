#pragma once

#include "store/forward.h"

namespace ui {

class Dialogs;
class MainWindow;
class TimerSlot;

/// Stop: takes the stop reading, writes Timer 1's four trace lines, and registers the reference text
/// with the rate field's rate (adding the reference when it is new).
void stopTimer(TimerSlot& timer, MainWindow& window, store::Database& db, const store::Settings& settings);

/// Clear: discards the timing and returns the timer to Idle.
void clearTimer(TimerSlot& timer, const store::Settings& settings);

/// Save: refuses without a reference; otherwise makes sure the reference exists, records the job and
/// returns the timer to Idle. When the job cannot be written the user is told and the timing is kept.
void saveTimer(TimerSlot& timer, MainWindow& window, store::Database& db, const store::Settings& settings,
               Dialogs& dialogs);

} // namespace ui
