#pragma once

#include "store/database.h"

#include <QString>
#include <QStringList>

namespace store {

struct Settings;

/// The database's name, relative to the data folder (the current directory).
inline const QString databaseFileName = QStringLiteral("timer.dat");

/// The lock file that says which instance works on the data folder.
inline const QString lockFileName = QStringLiteral("verdalo.lock");

/// The data folder: appDataBase (the per-user data folder, possibly empty) followed by "timer/".
QString dataFolderPath(const QString& appDataBase);

/// What became of a shared database's tables at a first connection.
enum class SharedSchema {
    Created, ///< they were not there and are made now, with the default settings row
    Present, ///< they were there, of this program's version or an older one
    Newer,   ///< they were made by a newer version of the program; nothing written
    Failed,  ///< the database could not be read or written: its last error says why
};

/// Makes the shared database's tables when they are not there yet, in one transaction under an advisory lock,
/// so that of two first connections at once one makes them and the other finds them.
[[nodiscard]] SharedSchema createSharedTablesIfNew(Database& db, const Settings& settings);

/// The statements that give a new timer.dat its three tables (refs, jobs, system), as start-up runs them.
const QStringList& fileTableStatements();

enum class StartupOutcome {
    Ready,         ///< the database is open, set up and loaded
    DatabaseError, ///< the database could not be opened or its system row is missing
    UpgradeError,  ///< the older refs table could not be given its rate column
    Locked,        ///< another program held a lock on the database for longer than the budget; nothing written
    NewerSchema,   ///< the shared database was set up by a newer version of the program; nothing written
};

/// The version of the shared database's tables this program sets up and uses.
inline constexpr int sharedSchemaVersion = 1;

struct StartupResult {
    StartupOutcome outcome = StartupOutcome::Ready;
    bool firstRun = false;     ///< this start created the tables: open on the Setup page and welcome the user
    bool refsUpgraded = false; ///< the refs table was given its rate column: tell the user once
    DbError error;             ///< for an error outcome, what SQLite said; code 0 when it said nothing
};

/// Everything start-up does before the window: makes the data folder and an empty timer.dat exist, makes
/// the folder the current directory, decides the date format from the short-date pattern, opens the
/// database, creates the tables and the default row when it is new, loads the system row and timer.ini,
/// and upgrades an older refs table. Traces each step and the cause of each failure; shows nothing.
/// With sharedDatabase (a connection URI or "service=name") the data folder is still made and becomes the
/// current directory (timer.ini and the other files stay per user), but the database is the shared one: a
/// first connection to an empty database creates its tables, default row and schema version in one
/// transaction, once however many start at the same time; one of a newer version is refused.
[[nodiscard]] StartupResult startUp(const QString& appDataBase, const QString& shortDatePattern, Database& db,
                                    Settings& settings, const QString& sharedDatabase = {});

} // namespace store
