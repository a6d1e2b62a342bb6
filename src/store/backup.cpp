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
#include <cstdio>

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

bool isVerdaloDatabase(const QString& path)
{
    Database db;
    if (!QFileInfo(path).isFile() || !db.openReadOnly(path) || !isUndamaged(db) || !holdsOnlyOurObjects(db))
        return false;
    const QStringList refs = columnsOf(db, QStringLiteral("refs"));
    return (refs == refsColumns || refs == olderRefsColumns) && columnsOf(db, QStringLiteral("jobs")) == jobsColumns &&
           columnsOf(db, QStringLiteral("system")) == systemColumns && hasStartableSystemRow(db);
}

namespace {
// What SQLite may keep beside a database file while it is open or after a write was cut short.
const QStringList sidecars{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

void removeWithSidecars(const QString& path)
{
    QFile::remove(path);
    for (const QString& suffix : sidecars)
        QFile::remove(path + suffix);
}

// Bytes 18 and 19 of the header say 2 in WAL mode.
bool hasWalHeader(const QString& path)
{
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
    return header.size() == 20 && (header.at(18) == 2 || header.at(19) == 2);
}

// Whether SQLite reads the file where it is, read-only, without writing anything beside it. A reader in WAL
// mode needs the -wal and the -shm, and makes them when they are missing; a journal left beside a file in the
// rollback journal mode would be rolled back into it.
bool isReadableInPlace(const QString& path)
{
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return QFileInfo::exists(path + QStringLiteral("-shm"));
    return !hasWalHeader(path) && !QFileInfo::exists(path + QStringLiteral("-journal"));
}

// Copies the database at backup, as SQLite reads it, into copy, and leaves copy in the rollback journal mode
// with nothing beside it.
bool readDatabase(const QString& backup, const QString& copy, int lockWaitMs)
{
    removeWithSidecars(copy);
    if (isReadableInPlace(backup)) {
        Database source;
        source.setLockWaitMs(lockWaitMs);
        if (!source.openReadOnly(backup) || !source.copyTo(copy))
            return false;
    } else {
        if (!copyFileWhole(backup, copy))
            return false;
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            if (QFileInfo::exists(backup + suffix) && !copyFileWhole(backup + suffix, copy + suffix))
                return false;
        }
    }
    // Opening the copy takes in its -wal or rolls back its journal; the rollback journal mode then writes
    // every page into the file itself.
    Database db;
    db.setLockWaitMs(lockWaitMs);
    if (!db.open(copy))
        return false;
    Query mode(db, QStringLiteral("PRAGMA journal_mode=DELETE;"));
    return mode.next() && mode.text(0) == QStringLiteral("delete");
}
} // namespace

RestoreCandidate::RestoreCandidate(const QString& backup, const QString& databasePath, int lockWaitMs)
    : m_databasePath(databasePath)
{
    if (isSameFile(backup, databasePath) || !QFileInfo(backup).isFile())
        return;
    m_copy = databasePath + QStringLiteral(".restoring");
    m_restorable = readDatabase(backup, m_copy, lockWaitMs) && isVerdaloDatabase(m_copy);
}

RestoreCandidate::~RestoreCandidate()
{
    if (!m_copy.isEmpty() && !m_installed)
        removeWithSidecars(m_copy);
}

bool RestoreCandidate::install(const QString& keptCopy)
{
    if (!m_restorable || m_installed)
        return false;
    const QFileInfo database(m_databasePath);
    if (database.exists()) {
        if (!keptCopy.isEmpty()) {
            // The copy kept may be written over; one that was made read-only is replaced, not refused.
            QFile::remove(keptCopy);
            if (!copyWhole(m_databasePath, keptCopy))
                return false;
        }
        (void)QFile::setPermissions(m_copy, database.permissions());
    }
    // A rename replaces the file at once; a symbolic link in its place is replaced, not written through.
    m_installed =
        std::rename(QFile::encodeName(m_copy).constData(), QFile::encodeName(m_databasePath).constData()) == 0;
    return m_installed;
}

} // namespace store
