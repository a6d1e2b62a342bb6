#pragma once

namespace ui {

struct Session;
class TimerSlot;

/// Stop: takes the stop reading, writes Timer 1's four trace lines, and registers the reference text
/// with the rate field's rate (adding the reference when it is new).
void stopTimer(Session& session, TimerSlot& timer);

/// Clear: discards the timing and returns the timer to Idle.
void clearTimer(Session& session, TimerSlot& timer);

/// Save: refuses without a reference; otherwise makes sure the reference exists, records the job and
/// returns the timer to Idle. When the job cannot be written the user is told and the timing is kept.
void saveTimer(Session& session, TimerSlot& timer);

} // namespace ui
