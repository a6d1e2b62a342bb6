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
    void oneQueryAtATime();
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
    QVERIFY(db.query(QStringLiteral("SELECT name, rate FROM refs;")));
    QCOMPARE(db.columnText(0), QString()); // before the first row
    QVERIFY(db.next());
    QCOMPARE(db.columnText(0), QString());
    QCOMPARE(db.columnText(1), QStringLiteral("7"));
    QCOMPARE(db.columnText(5), QString());
    QVERIFY(!db.next());
    QCOMPARE(db.columnText(1), QString());
}

void TestDatabase::oneQueryAtATime()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("INSERT INTO refs VALUES ('a', 1);"
                                                                   "INSERT INTO refs VALUES ('b', 2);")));
    Database db;
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    QVERIFY(db.query(QStringLiteral("SELECT name FROM refs ORDER BY name;")));
    QVERIFY(db.next());
    QVERIFY(db.execute(QStringLiteral("INSERT INTO jobs VALUES (1, '20240101', 5, 0, '');")));
    QCOMPARE(db.columnText(0), QStringLiteral("a"));
    QVERIFY(db.next());
    QVERIFY(!db.next());
    QVERIFY(!db.next()); // a finished query is not started again

    QVERIFY(!db.query(QStringLiteral("SELECT * FROM nowhere;")));
    QVERIFY(!db.next());
    QVERIFY(db.query(QStringLiteral("SELECT name FROM refs ORDER BY name;")));
    QVERIFY(db.next());
    QVERIFY(db.query(QStringLiteral("SELECT count(*) FROM jobs;")));
    QVERIFY(db.next());
    QCOMPARE(db.columnText(0), QStringLiteral("1"));
    db.finish();
    QVERIFY(!db.next());
}

void TestDatabase::closedDatabaseFails()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    QVERIFY(db.query(QStringLiteral("SELECT * FROM system;")));
    db.close();
    QVERIFY(!db.isOpen());
    QVERIFY(!db.next());
    QVERIFY(!db.execute(QStringLiteral("DELETE FROM system;")));
    QVERIFY(!db.query(QStringLiteral("SELECT * FROM system;")));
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
