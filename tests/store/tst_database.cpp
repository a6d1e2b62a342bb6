#include "store/database.h"

#include "tempdatahome.h"

#include <QFile>
#include <QTest>

using namespace store;

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openNeverCreatesTheFile();
    void valuesAreBoundNotSpliced();
    void columnText();
    void queriesLiveSideBySide();
    void closedDatabaseFails();
    void transactionRollsBackUnlessCommitted();
};

void TestDatabase::openNeverCreatesTheFile()
{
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
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));

    const QString hostile = QStringLiteral("x'); DROP TABLE refs; --");
    QString expanded;
    QVERIFY(db.execute(QStringLiteral("INSERT INTO refs VALUES (?1, ?2);"), {hostile, qint64(40)}, &expanded));
    QCOMPARE(expanded, QStringLiteral("INSERT INTO refs VALUES ('x''); DROP TABLE refs; --', 40);"));
    QCOMPARE(db.lastInsertRowId(), qint64(1));
    QCOMPARE(home.rows(QStringLiteral("SELECT name, rate, typeof(rate) FROM refs;")),
             QStringList{hostile + QStringLiteral("|40|integer")});
}

void TestDatabase::columnText()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("INSERT INTO refs VALUES (NULL, 7);")));
    Database db;
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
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
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("INSERT INTO refs VALUES ('a', 1);"
                                                                   "INSERT INTO refs VALUES ('b', 2);")));
    Database db;
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    Query names(db, QStringLiteral("SELECT name FROM refs ORDER BY name;"));
    QVERIFY(names.next());
    QVERIFY(db.execute(QStringLiteral("INSERT INTO jobs VALUES (1, '20240101', 5, 0, '');")));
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
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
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
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    {
        Transaction t(db);
        QVERIFY(t.isActive());
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs VALUES ('lost', 1);")));
    }
    {
        Transaction t(db);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs VALUES ('kept', 2);")));
        QVERIFY(t.commit());
    }
    QCOMPARE(home.rows(QStringLiteral("SELECT name FROM refs;")), QStringList{QStringLiteral("kept")});

    // Inside another, a transaction undoes only its own statements.
    {
        Transaction outer(db);
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs VALUES ('outer', 3);")));
        {
            Transaction inner(db);
            QVERIFY(inner.isActive());
            QVERIFY(db.execute(QStringLiteral("INSERT INTO refs VALUES ('inner', 4);")));
        }
        {
            Transaction inner(db);
            QVERIFY(db.execute(QStringLiteral("INSERT INTO refs VALUES ('inner kept', 5);")));
            QVERIFY(inner.commit());
        }
        QVERIFY(outer.commit());
    }
    QCOMPARE(home.rows(QStringLiteral("SELECT name FROM refs ORDER BY rowid;")),
             (QStringList{"kept", "outer", "inner kept"}));

    // A write lock held elsewhere: the transaction cannot begin, and says so once its wait is over.
    db.setLockWaitMs(50);
    Database elsewhere;
    QVERIFY(elsewhere.open(home.dataFolder() + QStringLiteral("timer.dat")));
    QVERIFY(elsewhere.execute(QStringLiteral("BEGIN IMMEDIATE;")));
    Transaction blocked(db);
    QVERIFY(!blocked.isActive());
    QVERIFY(!blocked.commit());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
