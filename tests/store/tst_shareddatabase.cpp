/*
 * Checks how Database behaves on a PostgreSQL server: loading the module, making the tables,
 * losing and regaining the server, value types, traced statements and a connection made in
 * advance. Most cases take a TempDataHome, whose sharedDatabase(), openDatabase() and rows() reach
 * the database under test, while others go to TestServer directly. All of them depend on the one
 * running server, and what a case does to that server or to the environment has to be undone
 * before the next one. The order of the cases matters as well, because a loaded module stays
 * loaded for the rest of the process.
 */
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"

#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace store;

class TestSharedDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test runs the slots in the order declared here. This one comes before the cases that open
    // a shared database, since after a successful load it can only skip.
    void missingModuleIsAnError();
    void firstStartsAtOnceMakeTheTablesOnce();
    void newerSchemaIsRefused();
    void serverAwayAtOpen();
    void serverRestartedBetweenActions();
    void valuesKeepTheirTypes_data();
    void valuesKeepTheirTypes();
    void traceShowsTheStatementAsRun();
    void connectionMadeAsideIsTaken();
};

void TestSharedDatabase::initTestCase()
{
    QVERIFY(TestServer::instance().isRunning());
}

void TestSharedDatabase::missingModuleIsAnError()
{
    const QByteArray kept = qgetenv("VERDALO_POSTGRES_MODULE");
    qputenv("VERDALO_POSTGRES_MODULE", "/nonexistent/verdalo-postgres.so");
    Database db;
    const bool opened = db.openShared(TestServer::instance().uri());
    // Put back before any check, because QSKIP and QVERIFY leave the function and later cases
    // would keep the false path. An unset variable and an empty one both read as empty, and both
    // end up unset.
    if (kept.isEmpty())
        qunsetenv("VERDALO_POSTGRES_MODULE");
    else
        qputenv("VERDALO_POSTGRES_MODULE", kept);
    // A module loaded before is kept; only a first load can be missed.
    if (opened)
        QSKIP("the module was loaded before");
    QVERIFY(!db.isOpen());
    QVERIFY(causeText(db.lastError()).contains(QStringLiteral("/nonexistent/verdalo-postgres.so")));
    // The failed load must not be remembered: with the path restored, the same object opens.
    QVERIFY(db.openShared(TestServer::instance().uri()));
}

void TestSharedDatabase::firstStartsAtOnceMakeTheTablesOnce()
{
    TempDataHome home;
    const QString shared = home.sharedDatabase();
    QVERIFY(!shared.isEmpty());
    Database first;
    Database second;
    Settings firstSettings;
    Settings secondSettings;
    StartupResult firstResult;
    StartupResult secondResult;
    {
        // Each thread writes only its own database, settings and result. The jthreads join at the
        // end of this block, so the results are complete when they are read below.
        std::jthread a(
            [&] { firstResult = startUp(home.base(), QStringLiteral("dd/MM/yy"), first, firstSettings, shared); });
        std::jthread b(
            [&] { secondResult = startUp(home.base(), QStringLiteral("dd/MM/yy"), second, secondSettings, shared); });
    }
    QCOMPARE(firstResult.outcome, StartupOutcome::Ready);
    QCOMPARE(secondResult.outcome, StartupOutcome::Ready);
    // Exactly one start may report the first run: 0 + 1 or 1 + 0. A sum of 2 would mean that both
    // believed they had made the tables.
    QCOMPARE(int(firstResult.firstRun) + int(secondResult.firstRun), 1);
    // One row in the list also shows that the start that came second did not store the defaults
    // again.
    QCOMPARE(home.rows(QStringLiteral("SELECT rate, rnding, datefmt, username, pref FROM system;")),
             QStringList{QStringLiteral("60|10|dd/mm/yy||")});
    QCOMPARE(home.rows(QStringLiteral("SELECT version FROM verdalo_schema;")), QStringList{QStringLiteral("1")});
    QCOMPARE(firstSettings.defaultRate, 60);
    QCOMPARE(secondSettings.roundingStep, 10);
    QVERIFY(QFileInfo(home.dataFolder()).isDir());

    // The tables are as the program uses them: ids given by the server, a reference's name once.
    QVERIFY(first.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES (?,?) RETURNING id;"),
                          {QStringLiteral("Acme"), 45}));
    // The INSERT asks for its id with RETURNING, and lastInsertRowId() is expected to hand it on.
    QCOMPARE(first.lastInsertRowId(), qint64(1));
    QVERIFY(
        !second.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES (?,?);"), {QStringLiteral("Acme"), 1}));
    // 23505 is PostgreSQL's code for a broken unique constraint; the name was stored through the
    // other connection.
    QCOMPARE(second.lastError().sqlState, QStringLiteral("23505"));
    // Runs on the connection whose statement has just failed, so an error outside a transaction
    // must not block what follows.
    QVERIFY(second.execute(QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                          "VALUES (?,?,?,?,?) RETURNING id;"),
                           {1, QStringLiteral("20240102"), 5000, 0, QString()}));
    QCOMPARE(second.lastInsertRowId(), qint64(1));
    // The INSERT names no author, so the database fills it in itself. The boolean comparison reads
    // as 1.
    QCOMPARE(home.rows(QStringLiteral("SELECT author = current_user FROM jobs;")), QStringList{QStringLiteral("1")});
}

void TestSharedDatabase::newerSchemaIsRefused()
{
    TempDataHome home;
    {
        Database db;
        Settings settings;
        QCOMPARE(startUp(home.base(), QStringLiteral("d"), db, settings, home.sharedDatabase()).outcome,
                 StartupOutcome::Ready);
        // One above the version this program knows is enough to be refused.
        QVERIFY(db.execute(QStringLiteral("UPDATE verdalo_schema SET version=?;"), {sharedSchemaVersion + 1}));
        // 75 differs from the default rate of 60, so a refused start that wrote defaults would be
        // noticed below.
        QVERIFY(db.execute(QStringLiteral("UPDATE system SET rate=?;"), {75}));
    }
    Database db;
    Settings settings;
    const StartupResult again = startUp(home.base(), QStringLiteral("d"), db, settings, home.sharedDatabase());
    QCOMPARE(again.outcome, StartupOutcome::NewerSchema);
    QVERIFY(!again.firstRun);
    QCOMPARE(home.rows(QStringLiteral("SELECT rate FROM system;")), QStringList{QStringLiteral("75")});
    QCOMPARE(home.rows(QStringLiteral("SELECT count(*) FROM refs;")), QStringList{QStringLiteral("0")});
}

// A socket folder with no server: the open fails at once, naming the folder and libpq's reason.
void TestSharedDatabase::serverAwayAtOpen()
{
    QTemporaryDir away(QStringLiteral("/tmp/verdalo-away-XXXXXX"));
    // libpq takes a host that begins with a slash as the folder of a Unix socket, so no name
    // lookup or network is involved.
    const QString uri = QStringLiteral("postgresql:///verdalo?host=%1&user=verdalo").arg(away.path());
    TempDataHome home;
    Database db;
    Settings settings;
    // Has to exist before the start, since the error line is traced while startUp() runs.
    TraceCapture capture;
    const StartupResult result = startUp(home.base(), QStringLiteral("d"), db, settings, uri);
    QCOMPARE(result.outcome, StartupOutcome::DatabaseError);
    // 08006 is the SQLSTATE for a connection failure.
    QCOMPARE(result.error.sqlState, QStringLiteral("08006"));
    QCOMPARE(result.error.host, away.path());
    const QString cause = causeText(result.error);
    QVERIFY2(cause.startsWith(QStringLiteral("The shared database at %1 cannot be reached: ").arg(away.path())),
             qPrintable(cause));
    QVERIFY2(cause.contains(QStringLiteral("No such file or directory")), qPrintable(cause));
    // libpq's own messages can carry line breaks; the cause shown to the user must be a single
    // line.
    QVERIFY(!cause.contains(u'\n'));
    QVERIFY(capture.lines.contains(errorTraceLine(result.error)));
    QVERIFY(errorTraceLine(result.error).startsWith(QStringLiteral("PostgreSQL error 08006 (connection to server")));
    QVERIFY(!db.isOpen());
}

// The server stopped under an open connection: the action that meets it fails with the cause, nothing is sent
// again, and the first action after the server is back works on a new connection.
void TestSharedDatabase::serverRestartedBetweenActions()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(home.openDatabase(db));
    QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('before', 1);")));

    // The first round loses the server outside a transaction, the second inside one; both use the
    // same Database object without reopening it.
    for (const bool inTransaction : {false, true}) {
        // Optional, so that the transaction exists in the second round only and can be ended
        // before the round is over.
        std::optional<Transaction> action;
        if (inTransaction) {
            action.emplace(db);
            QVERIFY(action->isActive());
            // Accepted by the server but not committed, so it vanishes when the server stops.
            QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('lost', 2);")));
        }
        QVERIFY(TestServer::instance().stop());
        // The first statement to meet the stopped server reports the failure. Its row must not
        // turn up later, which the final list checks.
        QVERIFY(!db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('unsent', 3);")));
        const QString cause = causeText(db.lastError());
        QVERIFY2(
            cause.startsWith(
                QStringLiteral("The shared database at %1 cannot be reached: ").arg(TestServer::instance().folder())),
            qPrintable(cause));
        QVERIFY(TestServer::instance().start());
        if (action) {
            // The transaction went with the connection: its later statements are refused, not run alone.
            QVERIFY(!db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('alone', 4);")));
            // A commit on the new connection would have nothing to commit, so it has to report
            // failure rather than success.
            QVERIFY(!action->commit());
            // Ends the transaction here so that the insert below runs outside it.
            action.reset();
        }
        // The bool becomes 0 or 1 in the text, giving "after 0" and "after 1".
        QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES (?, 5);"),
                           {QStringLiteral("after %1").arg(inTransaction)}));
    }
    // The names lost, unsent and alone are all absent: nothing was kept from the broken
    // transaction, repeated after the restart or run outside its transaction.
    QCOMPARE(home.rows(QStringLiteral("SELECT name FROM refs ORDER BY id;")),
             (QStringList{"before", "after 0", "after 1"}));
}

// Each row gives a column type, the value bound to it, the value expected back with its exact
// type, whether it counts as an integer, and its text.
void TestSharedDatabase::valuesKeepTheirTypes_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("read");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("text");
    // This is -(2^53 + 1), which a double cannot hold; a detour through floating point would give
    // -9007199254740992.
    QTest::newRow("an integer") << "bigint" << QVariant(qlonglong(-9007199254740993))
                                << QVariant(qlonglong(-9007199254740993)) << true << "-9007199254740993";
    QTest::newRow("a small integer column") << "integer" << QVariant(7) << QVariant(qlonglong(7)) << true << "7";
    // NULL travels as an invalid QVariant both ways, is no integer and has an empty text.
    QTest::newRow("NULL") << "bigint" << QVariant() << QVariant() << false << "";
    QTest::newRow("a text") << "text" << QVariant(QStringLiteral("it's ? \"é\""))
                            << QVariant(QStringLiteral("it's ? \"é\"")) << false << "it's ? \"é\"";
    // The column decides the type that is read: the number 42 comes back as the text "42".
    QTest::newRow("digits bound to a text column")
        << "text" << QVariant(qlonglong(42)) << QVariant(QStringLiteral("42")) << false << "42";
    // The length of 4 is needed because the data starts with a zero byte, where a plain C string
    // would end.
    QTest::newRow("a blob") << "bytea" << QVariant(QByteArray("\0\x01\xff'", 4))
                            << QVariant(QByteArray("\0\x01\xff'", 4)) << false
                            << QString::fromUtf8(QByteArray("\0\x01\xff'", 4));
    QTest::newRow("a real") << "double precision" << QVariant(1.25) << QVariant(1.25) << false << "1.25";
    // A boolean is read as the integer 1, so its type differs from the one bound.
    QTest::newRow("a boolean") << "boolean" << QVariant(true) << QVariant(qlonglong(1)) << true << "1";
    // A numeric comes back as a double, although it was bound as text.
    QTest::newRow("a numeric") << "numeric" << QVariant(QStringLiteral("2.5")) << QVariant(2.5) << false << "2.5";
}

void TestSharedDatabase::valuesKeepTheirTypes()
{
    QFETCH(QString, columnType);
    QFETCH(QVariant, bound);
    QFETCH(QVariant, read);
    QFETCH(bool, integer);
    QFETCH(QString, text);
    TempDataHome home;
    QVERIFY(home.writeDatabase(QStringLiteral("CREATE TABLE kinds (v %1);").arg(columnType)));
    Database db;
    QVERIFY(home.openDatabase(db));
    QVERIFY2(db.execute(QStringLiteral("INSERT INTO kinds (v) VALUES (?);"), {bound}),
             qPrintable(db.lastError().message));
    // Read on a second connection as another thread would open it.
    Database other;
    QVERIFY(other.openReadOnly(db.address()));
    Query row(other, QStringLiteral("SELECT v FROM kinds;"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0), read);
    // Compared separately because QVariant finds numbers of different types equal: an int 7 would
    // pass for a qlonglong 7.
    QCOMPARE(row.value(0).typeId(), read.typeId());
    QCOMPARE(row.isInteger(0), integer);
    if (columnType != QLatin1String("bytea"))
        QCOMPARE(row.text(0), text);
    if (integer)
        QCOMPARE(row.int64(0), read.toLongLong());
    // Bound back, the value finds its row again.
    Query again(other, QStringLiteral("SELECT count(*) FROM kinds WHERE v IS NOT DISTINCT FROM ?;"), {row.value(0)});
    // IS NOT DISTINCT FROM takes two NULLs as equal, so the NULL case finds its row too; with = it
    // would count 0.
    QVERIFY(again.next());
    QCOMPARE(again.int64(0), qint64(1));
}

void TestSharedDatabase::traceShowsTheStatementAsRun()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    Database db;
    QVERIFY(home.openDatabase(db));
    QString expanded;
    // The numbered placeholders are in reverse order: ?2 puts the second value into name and ?1
    // puts 45 into rate. The expanded text must follow the numbers, not the positions, and double
    // the quote in O'Brien.
    QVERIFY(db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES (?2, ?1) RETURNING id;"),
                       {45, QStringLiteral("O'Brien ?")}, &expanded));
    QCOMPARE(expanded, QStringLiteral("INSERT INTO refs (name, rate) VALUES ('O''Brien ?', 45) RETURNING id;"));
    // A question mark within quotes is text, not a placeholder.
    Query quoted(db, QStringLiteral("SELECT '?', \"rate\" FROM refs WHERE name = ?;"), {QStringLiteral("O'Brien ?")},
                 &expanded);
    QCOMPARE(expanded, QStringLiteral("SELECT '?', \"rate\" FROM refs WHERE name = 'O''Brien ?';"));
    QVERIFY(quoted.next());
    QCOMPARE(quoted.text(0), QStringLiteral("?"));
    QCOMPARE(quoted.int64(1), qint64(45));

    QVERIFY(!db.execute(QStringLiteral("SELECT * FROM nowhere;")));
    // Made after the failing statement, so the list holds only what traceLastError() writes.
    TraceCapture capture;
    db.traceLastError();
    QCOMPARE(capture.lines,
             QStringList{QStringLiteral("PostgreSQL error 42P01 (relation \"nowhere\" does not exist)")});
    QCOMPARE(causeText(db.lastError()), QStringLiteral("relation \"nowhere\" does not exist"));
}

// The connection a start makes while the display is opened is the one its first openShared() gets: no
// second connection reaches the server, and the next openShared() makes one of its own.
void TestSharedDatabase::connectionMadeAsideIsTaken()
{
    const QString uri = TestServer::instance().uri();
    Database observer;
    QVERIFY(observer.openShared(uri));
    // Counts client sessions on this database, the observer's own included, so 1 is the lowest
    // count; -1 means that the query gave no row.
    const auto connections = [&observer] {
        Query count(observer, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client "
                                             "backend' AND datname = current_database();"));
        return count.next() ? count.int64(0) : -1;
    };
    // The connections of the cases before have gone.
    QTRY_COMPARE(connections(), qint64(1));
    connectSharedAside(uri);
    // The connection is made in the background, so the count is polled until the server lists it.
    // Only then can openShared() be seen to take it.
    QTRY_COMPARE(connections(), qint64(2));
    Database taken;
    QVERIFY(taken.openShared(uri));
    // Still 2: the observer and the connection made aside. A new one would have made it 3.
    QCOMPARE(connections(), qint64(2));
    Query one(taken, QStringLiteral("SELECT 1;"));
    QVERIFY(one.next());
    QCOMPARE(one.int64(0), qint64(1));
    Database own;
    QVERIFY(own.openShared(uri));
    // The prepared connection is used up by the first open, so this one adds a third session.
    QCOMPARE(connections(), qint64(3));
}

QTEST_GUILESS_MAIN(TestSharedDatabase)
#include "tst_shareddatabase.moc"
