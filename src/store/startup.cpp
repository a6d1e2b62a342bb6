#include "store/startup.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/filewrite.h"
#include "store/settings.h"
#include "store/timerini.h"
#include "store/trace.h"

#include <QDir>
#include <QFile>

namespace store {

namespace {
// Opening for reading and writing creates the file when its folder exists; only a missing folder needs
// the folder made and the file created. False when something other than a file has its name (a FIFO, a
// folder): it is not opened, by SQLite neither.
bool ensureDatabaseFile(const QString& dataFolder)
{
    const QString path = dataFolder + databaseFileName;
    switch (kindOf(path)) {
    case FileKind::Regular:
        return true;
    case FileKind::Other:
        trace(path + QStringLiteral(" is not a regular file"));
        return false;
    case FileKind::Missing:
        break;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        return true;
    QDir().mkpath(dataFolder.isEmpty() ? QStringLiteral(".") : dataFolder);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        trace(QStringLiteral("Database file created"));
    return true;
}
} // namespace

QString dataFolderPath(const QString& appDataBase)
{
    if (appDataBase.isEmpty())
        return QStringLiteral("timer/");
    QString folder = appDataBase;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("timer/");
}

namespace {
// Creates the three tables and the default system row when refs does not exist yet; true when it created
// them. Traces "Tables created" (and "Defaults NOT Set!") or "Tables already exists!".
bool createTablesIfNew(Database& db, const Settings& settings)
{
    if (!db.execute(QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT);"))) {
        trace(QStringLiteral("Tables already exists!"));
        db.traceLastError();
        return false;
    }
    // Their results decide nothing; a failure is only traced.
    if (!db.execute(QStringLiteral(
            "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc VARCHAR(255));")))
        db.traceLastError();
    if (!db.execute(QStringLiteral("CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username "
                                   "VARCHAR(255), pref VARCHAR(255));")))
        db.traceLastError();
    trace(QStringLiteral("Tables created"));
    if (!db.execute(QStringLiteral("INSERT INTO system VALUES (?,?,?,'','');"),
                    {settings.defaultRate, settings.roundingStep, settings.dateFormat})) {
        trace(QStringLiteral("Defaults NOT Set!"));
        db.traceLastError();
    }
    return true;
}

enum class RefsUpgrade { UpToDate, Upgraded, Failed };

// Adds the rate column to a refs table of the older layout and gives every reference defaultRate.
RefsUpgrade upgradeRefs(Database& db, int defaultRate)
{
    QString refsSql;
    bool readFailed = false;
    {
        Query rows(db, QStringLiteral("SELECT sql FROM sqlite_master where name='refs';"));
        while (rows.next())
            refsSql = rows.text(0);
        readFailed = !rows.isValid() || rows.failed();
    }
    trace(refsSql);
    if (readFailed)
        db.traceLastError();
    if (refsSql.contains(QStringLiteral("rate INT"))) {
        trace(QStringLiteral("refs db is up to date"));
        return RefsUpgrade::UpToDate;
    }
    trace(QStringLiteral("rate not found, refs db needs updating!"));
    if (!db.execute(QStringLiteral("ALTER TABLE refs ADD COLUMN rate INT;"))) {
        trace(QStringLiteral("ERROR - cannot update refs database"));
        db.traceLastError();
        return RefsUpgrade::Failed;
    }
    if (!db.execute(QStringLiteral("UPDATE refs SET rate=?;"), {defaultRate}))
        db.traceLastError();
    trace(QStringLiteral("rate field added to refs db and all rates set to system rate"));
    return RefsUpgrade::Upgraded;
}
} // namespace

StartupResult startUp(const QString& appDataBase, const QString& shortDatePattern, Database& db, Settings& settings,
                      const QString& sharedDatabase)
{
    Q_UNUSED(sharedDatabase)
    StartupResult result;
    const QString dataFolder = dataFolderPath(appDataBase);
    trace(dataFolder + databaseFileName);
    const bool isFile = ensureDatabaseFile(dataFolder);
    QDir::setCurrent(dataFolder);

    const QString firstCharacter = shortDatePattern.left(1);
    trace(firstCharacter);
    settings.dateFormat = dateFormatForPattern(shortDatePattern);

    if (!isFile || !db.open(databaseFileName)) {
        if (isFile)
            db.traceLastError();
        result.outcome = StartupOutcome::DatabaseError;
        result.error = db.lastError();
        return result;
    }
    trace(QStringLiteral("Connected to ") + databaseFileName);

    // Everything up to the window waits for a lock elsewhere once, not once a statement.
    const LockBudget budget(db);
    result.firstRun = createTablesIfNew(db, settings);
    if (!result.firstRun && isLockError(db.lastError())) {
        result.outcome = StartupOutcome::Locked;
        result.error = db.lastError();
        return result;
    }

    // The tables' creation fails on every later start; a row that is only missing has no cause to tell.
    db.clearLastError();
    switch (loadSystemRow(db, settings)) {
    case SystemRowLoad::Loaded:
        break;
    case SystemRowLoad::QueryFailed:
        // Running on the defaults would store them over the user's settings at the exit.
        result.outcome = isLockError(db.lastError()) ? StartupOutcome::Locked : StartupOutcome::DatabaseError;
        result.error = db.lastError();
        return result;
    case SystemRowLoad::Missing:
        result.outcome = StartupOutcome::DatabaseError;
        result.error = db.lastError();
        return result;
    }
    loadPreferences(timerIniName, settings);

    switch (upgradeRefs(db, settings.defaultRate)) {
    case RefsUpgrade::UpToDate:
        break;
    case RefsUpgrade::Upgraded:
        result.refsUpgraded = true;
        break;
    case RefsUpgrade::Failed:
        result.outcome = isLockError(db.lastError()) ? StartupOutcome::Locked : StartupOutcome::UpgradeError;
        result.error = db.lastError();
        break;
    }
    return result;
}

} // namespace store
