#pragma once

#include "store/forward.h"

#include <QString>

namespace ui {

class Dialogs;
class MainWindow;
class TimerKeeper;

/// At every normal exit, once the database is closed: offers to copy timer.dat to a place the user
/// chooses and remembers that place. A copy that fails is reported and not remembered.
void offerBackup(store::Settings& settings, Dialogs& dialogs);

/// At a normal exit with the data in a shared database (shownName, its password masked), the connection
/// still open: offers to write the team's data as a timer.dat to a file the user chooses (the file --copy-from
/// writes, which a restore takes), remembered in settings as offerBackup remembers its own; a failure is told.
void offerSharedBackup(const QString& shownName, store::Database& db, store::Settings& settings, Dialogs& dialogs);

/// Why Restore is refused with a shared database: it would replace everyone's data.
QString sharedRestoreMessage();

/// Restore: after a Yes and the choice of a file named timer.dat that is a sound database of ours, saves
/// the settings, writes timer.ini without the CSV path, keeps the current timer.dat as
/// timer.dat.before-restore, puts a copy of the file as SQLite reads it (its -wal included) in its place
/// and starts the program again on it (or asks the user to, when it cannot be started); true then says
/// this run must end at once, and the database is left closed. When the restore does not happen after
/// all, says so with the database open, so the program goes on.
bool restoreBackup(MainWindow& window, store::Database& db, store::Settings& settings, Dialogs& dialogs,
                   TimerKeeper* keeper);

} // namespace ui
