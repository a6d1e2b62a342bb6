#include "store/backup.h"

#include "store/database.h"
#include "store/filewrite.h"
#include "store/wholenumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace store {

QString backupTitle(qint64 sizeBytes)
{
    return QCoreApplication::translate("Verdalo",
                                       "Please choose location to save your data backup, timer.dat - size %1kb")
        .arg(sizeBytes / 1000);
}

bool isProposableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString canonical =
        info.exists() ? info.canonicalFilePath() : QFileInfo(info.absolutePath()).canonicalFilePath();
    for (const char* pseudo : {"/proc", "/sys", "/dev"}) {
        const QLatin1String root(pseudo);
        if (canonical == root || canonical.startsWith(root + u'/'))
            return false;
    }
    return info.exists() ? info.isFile() : QFileInfo(info.absolutePath()).isDir();
}

QString defaultBackupFile(const QString& rememberedPath, const QString& documentsFolder)
{
    if (isProposableFile(rememberedPath))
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
    if (to.exists() && (isSameFile(destination, source) || !to.isWritable()))
        return false;
    return copyFileWhole(source, destination);
}

bool isNamedTimerDat(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1) == QStringLiteral("timer.dat");
}

namespace {
// The columns of our tables, in order, as start-up creates them; refs may still be of the older layout.
const QStringList refsColumns{QStringLiteral("name"), QStringLiteral("rate")};
const QStringList olderRefsColumns{QStringLiteral("name")};
const QStringList jobsColumns{QStringLiteral("refid"), QStringLiteral("datetime"), QStringLiteral("duration"),
                              QStringLiteral("checked"), QStringLiteral("desc")};
const QStringList systemColumns{QStringLiteral("rate"), QStringLiteral("rnding"), QStringLiteral("datefmt"),
                                QStringLiteral("username"), QStringLiteral("pref")};

QStringList columnsOf(Database& db, const QString& table)
{
    QStringList columns;
    Query rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?);"), {table});
    while (rows.next())
        columns << rows.text(0);
    return columns;
}

bool isUndamaged(Database& db)
{
    Query check(db, QStringLiteral("PRAGMA integrity_check;"));
    return check.next() && check.text(0) == QStringLiteral("ok") && !check.next() && !check.failed();
}

// Only our three tables, and the indexes and SQLite tables that may come with them: a trigger or a view
// would run with every later statement.
bool holdsOnlyOurObjects(Database& db)
{
    Query objects(db, QStringLiteral("SELECT type, name FROM sqlite_master;"));
    QSet<QString> tables;
    bool foreign = !objects.isValid();
    while (objects.next()) {
        const QString type = objects.text(0);
        const QString name = objects.text(1);
        if (type == QStringLiteral("table") && !name.startsWith(QStringLiteral("sqlite_")))
            tables.insert(name);
        else if (type != QStringLiteral("index") && type != QStringLiteral("table"))
            foreign = true;
    }
    return !foreign && !objects.failed() &&
           tables == QSet<QString>{QStringLiteral("refs"), QStringLiteral("jobs"), QStringLiteral("system")};
}

bool hasStartableSystemRow(Database& db)
{
    Query row(db, QStringLiteral("SELECT rate FROM system WHERE rowid=1;"));
    return row.next() && wholeNumber32(row.text(0)) > 0;
}
} // namespace

namespace {
bool looksLikeOurs(Database& db, const QString& path)
{
    if (!QFileInfo(path).isFile() || !db.openReadOnly(path) || !isUndamaged(db) || !holdsOnlyOurObjects(db))
        return false;
    const QStringList refs = columnsOf(db, QStringLiteral("refs"));
    return (refs == refsColumns || refs == olderRefsColumns) && columnsOf(db, QStringLiteral("jobs")) == jobsColumns &&
           columnsOf(db, QStringLiteral("system")) == systemColumns && hasStartableSystemRow(db);
}
} // namespace

bool isVerdaloDatabase(const QString& path, DbError* cause)
{
    Database db;
    if (looksLikeOurs(db, path))
        return true;
    // Each check gives up at its first failure, so an error kept is the one that refused the file.
    db.traceLastError();
    if (cause)
        *cause = db.lastError();
    return false;
}

bool isRestorable(const QString& backup, const QString& databasePath, DbError* cause)
{
    if (cause)
        *cause = {};
    return !isSameFile(backup, databasePath) && isVerdaloDatabase(backup, cause);
}

bool replaceDatabase(const QString& source, const QString& databasePath, const QString& keptCopy)
{
    if (!QFileInfo::exists(source))
        return false;
    if (!keptCopy.isEmpty() && QFileInfo::exists(databasePath)) {
        // The copy kept may be written over; one that was made read-only is replaced, not refused.
        QFile::remove(keptCopy);
        if (!copyWhole(databasePath, keptCopy))
            return false;
    }
    return copyWhole(source, databasePath);
}

} // namespace store
