#include "store/filewrite.h"

#include <QSaveFile>

namespace store {

bool writeFileWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() alone can report success after a buffered write failed (a full disk), so the count and
    // the flush are looked at first; a file that is not committed is thrown away.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace store
