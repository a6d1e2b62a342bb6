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

bool writeFileWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!openWhole(file))
        return false;
    return commitWhole(file, file.write(bytes) == bytes.size());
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
