#pragma once

#include "store/database.h"

#include <QString>
#include <QStringList>

namespace store {

/// The backup dialog's title for a database of sizeBytes (-1 when it is missing): the size in whole
/// thousands of bytes.
QString backupTitle(qint64 sizeBytes);

/// The file both backup dialogs propose: the remembered backup path when it may be proposed, else
/// timer.dat in the first of folders (the documents folder, then the home folder) that exists, or in the
/// last one when none does. Never a file in dataFolder: every file there is the program's own (timer.dat
/// itself would be proposed as its own backup), and a copy beside the data is lost with it.
QString defaultBackupFile(const QString& rememberedPath, const QStringList& folders, const QString& dataFolder);

/// Whether a remembered path may be proposed in a file dialog: a regular file, or a missing file in a
/// folder that exists, and nowhere in the system's pseudo-file systems (/proc, /sys, /dev), where
/// opening a file can wait for ever.
bool isProposableFile(const QString& path);

/// Copies source to destination, replacing it only once the copy is complete, so a failed backup never
/// destroys the previous one. False when anything failed, when destination is source itself, or when
/// destination is a file that may not be written.
bool copyWhole(const QString& source, const QString& destination);

/// Whether the name part of path (after its last "/" or "\") is exactly "timer.dat".
bool isNamedTimerDat(const QString& path);

/// Whether path is a sound database of ours, looked at read-only: refs (also the older one without a rate),
/// jobs and system are tables exactly as start-up creates them (the same statement, the same columns by
/// pragma table_xinfo, so no hidden or generated column, key, constraint, WITHOUT ROWID or STRICT); it brings
/// no index, trigger, view or table of its own; SQLite finds no damage in it; no value in it is longer than a
/// million characters (bytes of a blob); and its system row has a rate above 0, so the program can start on it.
/// When SQLite could not read it, traces the cause, and cause (when given) receives it; otherwise cause gets
/// code 0.
bool isVerdaloDatabase(const QString& path, DbError* cause = nullptr);

/// Where the database replaced by a restore is kept, in the data folder: one copy, replaced by the next.
inline const QString beforeRestoreName = QStringLiteral("timer.dat.before-restore");

/// What became of a restore.
enum class RestoreOutcome {
    Restored,    ///< the backup is the database now
    Refused,     ///< not one of our databases, or it could not be read or put in place: nothing changed
    Unreachable, ///< the database's write lock could not be had within the lock budget: nothing changed
};

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Refused;
    DbError cause; ///< when Unreachable: what stood in the way, as SQLite said it
};

/// A backup on its way to replacing the database. It is read as SQLite reads it, with its -wal (or the journal
/// of a write it was left in), into a private copy beside the database (the database's name with
/// ".restoring"), which is put in the rollback journal mode every timer.dat of ours has and checked there, so
/// the file checked is the file put in place. The backup itself is only read: through SQLite, read-only,
/// where SQLite can read it without writing beside it (in the rollback journal mode with no journal beside it,
/// or with both its -wal and its -shm beside it), else through a copy of its files. The private copy goes
/// with this object unless it was put in place.
class RestoreCandidate {
public:
    /// Reads backup for databasePath; lockWaitMs is how long this and install() wait for a lock another
    /// program holds.
    RestoreCandidate(const QString& backup, const QString& databasePath, int lockWaitMs = 20000);
    ~RestoreCandidate();
    RestoreCandidate(const RestoreCandidate&) = delete;
    RestoreCandidate& operator=(const RestoreCandidate&) = delete;

    /// Whether the backup may replace the database: another file than the database itself, read whole,
    /// and one of our databases.
    bool isRestorable() const { return m_restorable; }
    /// When it is not restorable because SQLite could not read it: why; code 0 otherwise.
    const DbError& readError() const { return m_readError; }

    /// Puts the copy in place of the database by a rename, so the database is always either the old file or
    /// the new one, whole. First takes the database's write lock on a connection of its own (waiting up to
    /// lockWaitMs for another program's; a database in WAL mode must have no other connection) and holds it
    /// until the rename is done, so no other program's write is lost in the file replaced (a file that is no
    /// database to SQLite has no lock to take); then copies the old file to keptCopy (when given). When either
    /// fails nothing is replaced. Refused when the backup is not restorable.
    [[nodiscard]] RestoreResult install(const QString& keptCopy = {});

private:
    DbError m_readError;
    QString m_databasePath;
    QString m_copy;
    int m_lockWaitMs;
    bool m_restorable = false;
    bool m_installed = false;
};

} // namespace store
