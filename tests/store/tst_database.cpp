#include "store/database.h"

#include "smalldisk.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace store;

namespace {
// What stands in the way of the statement a failure test runs.
enum class Condition { LockElsewhere, ReadOnlyFile, DamagedHeader, MissingTable, FullDisk, MissingFile };
} // namespace
Q_DECLARE_METATYPE(Condition)

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openNeverCreatesTheFile();
    void valuesAreBoundNotSpliced();
    void columnText();
    void queriesLiveSideBySide();
    void closedDatabaseFails();
    void transactionRollsBackUnlessCommitted();
    void failureKeepsItsCause_data();
    void failureKeepsItsCause();
};

void TestDatabase::openNeverCreatesTheFile()
{
    if (onSharedBackend())
        QSKIP("about a timer.dat file");
    TempDataHome home;
    Database db;
    QVERIFY(!db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    QVERIFY(!QFile::exists(home.dataFolder() + QStringLiteral("timer.dat")));
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
}

void TestDatabase::valuesAreBoundNotSpliced()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(home.openDatabase(db));

    const QString hostile = QStringLiteral("x'); DROP TABLE refs; --");
    QString expanded;
    const QString returning = db.sqlFor({}, QStringLiteral(" RETURNING id"));
    QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES (?1, ?2)") + returning + u';',
                       {hostile, qint64(40)}, &expanded));
    QCOMPARE(expanded, QStringLiteral("INSERT INTO refs (name, rate) VALUES ('x''); DROP TABLE refs; --', 40)") +
                           returning + u';');
    QCOMPARE(db.lastInsertRowId(), qint64(1));
    Query stored(db, QStringLiteral("SELECT name, rate FROM refs;"));
    QVERIFY(stored.next());
    QCOMPARE(stored.text(0), hostile);
    QVERIFY(stored.isInteger(1));
    QCOMPARE(stored.value(1), QVariant(qlonglong(40)));
    QVERIFY(!stored.next());
}

void TestDatabase::columnText()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("INSERT INTO refs (name, rate) VALUES (NULL, 7);")));
    Database db;
    QVERIFY(home.openDatabase(db));
    Query rows(db, QStringLiteral("SELECT name, rate FROM refs;"));
    QVERIFY(rows.isValid());
    QCOMPARE(rows.text(0), QString()); // before the first row
    QVERIFY(rows.next());
    QCOMPARE(rows.text(0), QString());
    QCOMPARE(rows.text(1), QStringLiteral("7"));
    QCOMPARE(rows.text(5), QString());
    QVERIFY(!rows.next());
    QCOMPARE(rows.text(1), QString());
}

void TestDatabase::queriesLiveSideBySide()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("INSERT INTO refs (name, rate) VALUES ('a', 1);"
                                                                   "INSERT INTO refs (name, rate) VALUES ('b', 2);")));
    Database db;
    QVERIFY(home.openDatabase(db));
    Query names(db, QStringLiteral("SELECT name FROM refs ORDER BY name;"));
    QVERIFY(names.next());
    QVERIFY(db.execute(QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                      "VALUES (1, '20240101', 5, 0, '');")));
    QCOMPARE(names.text(0), QStringLiteral("a"));
    {
        // A second query while the first is half read: each keeps its own place.
        Query count(db, QStringLiteral("SELECT count(*) FROM jobs;"));
        QVERIFY(count.next());
        QCOMPARE(count.text(0), QStringLiteral("1"));
    }
    QVERIFY(names.next());
    QCOMPARE(names.text(0), QStringLiteral("b"));
    QVERIFY(!names.next());
    QVERIFY(!names.next()); // a finished query is not started again
    QVERIFY(!names.failed());

    Query nowhere(db, QStringLiteral("SELECT * FROM nowhere;"));
    QVERIFY(!nowhere.isValid());
    QVERIFY(!nowhere.next());
    QCOMPARE(nowhere.columnCount(), 0);
}

void TestDatabase::closedDatabaseFails()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(home.openDatabase(db));
    {
        // A query alive at the close still finishes its work, and goes without harm afterwards.
        Query system(db, QStringLiteral("SELECT rate FROM system;"));
        db.close();
        QVERIFY(system.next());
        QCOMPARE(system.text(0), QStringLiteral("60"));
    }
    QVERIFY(!db.isOpen());
    QVERIFY(!db.execute(QStringLiteral("DELETE FROM system;")));
    QVERIFY(!Query(db, QStringLiteral("SELECT * FROM system;")).isValid());
    QCOMPARE(home.rows(QStringLiteral("SELECT rate FROM system;")), QStringList{QStringLiteral("60")});
}

void TestDatabase::transactionRollsBackUnlessCommitted()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(home.openDatabase(db));
    {
        Transaction t(db);
        QVERIFY(t.isActive());
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('lost', 1);")));
    }
    {
        Transaction t(db);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('kept', 2);")));
        QVERIFY(t.commit());
    }
    QCOMPARE(home.rows(QStringLiteral("SELECT name FROM refs;")), QStringList{QStringLiteral("kept")});

    // Inside another, a transaction undoes only its own statements.
    {
        Transaction outer(db);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('outer', 3);")));
        {
            Transaction inner(db);
            QVERIFY(inner.isActive());
            QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('inner', 4);")));
        }
        {
            Transaction inner(db);
            QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('inner kept', 5);")));
            QVERIFY(inner.commit());
        }
        QVERIFY(outer.commit());
    }
    QCOMPARE(home.rows(db.sqlFor(QStringLiteral("SELECT name FROM refs ORDER BY rowid;"),
                                 QStringLiteral("SELECT name FROM refs ORDER BY id;"))),
             (QStringList{"kept", "outer", "inner kept"}));

    db.setLockWaitMs(50);
    Database elsewhere;
    QVERIFY(home.openDatabase(elsewhere));
    if (db.isShared()) {
        // The server locks what a statement touches: the statement that meets the lock fails once its wait is
        // over, as a lock, and the transaction is rolled back.
        QVERIFY(elsewhere.execute(QStringLiteral("BEGIN;")));
        QVERIFY(elsewhere.execute(QStringLiteral("LOCK TABLE refs;")));
        Transaction blocked(db);
        QVERIFY(blocked.isActive());
        QVERIFY(!db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('blocked', 6);")));
        QVERIFY(isLockError(db.lastError()));
        QCOMPARE(db.lastError().sqlState, QStringLiteral("55P03"));
        QVERIFY(!blocked.commit());
        return;
    }
    // A write lock held elsewhere: the transaction cannot begin, and says so once its wait is over.
    QVERIFY(elsewhere.execute(QStringLiteral("BEGIN IMMEDIATE;")));
    Transaction blocked(db);
    QVERIFY(!blocked.isActive());
    QVERIFY(!blocked.commit());
}

void TestDatabase::failureKeepsItsCause_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // SQLite's
    QTest::addColumn<QString>("cause");   // the user's words
    QTest::newRow("a lock held by a second connection") << Condition::LockElsewhere << 5 << "database is locked"
                                                        << "Another program holds a lock on timer.dat.";
    QTest::newRow("a read-only file") << Condition::ReadOnlyFile << 8 << "attempt to write a readonly database"
                                      << "timer.dat or its folder is read-only.";
    QTest::newRow("a damaged file header") << Condition::DamagedHeader << 26 << "file is not a database"
                                           << "timer.dat is damaged.";
    QTest::newRow("a missing table") << Condition::MissingTable << 1 << "no such table: nowhere"
                                     << "no such table: nowhere";
    QTest::newRow("a full disk") << Condition::FullDisk << 13 << "database or disk is full"
                                 << "The disk is full.";
    // Nothing refuses a write here: SQLite's own words are the cause.
    QTest::newRow("a missing file") << Condition::MissingFile << 14 << "unable to open database file"
                                    << "unable to open database file";
}

// The failure of an open, a prepare or a step is kept with SQLite's code and message, survives the
// statements that succeed after it, and is named in the user's words and in the trace.
void TestDatabase::failureKeepsItsCause()
{
    if (onSharedBackend())
        QSKIP("about a timer.dat file");
    QFETCH(Condition, condition);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, cause);
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    QString file = home.dataFolder() + QStringLiteral("timer.dat");
    std::unique_ptr<SmallDisk> disk;
    if (condition == Condition::ReadOnlyFile || condition == Condition::FullDisk) {
        disk = std::make_unique<SmallDisk>(256);
        if (!disk->mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString moved = disk->path() + QStringLiteral("/timer.dat");
        QVERIFY(QFile::copy(file, moved));
        file = moved;
        if (condition == Condition::ReadOnlyFile)
            QVERIFY(disk->makeReadOnly());
        else
            disk->fill();
    }
    if (condition == Condition::DamagedHeader) {
        QFile header(file);
        QVERIFY(header.open(QIODevice::ReadWrite));
        QVERIFY(header.write("Not SQLite at all") == 17);
    }
    if (condition == Condition::MissingFile)
        QVERIFY(QFile::remove(file));

    Database db;
    Database elsewhere;
    bool ran = db.open(file);
    QCOMPARE(ran, condition != Condition::MissingFile);
    switch (condition) {
    case Condition::LockElsewhere: {
        db.setLockWaitMs(50);
        QVERIFY(Query(db, QStringLiteral("SELECT count(*) FROM refs;")).next()); // the schema is read
        QVERIFY(elsewhere.open(file));
        QVERIFY(elsewhere.execute(QStringLiteral("BEGIN EXCLUSIVE;")));
        Query rows(db, QStringLiteral("SELECT name FROM refs;"));
        QVERIFY(rows.isValid());
        ran = rows.next() || !rows.failed();
        break;
    }
    case Condition::ReadOnlyFile:
        ran = db.execute(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"));
        break;
    case Condition::DamagedHeader:
        ran = Query(db, QStringLiteral("SELECT name FROM refs;")).isValid();
        break;
    case Condition::MissingTable:
        ran = Query(db, QStringLiteral("SELECT * FROM nowhere;")).isValid();
        break;
    case Condition::FullDisk:
        ran = db.execute(QStringLiteral("INSERT INTO jobs VALUES (1, '20240101', 1, 0, ?);"),
                         {QString(300 * 1024, u'x')});
        break;
    case Condition::MissingFile:
        break;
    }
    QVERIFY(!ran);
    if (db.isOpen())
        QVERIFY(Query(db, QStringLiteral("SELECT 1;")).next());

    QCOMPARE(db.lastError().code, code);
    QCOMPARE(db.lastError().message, message);
    QCOMPARE(db.lastError().fileName, QStringLiteral("timer.dat"));
    QCOMPARE(causeText(db.lastError()), cause);
    TraceCapture capture;
    db.traceLastError();
    QCOMPARE(capture.lines, QStringList{QStringLiteral("SQLite error %1 (%2)").arg(code).arg(message)});
    db.close();
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
