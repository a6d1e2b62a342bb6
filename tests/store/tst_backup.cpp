/*
 * Tests how a backup of timer.dat is named, copied, judged and put back, using real files in
 * temporary data folders. The first tests cover the dialog title, the proposed path and the
 * accepted names; the next ones decide which files count as our database. The last two take a
 * RestoreCandidate through install and then look at the rows and the files left in the data
 * folder. Databases are made from currentSchemaSql with a little SQL added, so a refusal can be
 * traced to that SQL.
 */
#include "store/backup.h"

#include "store/database.h"
#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace store;

class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_data();
    void title();
    void defaultFile_data();
    void defaultFile();
    void defaultFolder_data();
    void defaultFolder();
    void restorableName_data();
    void restorableName();
    void onlyOurDatabasesAreRestorable();
    void onlyOurSchemaIsRestorable_data();
    void onlyOurSchemaIsRestorable();
    void copyWholeKeepsTheOldCopyOnFailure();
    void installReplacesTheDatabase();
    void installWaitsForTheDatabaseLock_data();
    void installWaitsForTheDatabaseLock();
};

void TestBackup::title_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("ends");
    QTest::newRow("a little over 24 thousand bytes") << qint64(24576) << "size 24kb";
    // 999 bytes must read as 0kb: the size is cut down to whole units, not rounded up to 1.
    QTest::newRow("under a thousand") << qint64(999) << "size 0kb";
    QTest::newRow("missing file") << qint64(-1) << "size 0kb";
}

void TestBackup::title()
{
    QFETCH(qint64, size);
    QFETCH(QString, ends);
    const QString title = backupTitle(size);
    QVERIFY(title.startsWith(QStringLiteral("Please choose location to save your data backup, timer.dat - ")));
    QVERIFY2(title.endsWith(ends), qPrintable(title));
}

void TestBackup::defaultFile_data()
{
    QTest::addColumn<QString>("remembered"); // "@" stands for a folder that exists, "%" for the data folder
    QTest::addColumn<bool>("proposed");
    QTest::newRow("nothing remembered") << "" << false;
    QTest::newRow("a file that exists") << "@/backup.dat" << true;
    QTest::newRow("a missing file in a folder that exists") << "@/new.dat" << true;
    QTest::newRow("a folder that is gone") << "@/unplugged/timer.dat" << false;
    QTest::newRow("a folder, not a file") << "@/folder" << false;
    // A FIFO exists and its folder exists, so being there is not enough. Opening one for writing
    // would block until something reads from it.
    QTest::newRow("a FIFO") << "@/fifo" << false;
    // The kernel reports this as a regular file, so looking at the file type alone would let it
    // through.
    QTest::newRow("under /proc") << "/proc/self/status" << false;
    QTest::newRow("under /dev") << "/dev/zero" << false;
    QTest::newRow("the database itself") << "%/timer.dat" << false;
    // Leaves the data folder and comes back into it, so comparing the paths as plain text would
    // miss that it is the database.
    QTest::newRow("the database by another way") << "%/../timer/./timer.dat" << false;
    // The test writes no timers.state: the path is refused for the folder it lies in.
    QTest::newRow("another file in the data folder") << "%/timers.state" << false;
}

void TestBackup::defaultFile()
{
    QFETCH(QString, remembered);
    QFETCH(bool, proposed);
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    // The folder that "@" stands for gets one of each kind the rows name: a regular file, a folder
    // and a FIFO. new.dat and unplugged are not made, since their rows need them missing.
    const QString folder = home.base() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/folder")));
    QFile old(folder + QStringLiteral("/backup.dat"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old backup") > 0);
    old.close();
    QCOMPARE(mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo")).constData(), 0600), 0);
    // dataFolder() ends with a slash. It is cut off here because the rows write their own after
    // "%", as in "%/timer.dat".
    remembered.replace(u'@', folder).replace(u'%', home.dataFolder().chopped(1));
    const QString documents = home.base() + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(documents));
    // An accepted path must come back unchanged. A refused one gives way to timer.dat in
    // Documents, the first folder of the list.
    QCOMPARE(defaultBackupFile(remembered, {documents, home.base()}, home.dataFolder()),
             proposed ? remembered : documents + QStringLiteral("/timer.dat"));
}

// Without a remembered path: the first folder that is there and not the data folder.
void TestBackup::defaultFolder_data()
{
    QTest::addColumn<QString>("documents"); // "missing", "folder", "file" or "data folder"
    QTest::addColumn<bool>("homeExists");
    QTest::addColumn<QString>("proposed"); // relative to the temporary folder
    QTest::newRow("Documents") << "folder" << true << "/Documents/timer.dat";
    QTest::newRow("no Documents") << "missing" << true << "/home/timer.dat";
    QTest::newRow("Documents is a file") << "file" << true << "/home/timer.dat";
    QTest::newRow("Documents is the data folder") << "data folder" << true << "/home/timer.dat";
    // With no folder to be found, the last one in the list is still proposed, so the caller gets a
    // path and not an empty string.
    QTest::newRow("neither is there") << "missing" << false << "/home/timer.dat";
}

void TestBackup::defaultFolder()
{
    QFETCH(QString, documents);
    QFETCH(bool, homeExists);
    QFETCH(QString, proposed);
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    const QString base = home.base();
    // For "missing" none of the branches below applies: the path is passed on, but nothing exists
    // there.
    QString documentsFolder = base + QStringLiteral("/Documents");
    if (documents == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(documentsFolder));
    else if (documents == QLatin1String("file"))
        QVERIFY(QFile(documentsFolder).open(QIODevice::WriteOnly));
    else if (documents == QLatin1String("data folder"))
        documentsFolder = home.dataFolder();
    if (homeExists)
        QVERIFY(QDir().mkpath(base + QStringLiteral("/home")));
    QCOMPARE(defaultBackupFile(QString(), {documentsFolder, base + QStringLiteral("/home")}, home.dataFolder()),
             base + proposed);
}

void TestBackup::restorableName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("timer.dat") << "/media/usb/timer.dat" << true;
    // A backslash is an ordinary character in a Unix file name, so splitting at "/" alone would
    // take this whole string as the name.
    QTest::newRow("Windows path") << "C:\\backup\\timer.dat" << true;
    QTest::newRow("case counts") << "/media/usb/Timer.dat" << false;
    QTest::newRow("other name") << "/media/usb/backup.dat" << false;
    QTest::newRow("no extension") << "/media/usb/mybackup" << false;
    // Qt's file dialogs return an empty path when cancelled.
    QTest::newRow("cancelled") << "" << false;
}

void TestBackup::restorableName()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(isNamedTimerDat(path), accepted);
}

void TestBackup::onlyOurDatabasesAreRestorable()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    QVERIFY(isVerdaloDatabase(home.dataFolder() + QStringLiteral("timer.dat")));

    // 100 times 15 bytes makes 1500, more than the 100-byte header of an SQLite file, so this is
    // refused for its content and not for being short.
    QVERIFY(home.writeFile(QStringLiteral("notes.dat"), QByteArray("just some text\n").repeated(100)));
    QVERIFY(!isVerdaloDatabase(home.dataFolder() + QStringLiteral("notes.dat")));
    QVERIFY(!isVerdaloDatabase(home.dataFolder() + QStringLiteral("missing.dat")));
    QVERIFY(!QFile::exists(home.dataFolder() + QStringLiteral("missing.dat"))); // looking creates nothing

    TempDataHome other;
    // A real SQLite database with a refs table, but without jobs and system: one familiar table is
    // not enough.
    QVERIFY(other.writeDatabase(QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT);")));
    QVERIFY(!isVerdaloDatabase(other.dataFolder() + QStringLiteral("timer.dat")));

    // The database itself is never a backup of itself; a copy of it elsewhere is.
    const QString database = home.dataFolder() + QStringLiteral("timer.dat");
    // Each candidate here is a temporary that is destroyed at the end of its statement, so the
    // listing at the end sees the folder after their clean-up.
    QVERIFY(!RestoreCandidate(database, database).isRestorable());
    QVERIFY(QFile::copy(database, home.base() + QStringLiteral("/timer.dat")));
    QVERIFY(RestoreCandidate(home.base() + QStringLiteral("/timer.dat"), database).isRestorable());
    QVERIFY(!RestoreCandidate(home.dataFolder() + QStringLiteral("notes.dat"), database).isRestorable());
    // A candidate's copy goes with it.
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files), (QStringList{"notes.dat", "timer.dat"}));
}

namespace {
// Our jobs table with something of its own after its columns.
QString jobsWith(const QString& more)
{
    // The added text goes in before the closing bracket, so it has to start with a comma: ",
    // UNIQUE (refid)" adds a constraint, while an empty text gives the plain table. Dropping jobs
    // first also leaves the new table without rows.
    return QStringLiteral("DROP TABLE jobs; CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked "
                          "INT,desc VARCHAR(255)") +
           more + QStringLiteral(");");
}
} // namespace

// Each refused file would be accepted by looking at its column names alone, and would make every later Save
// fail, be lost or grow the file, or hold what no field of ours could have stored.
void TestBackup::onlyOurSchemaIsRestorable_data()
{
    QTest::addColumn<QString>("sql"); // run on a database as start-up makes it
    QTest::addColumn<bool>("accepted");
    QTest::newRow("as start-up makes it") << "INSERT INTO refs VALUES ('Acme', 45);" << true;
    QTest::newRow("an older refs without rates, which start-up upgrades")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255)); INSERT INTO refs VALUES ('Acme');" << true;
    QTest::newRow("an older refs as start-up upgraded it")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255)); ALTER TABLE refs ADD COLUMN rate INT;" << true;
    // hex() writes two characters a byte, so 500000 bytes make exactly 1000000 characters, which
    // is still accepted. The rows below that append 'x' reach 1000001 and are refused.
    QTest::newRow("notes of a million characters")
        << "INSERT INTO jobs VALUES (1, '20240101', 60, 0, hex(zeroblob(500000)));" << true;

    // -9223372036854775807 - 1 is the smallest 64-bit integer and has no positive counterpart, so
    // SQLite's abs() fails with an integer overflow. The "duration * 0" ties the expression to the
    // row, so the error comes when a job is inserted and not when the table is made.
    QTest::newRow("a hidden generated column that overflows")
        << jobsWith(", more INT GENERATED ALWAYS AS (abs(-9223372036854775807 - 1 + duration * 0)) STORED") << false;
    // STORED writes the value to the file, so each saved job would add 200000000 bytes. The table
    // is empty here, which keeps the test's own file small.
    QTest::newRow("a stored column of 200 MB a row")
        << jobsWith(", big BLOB GENERATED ALWAYS AS (zeroblob(200000000)) STORED") << false;
    // This expression is harmless and takes no room in the file, so the refusal is for having a
    // generated column, not for what it computes.
    QTest::newRow("a virtual generated column")
        << jobsWith(", more INT GENERATED ALWAYS AS (duration * 2) VIRTUAL") << false;
    // An indexed expression is worked out on every insert, so this fails a save just as the
    // generated column above does.
    QTest::newRow("an expression index that overflows")
        << "CREATE INDEX overflow ON jobs (abs(-9223372036854775807 - 1 + duration * 0));" << false;
    // A second job with the same refid could not be inserted.
    QTest::newRow("a unique index on jobs(refid)") << "CREATE UNIQUE INDEX one ON jobs (refid);" << false;
    // Blocks no insert and is refused all the same: an index need not be unique to count against
    // the file.
    QTest::newRow("an ordinary index") << "CREATE INDEX byref ON jobs (refid);" << false;
    // SQLite makes the index for this constraint itself and stores no SQL text for it, unlike the
    // two indexes above.
    QTest::newRow("a unique column") << jobsWith(", UNIQUE (refid)") << false;
    QTest::newRow("a check no job passes") << jobsWith(", CHECK (duration < 0)") << false;
    // The replacement depends on how jobsWith spells the column. If that wording changes, nothing
    // is replaced, the plain table is accepted and this row fails.
    QTest::newRow("a column that may not be empty")
        << jobsWith("").replace("desc VARCHAR(255)", "desc VARCHAR(255) NOT NULL") << false;
    // INTEGER PRIMARY KEY makes name another word for the row id, which holds integers only, so
    // inserting 'Acme' would be a type mismatch.
    QTest::newRow("a name that is the row id")
        << "DROP TABLE refs; CREATE TABLE refs (name INTEGER PRIMARY KEY, rate INT);" << false;
    // Start-up looks for the rate column as it writes it, so it would try to add it again and fail at every start.
    QTest::newRow("a rate spelt otherwise")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255), rate int);" << false;
    // A TEXT column turns the number 45 into the text '45' when it is stored.
    QTest::newRow("a rate of another type")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255), rate TEXT);" << false;
    QTest::newRow("a table without row ids")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255) PRIMARY KEY, rate INT) WITHOUT ROWID;" << false;
    // STRICT tables reject values that do not fit the column type, where ordinary ones store them.
    // They do not allow VARCHAR(255) either, hence TEXT here.
    QTest::newRow("a strict table")
        << "DROP TABLE jobs; CREATE TABLE jobs (refid INT, datetime TEXT, duration INT, checked INT, desc TEXT) STRICT;"
        << false;
    // "rate INT" stands in the stored definition though refs has no such column, so searching that
    // text would find a rate that is not there.
    QTest::newRow("a comment in a definition")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255) /* rate INT */);" << false;
    QTest::newRow("notes longer than a million characters")
        << "INSERT INTO jobs VALUES (1, '20240101', 60, 0, hex(zeroblob(500000)) || 'x');" << false;
    QTest::newRow("a name longer than a million characters")
        << "INSERT INTO refs VALUES (hex(zeroblob(500000)) || 'x', 45);" << false;
    // Blobs are measured in bytes, and this is one over the million. The UPDATE relies on the row
    // that currentSchemaSql puts into system.
    QTest::newRow("a blob over a million bytes") << "UPDATE system SET pref = zeroblob(1000001);" << false;
}

void TestBackup::onlyOurSchemaIsRestorable()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    TempDataHome home;
    // The row's SQL runs after the schema, so it can drop or alter tables that already exist.
    QVERIFY(home.writeDatabase(currentSchemaSql() + sql));
    QCOMPARE(isVerdaloDatabase(home.dataFolder() + QStringLiteral("timer.dat")), accepted);
}

void TestBackup::copyWholeKeepsTheOldCopyOnFailure()
{
    TempDataHome home;
    QVERIFY(home.writeFile(QStringLiteral("timer.dat"), "new data"));
    QVERIFY(home.writeFile(QStringLiteral("backup.dat"), "old backup"));
    // A successful copy over an existing file comes first, so that both failures below start from
    // the known content "new data".
    QVERIFY(
        copyWhole(home.dataFolder() + QStringLiteral("timer.dat"), home.dataFolder() + QStringLiteral("backup.dat")));
    QCOMPARE(home.readFile(QStringLiteral("backup.dat")), QByteArray("new data"));

    // With the source missing, the target must not have been emptied or removed beforehand.
    QVERIFY(
        !copyWhole(home.dataFolder() + QStringLiteral("gone.dat"), home.dataFolder() + QStringLiteral("backup.dat")));
    QCOMPARE(home.readFile(QStringLiteral("backup.dat")), QByteArray("new data"));
    // copyWhole does not create missing folders; it reports failure.
    QVERIFY(
        !copyWhole(home.dataFolder() + QStringLiteral("timer.dat"), home.base() + QStringLiteral("/no/such/x.dat")));
    // The whole listing is compared, so a partial file left beside the backup counts as well.
    // entryList sorts by name and leaves out hidden files.
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files).join(u','), QStringLiteral("backup.dat,timer.dat"));
}

void TestBackup::installReplacesTheDatabase()
{
    TempDataHome home;
    // Plain text, not a database: what timer.dat holds now does not keep a good backup from being
    // installed.
    QVERIFY(home.writeFile(QStringLiteral("timer.dat"), "current"));
    const QString database = home.dataFolder() + QStringLiteral("timer.dat");
    TempDataHome other;
    // 80 and 30 come back below as rate and rnding, which shows that system was replaced along
    // with refs.
    QVERIFY(other.writeDatabase(currentSchemaSql(80, 30) + "INSERT INTO refs VALUES ('Zed', 9);"));
    const QString backup = other.dataFolder() + QStringLiteral("timer.dat");

    QCOMPARE(RestoreCandidate(database, database).install().outcome, RestoreOutcome::Refused); // the database
    QCOMPARE(RestoreCandidate(home.base() + QStringLiteral("/usb/none.dat"), database).install().outcome,
             RestoreOutcome::Refused);
    // After a refusal the current file must still have its old bytes.
    QCOMPARE(home.readFile(QStringLiteral("timer.dat")), QByteArray("current"));
    {
        // The block ends the candidate's life before the folder is listed, so that its own copy is
        // gone by then.
        RestoreCandidate candidate(backup, database);
        QCOMPARE(candidate.install().outcome, RestoreOutcome::Restored);
        QCOMPARE(candidate.install().outcome, RestoreOutcome::Refused); // once
    }
    QCOMPARE(home.rows(QStringLiteral("SELECT * FROM refs;")), QStringList{"Zed|9"});
    QCOMPARE(home.rows(QStringLiteral("SELECT rate, rnding FROM system;")), QStringList{"80|30"});
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files), QStringList{"timer.dat"});
}

void TestBackup::installWaitsForTheDatabaseLock_data()
{
    QTest::addColumn<QString>("sql"); // run by another connection, which stays open
    // An exclusive transaction holds the lock without changing a row, so the file's bytes stay as
    // they were.
    QTest::newRow("a write in progress") << "BEGIN EXCLUSIVE;";
    // The file put in place would find the other connection's -wal beside it.
    QTest::newRow("open in WAL mode") << "PRAGMA journal_mode=WAL; INSERT INTO refs VALUES ('Wal', 1);";
}

// The same restore is tried twice: first while another connection holds the database, when it must
// fail and leave nothing behind, then after that connection has closed, when it must succeed.
void TestBackup::installWaitsForTheDatabaseLock()
{
    QFETCH(QString, sql);
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql() + "INSERT INTO refs VALUES ('Acme', 45);"));
    const QString database = home.dataFolder() + QStringLiteral("timer.dat");
    // Where install puts the database it replaces. This file may exist only after a restore that
    // succeeded.
    const QString kept = home.dataFolder() + beforeRestoreName;
    TempDataHome other;
    QVERIFY(other.writeDatabase(currentSchemaSql(80, 30) + "INSERT INTO refs VALUES ('Zed', 9);"));
    const QString backup = other.dataFolder() + QStringLiteral("timer.dat");
    // Read before the writer opens the file, for the same reason that the later read waits for
    // writer.reset().
    const QByteArray before = home.readFile(QStringLiteral("timer.dat"));
    // Held by pointer so that the connection can be closed halfway through the test.
    auto writer = std::make_unique<Database>();
    QVERIFY(writer->open(database));
    QVERIFY(writer->executeScript(sql));
    {
        RestoreCandidate candidate(backup, database, 100);
        // The backup lies in another folder and nobody has locked it, so the candidate is good and
        // the failure below belongs to install.
        QVERIFY(candidate.isRestorable());
        const RestoreResult result = candidate.install(kept);
        QCOMPARE(result.outcome, RestoreOutcome::Unreachable);
        // Unreachable alone does not say why; the cause has to be the lock.
        QVERIFY(isLockError(result.cause));
    }
    // Checked once the candidate is gone: neither the kept copy nor the half-installed file may
    // remain.
    QVERIFY(!QFile::exists(kept));
    QVERIFY(!QFile::exists(database + QStringLiteral(".restoring")));
    writer.reset(); // before timer.dat is read here: closing a file of it would drop the writer's lock
    const QByteArray after = home.readFile(QStringLiteral("timer.dat"));
    // Bytes are compared for this row only. In the other one the writer itself changes timer.dat,
    // by switching the journal mode and adding a reference.
    if (sql.startsWith(QStringLiteral("BEGIN")))
        QCOMPARE(after, before);
    // Holds for both rows: nothing of the backup has reached the database.
    QCOMPARE(home.rows(QStringLiteral("SELECT name FROM refs WHERE name='Zed';")), QStringList());

    RestoreCandidate candidate(backup, database, 100);
    QCOMPARE(candidate.install(kept).outcome, RestoreOutcome::Restored);
    // Acme, and Wal in the second row, must be gone: the backup replaces the rows and is not
    // merged with them.
    QCOMPARE(home.rows(QStringLiteral("SELECT * FROM refs;")), QStringList{"Zed|9"});
    // The kept database is the one extra file, so no -wal or -shm of the old connection is left
    // beside the new timer.dat.
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files), (QStringList{"timer.dat", "timer.dat.before-restore"}));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
