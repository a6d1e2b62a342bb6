#include "store/changewatch.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"

#include "tempdatahome.h"
#include "testserver.h"

#include <QSignalSpy>
#include <QTest>

using namespace store;

Q_DECLARE_METATYPE(QSet<QString>)

namespace {

using Tables = QSet<QString>;

// Two connections to one fresh shared database with the program's tables: ours, watched, and a colleague's.
struct TwoConnections {
    TempDataHome home;
    Database ours;
    Database colleague;
    Settings settings;

    bool open()
    {
        const QString uri = home.sharedDatabase();
        return startUp(home.base(), QStringLiteral("dd/MM/yy"), ours, settings, uri).outcome == StartupOutcome::Ready &&
               colleague.openShared(uri);
    }
};

bool run(Database& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        if (!db.execute(sql))
            return false;
    return true;
}

} // namespace

class TestChangeWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void othersChangesAreTold_data();
    void othersChangesAreTold();
    void burstIsToldOnce();
    void notificationReadWithOwnStatementIsTold();
    void reconnectionListensAgain();
    void closedDatabaseIsNotWatched();
    void fileIsNotWatched();
};

void TestChangeWatch::initTestCase()
{
    qRegisterMetaType<Tables>();
    QVERIFY(TestServer::instance().isRunning());
}

void TestChangeWatch::othersChangesAreTold_data()
{
    QTest::addColumn<QStringList>("ownStatements");
    QTest::addColumn<QStringList>("colleagueStatements");
    QTest::addColumn<Tables>("told");
    const QString job = QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                       "VALUES (1, '01/02/03 10:00', 60, 0, 'x');");
    QTest::newRow("a reference added") << QStringList{} << QStringList{"INSERT INTO refs (name, rate) VALUES ('a', 1);"}
                                       << Tables{"refs"};
    QTest::newRow("a job saved") << QStringList{} << QStringList{job} << Tables{"jobs"};
    QTest::newRow("the rate changed") << QStringList{} << QStringList{"UPDATE system SET rate = 75;"}
                                      << Tables{"system"};
    // Our own change is no news: only the colleague's shows.
    QTest::newRow("ours, then theirs") << QStringList{"INSERT INTO refs (name, rate) VALUES ('mine', 1);", job}
                                       << QStringList{"UPDATE system SET rnding = 15;"} << Tables{"system"};
    QTest::newRow("both in one transaction")
        << QStringList{} << QStringList{"BEGIN;", "INSERT INTO refs (name, rate) VALUES ('b', 2);", job, "COMMIT;"}
        << Tables{"refs", "jobs"};
}

void TestChangeWatch::othersChangesAreTold()
{
    QFETCH(QStringList, ownStatements);
    QFETCH(QStringList, colleagueStatements);
    QFETCH(Tables, told);
    TwoConnections c;
    QVERIFY(c.open());
    ChangeWatch watch(c.ours, 50);
    QVERIFY(watch.isWatching());
    QSignalSpy changed(&watch, &ChangeWatch::changed);
    QVERIFY(run(c.ours, ownStatements));
    QCoreApplication::processEvents();
    QVERIFY(run(c.colleague, colleagueStatements));
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Tables>(), told);
}

// A colleague's thousand statements, one after another, come as one change once the event loop looks.
void TestChangeWatch::burstIsToldOnce()
{
    TwoConnections c;
    QVERIFY(c.open());
    ChangeWatch watch(c.ours, 300);
    QSignalSpy changed(&watch, &ChangeWatch::changed);
    QVERIFY(c.colleague.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('r', 1);")));
    for (int i = 0; i < 1000; ++i)
        QVERIFY(c.colleague.execute(QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                                   "VALUES (1, '01/02/03 10:00', ?, 0, '');"),
                                    {i}));
    QVERIFY(c.colleague.execute(QStringLiteral("DELETE FROM jobs;")));
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Tables>(), (Tables{"refs", "jobs"}));
}

// A notification that arrives while our own statement runs is read with its results, so the socket never
// shows it: it is told all the same.
void TestChangeWatch::notificationReadWithOwnStatementIsTold()
{
    TwoConnections c;
    QVERIFY(c.open());
    ChangeWatch watch(c.ours, 50);
    QSignalSpy changed(&watch, &ChangeWatch::changed);
    QVERIFY(c.colleague.execute(QStringLiteral("UPDATE system SET rate = 80;")));
    // Our own statements run, the socket never looked at, until one of them has read the notification.
    for (int i = 0; i < 500 && changed.isEmpty(); ++i) {
        QVERIFY(c.ours.execute(QStringLiteral("SELECT pg_sleep(0.01);")));
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Tables>(), Tables{"system"});
}

// The server went away and came back: the next action makes the connection again, which listens again and
// tells everything as changed (what happened meanwhile was not told).
void TestChangeWatch::reconnectionListensAgain()
{
    TwoConnections c;
    QVERIFY(c.open());
    ChangeWatch watch(c.ours, 50);
    QSignalSpy changed(&watch, &ChangeWatch::changed);
    QVERIFY(TestServer::instance().stop());
    QTRY_VERIFY_WITH_TIMEOUT(!watch.isWatching(), 10000);
    QVERIFY(TestServer::instance().start());
    QVERIFY(c.ours.execute(QStringLiteral("SELECT 1;")));
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.takeFirst().at(0).value<Tables>(), ChangeWatch::allTables());
    QVERIFY(watch.isWatching());

    // The colleague's connection meets the restart with its first statement, and is made again by the next.
    QVERIFY(!c.colleague.execute(QStringLiteral("SELECT 1;")));
    QVERIFY(c.colleague.execute(QStringLiteral("DELETE FROM jobs;")));
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.takeFirst().at(0).value<Tables>(), Tables{"jobs"});
}

// The exit closes the database while the event loop still runs: its socket is no longer watched.
void TestChangeWatch::closedDatabaseIsNotWatched()
{
    TwoConnections c;
    QVERIFY(c.open());
    ChangeWatch watch(c.ours, 50);
    QSignalSpy changed(&watch, &ChangeWatch::changed);
    c.ours.close();
    QVERIFY(!watch.isWatching());
    QVERIFY(c.colleague.execute(QStringLiteral("DELETE FROM jobs;")));
    QCoreApplication::processEvents();
    QVERIFY(changed.isEmpty());
}

void TestChangeWatch::fileIsNotWatched()
{
    qunsetenv("VERDALO_TEST_BACKEND");
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(home.openDatabase(db));
    ChangeWatch watch(db);
    QVERIFY(!watch.isWatching());
    QVERIFY(!db.listen(QString::fromLatin1(changesChannel)));
    qputenv("VERDALO_TEST_BACKEND", "postgresql");
}

QTEST_GUILESS_MAIN(TestChangeWatch)
#include "tst_changewatch.moc"
