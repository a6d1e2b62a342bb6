/*
 * Runs start-up on a data folder in each state it may be found in, and checks the outcome, the
 * traced lines in order, the stored rows and the settings read. prepare() sets up the folder, a
 * TraceCapture records what the start reports, and TempDataHome reads the file afterwards. Two
 * further cases cover a second start after an upgrade and a file locked through another
 * connection. Expected traces name the folder as <data>/, because the real one is temporary and
 * differs from run to run.
 */
#include "store/startup.h"

#include "fifowatch.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace store;

namespace {
// The state of the data folder before the start. prepare() builds it, except for the FIFO itself,
// which startUp() makes.
enum class Before { NoFolder, FolderWithoutFile, LaterRun, OldRefs, NotADatabase, NoSystemRow, Fifo, Folder };

// Here refs has no rate column. The upgrade has to add it and give both references the system
// rate, 45.
const QString oldLayout = QStringLiteral(
    "CREATE TABLE refs (name VARCHAR(255));"
    "INSERT INTO refs VALUES ('Acme');"
    "INSERT INTO refs VALUES ('Bolt');"
    "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc VARCHAR(255));"
    "CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username VARCHAR(255), pref VARCHAR(255));"
    "INSERT INTO system VALUES (45,15,'dd/mm/yy','','');");

// 36 bytes repeated 40 times make 1440, more than the 100-byte header of a SQLite file, so there
// is a whole header to be rejected.
const QByteArray notADatabase = QByteArray("These are my notes, not a database.\n").repeated(40);

// A QVERIFY that fails in here marks the case as failed but leaves only this function; the calling
// test goes on.
void prepare(const TempDataHome& home, Before before)
{
    switch (before) {
    case Before::NoFolder:
        break;
    case Before::FolderWithoutFile:
        QDir().mkpath(home.dataFolder());
        break;
    case Before::LaterRun:
        QVERIFY(home.writeDatabase(currentSchemaSql(60, 10)));
        break;
    case Before::OldRefs:
        QVERIFY(home.writeDatabase(oldLayout));
        break;
    case Before::NotADatabase:
        QVERIFY(home.writeFile(databaseFileName, notADatabase));
        break;
    case Before::NoSystemRow:
        // The tables are the current ones and only the settings row is gone, so each statement
        // works and the start fails for want of a row.
        QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("DELETE FROM system;")));
        break;
    // Only the folder is made here: the FIFO belongs to a FifoWatch, which has to live as long as
    // the test.
    case Before::Fifo:
        QDir().mkpath(home.dataFolder());
        break;
    // A folder takes the place of the file, under the file's own name.
    case Before::Folder:
        QDir().mkpath(home.dataFolder() + databaseFileName);
        break;
    }
}

} // namespace

// Lets both enums travel as QVariant, as the data columns and QFETCH need.
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(StartupOutcome)

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUp_data();
    void startUp();
    void upgradedDatabaseIsUpToDateNextTime();
    void lockedDatabaseIsNoDefault_data();
    void lockedDatabaseIsNoDefault();
    void dataFolderPath_data();
    void dataFolderPath();
};

void TestStartup::startUp_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<StartupOutcome>("outcome");
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<bool>("upgraded");
    // The complete list of traced lines in order; an extra or a missing line fails the case.
    QTest::addColumn<QStringList>("traces");
    QTest::addColumn<QStringList>("refs");
    QTest::addColumn<QStringList>("system");

    const QString refsSql = QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT)");
    // The defaults as stored: rate 60, rounding 10, day first, then two empty columns.
    const QStringList newRow{QStringLiteral("60|10|dd/mm/yy||")};
    // Part of a normal later start: making the tables is tried each time, and this error shows
    // that they exist.
    const QString refsExist = QStringLiteral("SQLite error 1 (table refs already exists)");
    const QString notOne = QStringLiteral("SQLite error 26 (file is not a database)");

    // The single letter among the traces is the first one of the date pattern, here "d" from
    // dd.MM.yyyy.
    QTest::newRow("first run, no folder") << Before::NoFolder << "dd.MM.yyyy" << StartupOutcome::Ready << true << false
                                          << QStringList{"<data>/timer.dat",       "Database file created", "d",
                                                         "Connected to timer.dat", "Tables created",        refsSql,
                                                         "refs db is up to date"}
                                          << QStringList{} << newRow;
    // It is a first run although the folder exists, but "Database file created" is not traced. The
    // pattern starts with M, so the stored format is month first.
    QTest::newRow("folder without file") << Before::FolderWithoutFile << "M/d/yyyy" << StartupOutcome::Ready << true
                                         << false << QStringList{"<data>/timer.dat", "M",     "Connected to timer.dat",
                                                                 "Tables created",   refsSql, "refs db is up to date"}
                                         << QStringList{} << QStringList{"60|10|mm/dd/yy||"};
    QTest::newRow("later run") << Before::LaterRun << "d/MM/yyyy" << StartupOutcome::Ready << false << false
                               << QStringList{"<data>/timer.dat",       "d",       "Connected to timer.dat",
                                              "Tables already exists!", refsExist, refsSql,
                                              "refs db is up to date"}
                               << QStringList{} << newRow;
    // The file's own settings, 45 and 15, must survive instead of the defaults 60 and 10, and each
    // reference takes the rate 45.
    QTest::newRow("older refs table") << Before::OldRefs << "yyyy-MM-dd" << StartupOutcome::Ready << false << true
                                      << QStringList{"<data>/timer.dat",
                                                     "y",
                                                     "Connected to timer.dat",
                                                     "Tables already exists!",
                                                     refsExist,
                                                     "CREATE TABLE refs (name VARCHAR(255))",
                                                     "rate not found, refs db needs updating!",
                                                     "rate field added to refs db and all rates set to system rate"}
                                      << QStringList{"Acme|45", "Bolt|45"} << QStringList{"45|15|dd/mm/yy||"};
    // The settings cannot be read: the start ends there rather than run on defaults it would store.
    QTest::newRow("not a database") << Before::NotADatabase << "dd/MM/yy" << StartupOutcome::DatabaseError << false
                                    << false
                                    << QStringList{"<data>/timer.dat",       "d",    "Connected to timer.dat",
                                                   "Tables already exists!", notOne, notOne} // the settings query
                                    << QStringList{} << QStringList{};
    // Unlike the case above, SQLite reports no error for the settings, so the result carries code
    // 0.
    QTest::newRow("system row missing") << Before::NoSystemRow << "dd/MM/yy" << StartupOutcome::DatabaseError << false
                                        << false
                                        << QStringList{"<data>/timer.dat",       "d",       "Connected to timer.dat",
                                                       "Tables already exists!", refsExist, "system NOT loaded"}
                                        << QStringList{} << QStringList{};
    // SQLite would open it and find no database, or wait on it; it is not opened at all.
    const QStringList notAFile{"<data>/timer.dat", "<data>/timer.dat is not a regular file", "d"};
    QTest::newRow("a FIFO") << Before::Fifo << "dd/MM/yy" << StartupOutcome::DatabaseError << false << false << notAFile
                            << QStringList{} << QStringList{};
    QTest::newRow("a folder") << Before::Folder << "dd/MM/yy" << StartupOutcome::DatabaseError << false << false
                              << notAFile << QStringList{} << QStringList{};
}

void TestStartup::startUp()
{
    QFETCH(Before, before);
    QFETCH(QString, pattern);
    QFETCH(StartupOutcome, outcome);
    QFETCH(bool, firstRun);
    QFETCH(bool, upgraded);
    QFETCH(QStringList, traces);
    QFETCH(QStringList, refs);
    QFETCH(QStringList, system);

    TempDataHome home;
    prepare(home, before);
    std::unique_ptr<FifoWatch> fifo;
    // Made before the start and kept until the end of the test, so that an opening at any point in
    // between is noticed.
    if (before == Before::Fifo) {
        fifo = std::make_unique<FifoWatch>(home.dataFolder() + databaseFileName);
        QVERIFY(fifo->isMade());
    }
    // Created after prepare(), so that building the file adds no lines to the list.
    TraceCapture capture(home.dataFolder(), QStringLiteral("<data>/")); // the temporary folder as <data>/
    Database db;
    Settings settings;
    // The prefix is needed: within this class, plain startUp() means the test slot itself.
    const StartupResult result = store::startUp(home.base(), pattern, db, settings);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.firstRun, firstRun);
    QCOMPARE(result.refsUpgraded, upgraded);
    QCOMPARE(capture.lines, traces);
    // What SQLite said is kept for the message; a row that is only missing has nothing to say.
    QCOMPARE(result.error.code, before == Before::NotADatabase ? 26 : 0);
    // Start-up makes the data folder the current one, even when it fails. Canonical paths are
    // compared because the temporary folder may be reached through a symbolic link.
    QCOMPARE(QDir::current().canonicalPath() + u'/', QDir(home.dataFolder()).canonicalPath() + u'/');
    db.close();

    if (before == Before::NotADatabase) {
        // The user's file must be byte for byte as it was, even though SQLite was asked to use it.
        QCOMPARE(home.readFile(databaseFileName), notADatabase);
        return;
    }
    if (fifo) {
        // The FIFO must neither have been opened nor been replaced by a regular file.
        QVERIFY(!fifo->wasOpened());
        QVERIFY(!QFileInfo(home.dataFolder() + databaseFileName).isFile());
    }
    if (outcome != StartupOutcome::Ready)
        return;
    QCOMPARE(home.rows(QStringLiteral("SELECT name, rate FROM refs ORDER BY name;")), refs);
    QCOMPARE(home.rows(QStringLiteral("SELECT * FROM system;")), system);
    // The row is cut at the bars: "45|15|dd/mm/yy||" gives 45 for the rate and 15 for the
    // rounding.
    QCOMPARE(settings.defaultRate, system.first().section(u'|', 0, 0).toInt());
    QCOMPARE(settings.roundingStep, system.first().section(u'|', 1, 1).toInt());
    // The pattern decides, not the stored text: the older file holds dd/mm/yy, yet with yyyy-MM-dd
    // the format in use is month first.
    QCOMPARE(settings.dateFormat, pattern.startsWith(u'd') ? dayFirstFormat : monthFirstFormat);
    QVERIFY(settings.windowCentred); // no timer.ini yet
}

void TestStartup::upgradedDatabaseIsUpToDateNextTime()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(oldLayout));
    {
        Database db;
        Settings settings;
        // The first start does the upgrade; its database goes out of scope before the second start
        // opens the file.
        QVERIFY(store::startUp(home.base(), QStringLiteral("d"), db, settings).refsUpgraded);
    }
    TraceCapture capture(home.dataFolder(), QStringLiteral("<data>/")); // the temporary folder as <data>/
    Database db;
    Settings settings;
    const StartupResult again = store::startUp(home.base(), QStringLiteral("d"), db, settings);
    QCOMPARE(again.outcome, StartupOutcome::Ready);
    QVERIFY(!again.refsUpgraded);
    // The last line tells that the rate column was found, so the upgrade is not done twice.
    QCOMPARE(capture.lines.last(), QStringLiteral("refs db is up to date"));
}

// Another program holds timer.dat longer than the lock budget: start-up says it is locked, takes no default
// for the stored settings, and writes nothing; the settings are there when the lock is gone.
void TestStartup::lockedDatabaseIsNoDefault_data()
{
    QTest::addColumn<QString>("lock");
    QTest::newRow("an exclusive lock") << "BEGIN EXCLUSIVE;";
    // The new rate of 99 stays uncommitted, so no other connection may see it.
    QTest::newRow("a write lock with the settings changed") << "BEGIN IMMEDIATE; UPDATE system SET rate=99;";
}

void TestStartup::lockedDatabaseIsNoDefault()
{
    QFETCH(QString, lock);
    TempDataHome home;
    // 95 and 15 both differ from the defaults 60 and 10, so a default taken in their place would
    // show.
    QVERIFY(home.writeDatabase(currentSchemaSql(95, 15)));
    Database other;
    QVERIFY(other.open(home.dataFolder() + databaseFileName));
    QVERIFY(other.executeScript(lock));

    Database db;
    // Keeps the wait for the lock at 200 ms, which the other connection outlasts because it holds
    // on until the rollback.
    db.setLockWaitMs(200);
    Settings settings;
    const StartupResult started = store::startUp(home.base(), QStringLiteral("d"), db, settings);
    const bool exclusive = lock.startsWith(QLatin1String("BEGIN EXCLUSIVE"));
    // An exclusive lock keeps readers out as well, so the settings cannot be read and the start
    // has to give up.
    if (exclusive) {
        QCOMPARE(started.outcome, StartupOutcome::Locked);
        QVERIFY(isLockError(started.error));
        QVERIFY(causeText(started.error).contains(QStringLiteral("lock")));
    } else {
        // A write lock elsewhere lets the settings be read as they were committed.
        QCOMPARE(started.outcome, StartupOutcome::Ready);
        QCOMPARE(settings.defaultRate, 95);
    }
    // Frees the lock and drops the 99; without it the stored row could not be read back below.
    QVERIFY(other.executeScript(QStringLiteral("ROLLBACK;")));
    db.close();
    QCOMPARE(home.rows(QStringLiteral("SELECT rate, rnding FROM system;")), QStringList{"95|15"});
}

void TestStartup::dataFolderPath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/home/me/.local/share"
                           << "/home/me/.local/share/timer/";
    // The slash already there must not be doubled.
    QTest::newRow("trailing slash") << "/data/"
                                    << "/data/timer/";
    // An empty base gives a path relative to the current folder, not one at the root.
    QTest::newRow("no data folder") << ""
                                    << "timer/";
}

void TestStartup::dataFolderPath()
{
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(store::dataFolderPath(base), expected);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
