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
        return false;
    }
    (void)db.execute(QStringLiteral(
        "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc VARCHAR(255));"));
    (void)db.execute(QStringLiteral(
        "CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username VARCHAR(255), pref VARCHAR(255));"));
    trace(QStringLiteral("Tables created"));
    if (!db.execute(QStringLiteral("INSERT INTO system VALUES (?,?,?,'','');"),
                    {settings.defaultRate, settings.roundingStep, settings.dateFormat}))
        trace(QStringLiteral("Defaults NOT Set!"));
    return true;
}

enum class RefsUpgrade { UpToDate, Upgraded, Failed };

// Adds the rate column to a refs table of the older layout and gives every reference defaultRate.
RefsUpgrade upgradeRefs(Database& db, int defaultRate)
{
    QString refsSql;
    {
        Query rows(db, QStringLiteral("SELECT sql FROM sqlite_master where name='refs';"));
        while (rows.next())
            refsSql = rows.text(0);
    }
    trace(refsSql);
    if (refsSql.contains(QStringLiteral("rate INT"))) {
        trace(QStringLiteral("refs db is up to date"));
        return RefsUpgrade::UpToDate;
    }
    trace(QStringLiteral("rate not found, refs db needs updating!"));
    if (!db.execute(QStringLiteral("ALTER TABLE refs ADD COLUMN rate INT;"))) {
        trace(QStringLiteral("ERROR - cannot update refs database"));
        return RefsUpgrade::Failed;
    }
    (void)db.execute(QStringLiteral("UPDATE refs SET rate=?;"), {defaultRate});
    trace(QStringLiteral("rate field added to refs db and all rates set to system rate"));
    return RefsUpgrade::Upgraded;
}
} // namespace

StartupResult startUp(const QString& appDataBase, const QString& shortDatePattern, Database& db, Settings& settings)
{
    StartupResult result;
    const QString dataFolder = dataFolderPath(appDataBase);
    trace(dataFolder + databaseFileName);
    const bool isFile = ensureDatabaseFile(dataFolder);
    QDir::setCurrent(dataFolder);

    const QString firstCharacter = shortDatePattern.left(1);
    trace(firstCharacter);
    settings.dateFormat = dateFormatForPattern(shortDatePattern);

    if (!isFile || !db.open(databaseFileName)) {
        result.outcome = StartupOutcome::DatabaseError;
        return result;
    }
    trace(QStringLiteral("Connected to ") + databaseFileName);

    result.firstRun = createTablesIfNew(db, settings);

    if (loadSystemRow(db, settings) == SystemRowLoad::Missing) {
        result.outcome = StartupOutcome::DatabaseError;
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
        result.outcome = StartupOutcome::UpgradeError;
        break;
    }
    return result;
}

} // namespace store
