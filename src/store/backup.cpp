#include "store/backup.h"

#include "store/database.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <cstdio>

namespace store {

QString backupTitle(qint64 sizeBytes)
{
    return QStringLiteral("Please choose location to save your data backup, timer.dat - size %1kb")
        .arg(sizeBytes / 1000);
}

QString defaultBackupFile(const QString& rememberedPath, const QString& documentsFolder)
{
    if (!rememberedPath.isEmpty())
        return rememberedPath;
    QString folder = documentsFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("timer.dat");
}

bool copyWhole(const QString& source, const QString& destination)
{
    const QFileInfo to(destination);
    // A copy onto the file itself is no copy at all, and a destination the user made read-only is kept.
    if (to.exists() && (to.canonicalFilePath() == QFileInfo(source).canonicalFilePath() || !to.isWritable()))
        return false;
    const QString partial = destination + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    // rename() replaces the destination in one step; QFile::rename would refuse an existing file.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool isNamedTimerDat(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1) == QStringLiteral("timer.dat");
}

bool isVerdaloDatabase(const QString& path)
{
    Database db;
    if (!db.openReadOnly(path) || !db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';")))
        return false;
    QSet<QString> tables;
    while (db.next())
        tables.insert(db.columnText(0));
    return tables.contains(QStringLiteral("refs")) && tables.contains(QStringLiteral("jobs")) &&
           tables.contains(QStringLiteral("system"));
}

bool isRestorable(const QString& backup, const QString& databasePath)
{
    return QFileInfo(backup).canonicalFilePath() != QFileInfo(databasePath).canonicalFilePath() &&
           isVerdaloDatabase(backup);
}

bool replaceDatabase(const QString& source, const QString& databasePath)
{
    return QFileInfo::exists(source) && copyWhole(source, databasePath);
}

} // namespace store
