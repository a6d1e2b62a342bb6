#include "store/backup.h"

#include "store/database.h"
#include "store/filewrite.h"
#include "store/wholenumber.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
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

namespace {
// Whether path (which may not exist) is folder or lies in it, by where the names lead.
bool isWithin(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString canonical =
        info.exists() ? info.canonicalFilePath() : QFileInfo(info.absolutePath()).canonicalFilePath();
    return canonical == canonicalFolder || canonical.startsWith(canonicalFolder + u'/');
}
} // namespace

QString defaultBackupFile(const QString& rememberedPath, const QStringList& folders, const QString& dataFolder)
{
    if (isProposableFile(rememberedPath) && !isWithin(rememberedPath, dataFolder))
        return rememberedPath;
    // A folder that is not there would leave the dialog in the current one, which is the data folder.
    QString chosen = folders.isEmpty() ? QString() : folders.last();
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir() && !isWithin(folder, dataFolder)) {
            chosen = folder;
            break;
        }
    }
    if (!chosen.isEmpty() && !chosen.endsWith(u'/'))
        chosen += u'/';
    return chosen + QStringLiteral("timer.dat");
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
// Each of our tables as start-up creates it (startup.cpp): the statement SQLite keeps for it, and its columns as
// "name type"; refs may still be of the older layout, which start-up upgrades (ALTER TABLE keeps the statement in
// the first form). The statement is compared exactly as written, since start-up tells the two layouts of refs
// apart by its text.
struct Layout {
    QString table;
    QString definition;
    QStringList columns;
};

const Layout layouts[] = {
    {QStringLiteral("refs"),
     QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT)"),
     {QStringLiteral("name VARCHAR(255)"), QStringLiteral("rate INT")}},
    {QStringLiteral("refs"),
     QStringLiteral("CREATE TABLE refs (name VARCHAR(255))"),
     {QStringLiteral("name VARCHAR(255)")}},
    {QStringLiteral("jobs"),
     QStringLiteral("CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc VARCHAR(255))"),
     {QStringLiteral("refid INT"), QStringLiteral("datetime VARCHAR(255)"), QStringLiteral("duration INT"),
      QStringLiteral("checked INT"), QStringLiteral("desc VARCHAR(255)")}},
    {QStringLiteral("system"),
     QStringLiteral("CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username VARCHAR(255), pref "
                    "VARCHAR(255))"),
     {QStringLiteral("rate INT"), QStringLiteral("rnding int"), QStringLiteral("datefmt VARCHAR(255)"),
      QStringLiteral("username VARCHAR(255)"), QStringLiteral("pref VARCHAR(255)")}},
};

// The longest value a field of ours is taken to hold: a million characters of text, or bytes of a blob. Nothing
// typed comes near it, and a longer value would be read into every list or report and written again with every
// change of its row.
constexpr int longestValue = 1000000;

// Every column, hidden and generated ones included, as "name type", with a mark when it is more than a plain
// column: a key, NOT NULL, a default, hidden or generated.
QStringList columnsOf(Database& db, const QString& table)
{
    QStringList columns;
    Query rows(db,
               QStringLiteral("SELECT name, type, \"notnull\" OR pk OR hidden OR dflt_value IS NOT NULL "
                              "FROM pragma_table_xinfo(?);"),
               {table});
    while (rows.next())
        columns << rows.text(0) + u' ' + rows.text(1) + (rows.int64(2) ? QStringLiteral(" +") : QString());
    return columns;
}

// SQLite gives the declared types it knows in capitals.
bool sameColumns(const QStringList& a, const QStringList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) == 0; });
}

// Our three tables, each in one of its layouts, and nothing of the file's own: an index, a trigger or a view
// would run with every later statement, and any other column, key, constraint or table option (WITHOUT ROWID,
// STRICT) could make every later Save fail or grow the file. SQLite's own tables (an ANALYZE's statistics) may
// come along; its automatic indexes come only with a key or UNIQUE, which the definitions rule out. Empty when
// the schema is not ours.
QList<const Layout*> layoutsOf(Database& db)
{
    Query objects(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master;"));
    QList<const Layout*> found;
    while (objects.next()) {
        const QString type = objects.text(0);
        const QString name = objects.text(1);
        if (name.startsWith(QStringLiteral("sqlite_")) &&
            (type == QStringLiteral("table") || type == QStringLiteral("index")))
            continue;
        const auto layout = std::find_if(std::begin(layouts), std::end(layouts), [&](const Layout& l) {
            return type == QStringLiteral("table") && l.table == name && l.definition == objects.text(2) &&
                   sameColumns(columnsOf(db, name), l.columns);
        });
        if (layout == std::end(layouts))
            return {};
        found << layout;
    }
    // A file can hold only one table of each name, so three are refs, jobs and system.
    if (objects.failed() || found.size() != 3)
        return {};
    return found;
}

bool holdsNoOverlongValue(Database& db, const Layout& layout)
{
    QStringList tests;
    for (const QString& column : layout.columns)
        tests << QStringLiteral("length(\"%1\") > ?1").arg(column.section(u' ', 0, 0));
    Query over(
        db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1;").arg(layout.table, tests.join(QStringLiteral(" OR "))),
        {longestValue});
    return over.isValid() && !over.next() && !over.failed();
}

bool isUndamaged(Database& db)
{
    Query check(db, QStringLiteral("PRAGMA integrity_check;"));
    return check.next() && check.text(0) == QStringLiteral("ok") && !check.next() && !check.failed();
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
    if (!QFileInfo(path).isFile() || !db.openReadOnly(path))
        return false;
    // The schema first: the integrity check would run the expressions of indexes and generated columns.
    const QList<const Layout*> found = layoutsOf(db);
    if (found.isEmpty() || !isUndamaged(db))
        return false;
    for (const Layout* layout : found) {
        if (!holdsNoOverlongValue(db, *layout))
            return false;
    }
    return hasStartableSystemRow(db);
}
} // namespace

bool isVerdaloDatabase(const QString& path, DbError* cause)
{
    Database db;
    if (cause)
        *cause = {};
    if (looksLikeOurs(db, path))
        return true;
    // Each check gives up at its first failure, so an error kept is the one that refused the file.
    db.traceLastError();
    if (cause)
        *cause = db.lastError();
    return false;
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

QByteArray headerOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
}

// Bytes 18 and 19 of the header say 2 in WAL mode.
bool hasWalHeader(const QString& path)
{
    const QByteArray header = headerOf(path);
    return header.size() == 20 && (header.at(18) == 2 || header.at(19) == 2);
}

// Whether SQLite could have the file open as a database: empty, or beginning as every database does.
bool maybeInUse(const QString& path)
{
    return QFileInfo(path).size() == 0 || headerOf(path).startsWith(QByteArrayView("SQLite format 3\0", 16));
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
bool readDatabase(const QString& backup, const QString& copy, int lockWaitMs, DbError& cause)
{
    removeWithSidecars(copy);
    if (isReadableInPlace(backup)) {
        Database source;
        source.setLockWaitMs(lockWaitMs);
        if (!source.openReadOnly(backup) || !source.copyTo(copy)) {
            source.traceLastError();
            cause = source.lastError();
            return false;
        }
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
    bool read = db.open(copy);
    if (read) {
        Query mode(db, QStringLiteral("PRAGMA journal_mode=DELETE;"));
        read = mode.next() && mode.text(0) == QStringLiteral("delete");
    }
    if (!read) {
        db.traceLastError();
        cause = db.lastError();
    }
    return read;
}
} // namespace

RestoreCandidate::RestoreCandidate(const QString& backup, const QString& databasePath, int lockWaitMs)
    : m_databasePath(databasePath), m_lockWaitMs(lockWaitMs)
{
    if (isSameFile(backup, databasePath) || !QFileInfo(backup).isFile())
        return;
    m_copy = databasePath + QStringLiteral(".restoring");
    m_restorable = readDatabase(backup, m_copy, lockWaitMs, m_readError) && isVerdaloDatabase(m_copy, &m_readError);
}

RestoreCandidate::~RestoreCandidate()
{
    if (!m_copy.isEmpty() && !m_installed)
        removeWithSidecars(m_copy);
}

namespace {
// Takes the database's write lock within one lock budget, so no other connection is in the middle of a write
// or can begin one while the lock is held. A database in WAL mode is first put in the rollback journal mode,
// which needs every other connection gone and takes the -wal into the file, so none is left beside the file
// that replaces it. cause receives SQLite's words when it fails.
bool takeWriteLock(Database& lock, const QString& path, int lockWaitMs, DbError& cause)
{
    const QDeadlineTimer deadline(lockWaitMs);
    lock.setLockWaitMs(lockWaitMs);
    bool locked = lock.open(path);
    if (locked) {
        Query mode(lock, QStringLiteral("PRAGMA journal_mode=DELETE;"));
        locked = mode.next() && mode.text(0) == QStringLiteral("delete");
    }
    if (locked) {
        lock.setLockWaitMs(int(std::max<qint64>(0, deadline.remainingTime())));
        locked = lock.execute(QStringLiteral("BEGIN EXCLUSIVE;"));
    }
    if (!locked) {
        lock.traceLastError();
        cause = lock.lastError();
    }
    return locked;
}
} // namespace

RestoreResult RestoreCandidate::install(const QString& keptCopy)
{
    if (!m_restorable || m_installed)
        return {};
    const QFileInfo database(m_databasePath);
    // Declared in this order so the file goes before the lock: closing any descriptor of timer.dat drops every
    // lock this process holds on it, so the one read for the kept copy stays open until the rename is done.
    Database lock;
    QFile current(m_databasePath);
    if (database.exists()) {
        // A file that is no database to SQLite has no lock to take, and is what a restore is for.
        RestoreResult unreachable{RestoreOutcome::Unreachable, {}};
        if (maybeInUse(m_databasePath) && !takeWriteLock(lock, m_databasePath, m_lockWaitMs, unreachable.cause))
            return unreachable;
        if (!keptCopy.isEmpty()) {
            // The copy kept may be written over; one that was made read-only is replaced, not refused.
            QFile::remove(keptCopy);
            if (!current.open(QIODevice::ReadOnly) || !copyFileWhole(current, keptCopy))
                return {};
        }
        (void)QFile::setPermissions(m_copy, database.permissions());
    }
    // A rename replaces the file at once; a symbolic link in its place is replaced, not written through.
    m_installed =
        std::rename(QFile::encodeName(m_copy).constData(), QFile::encodeName(m_databasePath).constData()) == 0;
    return {m_installed ? RestoreOutcome::Restored : RestoreOutcome::Refused, {}};
}

} // namespace store
