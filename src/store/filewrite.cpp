#include "store/filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace store {

namespace {
constexpr qint64 copyChunk = 1024 * 1024;
}

bool isSameFile(const QString& a, const QString& b)
{
    const auto place = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    return place(a) == place(b);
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
        ok = !chunk.isEmpty() && to.write(chunk) == chunk.size();
    }
    return commitWhole(to, ok && from.error() == QFileDevice::NoError);
}

} // namespace store
