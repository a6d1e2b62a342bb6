/*
 * Replaces files whole or not at all, and opens for reading only what proves to be a regular file.
 * A writer calls openWhole(), does its own writes, then calls commitWhole() with whether the byte
 * counts matched; writeFileWhole() and copyFileWhole() are that sequence ready made. Nothing is
 * shared between calls, and failures come back as false.
 */
#include "store/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace store {

namespace {
constexpr qint64 copyChunk = 1024 * 1024;
}

bool isSameFile(const QString& a, const QString& b)
{
    const auto place = [](const QString& path) {
        const QFileInfo info(path);
        // canonicalFilePath() is empty for a missing file, so without the other branch two
        // different missing paths would compare equal.
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    return place(a) == place(b);
}

FileKind kindOf(const QString& path)
{
    struct ::stat named {};
    // ENOTDIR means a parent in the path is no directory, so nothing can be there. Other errors,
    // such as a directory that may not be searched, do not prove absence.
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
    return S_ISREG(named.st_mode) ? FileKind::Regular : FileKind::Other;
}

bool openRegularForReading(QFile& file)
{
    if (kindOf(file.fileName()) != FileKind::Regular)
        return false;
    // The name may have changed hands since kindOf(). O_NONBLOCK keeps a FIFO from blocking the
    // open, and fstat() then judges what was really opened.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct ::stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool openWhole(QSaveFile& file)
{
    if (QFileInfo(file.fileName()).isSymLink() && !QFile::remove(file.fileName()))
        return false;
    return file.open(QIODevice::WriteOnly);
}

bool commitWhole(QSaveFile& file, bool writesOk)
{
    // commit() alone can report success after a buffered write failed (a full disk), so the counts and
    // the flush are looked at first; a file that is not committed is thrown away.
    if (!writesOk || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        (void)file.commit();
        return false;
    }
    return file.commit();
}

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* why)
{
    QSaveFile file(path);
    bool written = openWhole(file);
    if (written) {
        const bool writesOk = file.write(bytes) == bytes.size();
        // The cause is read before commitWhole() throws the temporary away and forgets it.
        if (!writesOk || !file.flush())
            written = false;
        if (!written && why)
            *why = file.errorString();
        written = commitWhole(file, written);
    }
    // A cause already read above is kept; otherwise the failure came from the open or the commit.
    if (!written && why && why->isEmpty())
        *why = file.errorString();
    return written;
}

bool copyFileWhole(const QString& source, const QString& destination)
{
    QFile from(source);
    return from.open(QIODevice::ReadOnly) && copyFileWhole(from, destination);
}

bool copyFileWhole(QFile& from, const QString& destination)
{
    QSaveFile to(destination);
    if (!openWhole(to))
        return false;
    bool ok = true;
    while (ok && !from.atEnd()) {
        const QByteArray chunk = from.read(copyChunk);
        // An empty read before the end is a failure, and stopping on it keeps the loop from
        // spinning. An empty source skips the loop and commits an empty file.
        ok = !chunk.isEmpty() && to.write(chunk) == chunk.size();
    }
    return commitWhole(to, ok && from.error() == QFileDevice::NoError);
}

} // namespace store
