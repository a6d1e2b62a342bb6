#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QSaveFile;

namespace store {

/// Whether the two paths lead to the same file, however they are spelt or linked; a path to no file is
/// compared as written, made absolute.
bool isSameFile(const QString& a, const QString& b);

/// What a path names, links followed. Only a regular file is ever opened: a FIFO would make the open
/// wait for a writer (or a reader) that never comes, and a device may do anything.
enum class FileKind { Missing, Regular, Other };
FileKind kindOf(const QString& path);

/// Opens file for reading when its name is a regular file, without waiting on whatever may have taken its
/// place since it was looked at. False when it is not one, or cannot be opened.
[[nodiscard]] bool openRegularForReading(QFile& file);

/// Opens file (a QSaveFile named for its target) for writing. A symbolic link at the target is removed
/// first, so the file written replaces the link instead of the file it points to; a FIFO or a device
/// there is never opened either, only replaced by the rename. Where the file system
/// allows it (Linux's unnamed temporary files) the temporary gets its name only on commit, so a process
/// killed mid-write leaves nothing beside the target; elsewhere Qt's "<name>.XXXXXX" stays, which nothing
/// removes, as it cannot be told from a file of the user's own.
[[nodiscard]] bool openWhole(QSaveFile& file);

/// Completes a file opened by openWhole(): flushed, synced and renamed into place only when every write
/// went through (writesOk, the byte counts the caller checked), else thrown away with the old file left
/// as it was. False when the file is not in place.
[[nodiscard]] bool commitWhole(QSaveFile& file, bool writesOk);

/// Writes bytes to path through a temporary file beside it that is renamed into place, so the file is
/// either the new one whole or the old one untouched. False when any byte could not be written; why (when
/// given) then receives the cause as the system words it ("No space left on device").
[[nodiscard]] bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* why = nullptr);

/// Copies source to destination the same way. False when source cannot be read whole.
[[nodiscard]] bool copyFileWhole(const QString& source, const QString& destination);

/// The same from a file already open for reading, read from where it stands and left open.
[[nodiscard]] bool copyFileWhole(QFile& source, const QString& destination);

} // namespace store
