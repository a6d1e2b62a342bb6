#pragma once

#include <QString>

namespace store {

struct DbError;

/// The backup dialog's title for a database of sizeBytes (-1 when it is missing): the size in whole
/// thousands of bytes.
QString backupTitle(qint64 sizeBytes);

/// The file both backup dialogs propose: the remembered backup path, else timer.dat in documentsFolder.
QString defaultBackupFile(const QString& rememberedPath, const QString& documentsFolder);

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

/// Whether path is a sound database of ours, looked at read-only: SQLite finds no damage in it; refs
/// (also the older one without a rate), jobs and system are tables with exactly our columns; it brings no
/// triggers, views or tables of its own; and its system row has a rate above 0, so the program can start
/// on it. When SQLite could not read it, traces the cause, and cause (when given) receives it; otherwise
/// cause gets code 0.
bool isVerdaloDatabase(const QString& path, DbError* cause = nullptr);

/// Where the database replaced by a restore is kept, in the data folder: one copy, replaced by the next.
inline const QString beforeRestoreName = QStringLiteral("timer.dat.before-restore");

/// Whether the file at backup may replace databasePath: another file than the database itself, and one of
/// our databases. Looks at it read-only and changes nothing. cause (when given) receives what SQLite said
/// when it could not read the file, code 0 otherwise.
bool isRestorable(const QString& backup, const QString& databasePath, DbError* cause = nullptr);

/// Puts the file at source in place of databasePath: copied beside it first and then renamed over it, so
/// the database is always either the old file or the new one, whole. The old one is first copied to
/// keptCopy (when given); when that copy fails nothing is replaced. Refuses the database itself.
bool replaceDatabase(const QString& source, const QString& databasePath, const QString& keptCopy = {});

} // namespace store
