#pragma once

namespace ui {

struct Session;

/// At every normal exit, once the database is closed: offers to copy timer.dat to a place the user
/// chooses and remembers that place. A copy that fails is reported and not remembered.
void offerBackup(Session& session);

/// Restore: after a Yes and the choice of a file named timer.dat that holds Verdalo's tables, saves the
/// settings, writes timer.ini without the CSV path, puts the file in place of timer.dat and starts the
/// program again on it; Session::endNow then says this run must end at once. When the restore does not
/// happen after all, says so and opens the database again, so the program goes on working.
void restoreBackup(Session& session);

} // namespace ui
