#pragma once

#include <QString>

namespace store {

/// The backup dialog's title for a database of sizeBytes (-1 when it is missing): the size in whole
/// thousands of bytes.
QString backupTitle(qint64 sizeBytes);

/// The file both backup dialogs propose: the remembered backup path, else timer.dat in documentsFolder.
QString defaultBackupFile(const QString& rememberedPath, const QString& documentsFolder);

/// Copies source to destination, replacing it only once the copy is complete, so a failed backup never
/// destroys the previous one. False when anything failed, when destination is source itself, or when
/// destination is a file that may not be written.
bool copyWhole(const QString& source, const QString& destination);

/// Whether the name part of path (after its last "/" or "\") is exactly "timer.dat".
bool isNamedTimerDat(const QString& path);

/// Whether path can be read as an SQLite database holding the refs, jobs and system tables.
bool isVerdaloDatabase(const QString& path);

/// Whether the file at backup may replace databasePath: another file than the database itself, and one of
/// our databases. Looks at it read-only and changes nothing.
bool isRestorable(const QString& backup, const QString& databasePath);

/// Puts the file at source in place of databasePath: copied beside it first and then renamed over it, so
/// the database is always either the old file or the new one, whole. Refuses the database itself.
bool replaceDatabase(const QString& source, const QString& databasePath);

} // namespace store
