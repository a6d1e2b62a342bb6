/*
 * Checks the deletions of the maintenance code against a small real database: one reference with
 * its jobs, all data, and the jobs before a day. Every test builds its own Store, runs a deletion,
 * then compares the rows left and the exact trace lines. The failing case also holds the code to
 * all or nothing: when the jobs cannot go, the references must still be there.
 */
#include "maintenance/deletion.h"

#include "store/database.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QTest>

using namespace maintenance;

namespace {
// Reference 1 (Acme) has two jobs, on either side of the new year, and reference 2 (Bolt) has one.
// Ids follow the order of insertion, and the tests rely on them.
const QString data = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                    "INSERT INTO refs VALUES ('Bolt', 30);"
                                    "INSERT INTO jobs VALUES (1, '20231231', 1000, 0, 'old');"
                                    "INSERT INTO jobs VALUES (1, '20240101', 2000, 0, 'new year');"
                                    "INSERT INTO jobs VALUES (2, '20240102', 3000, 1, 'bolt');");

struct Store {
    Store()
    {
        QVERIFY(home.writeDatabase(currentSchemaSql(45, 15) + data));
        QVERIFY(home.openDatabase(db));
    }
    QStringList refs() const { return home.rows(QStringLiteral("SELECT rowid, name FROM refs ORDER BY rowid;")); }
    QStringList jobs() const { return home.rows(QStringLiteral("SELECT refid, desc FROM jobs ORDER BY rowid;")); }

    TempDataHome home;
    // Declared after home, so it is destroyed before it and the connection object does not outlive
    // the data directory it was opened in.
    store::Database db;
    TraceCapture capture;
    // An alias of the captured lines, not a copy: clearing it empties the capture itself.
    QStringList& traces = capture.lines;
};
} // namespace

class TestDeletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void referenceGoesWithItsJobsOnly();
    void referenceStaysWhenItsJobsCannotGo();
    void allDataButTheSettings();
    void before_data();
    void before();
};

void TestDeletion::referenceGoesWithItsJobsOnly()
{
    Store s;
    QVERIFY(deleteReference(s.db, 1));
    // Bolt keeps its row id 2, so its job still points to it.
    QCOMPARE(s.refs(), QStringList{"2|Bolt"});
    QCOMPARE(s.jobs(), QStringList{"2|bolt"});
    QCOMPARE(s.traces, (QStringList{"Deleted Rec:1", "Jobs deleted"}));
}

void TestDeletion::referenceStaysWhenItsJobsCannotGo()
{
    Store s;
    // A trigger makes the jobs statement fail after the reference was deleted.
    if (onSharedBackend()) {
        QVERIFY(s.db.execute(QStringLiteral("CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS "
                                            "$$BEGIN RAISE EXCEPTION 'no'; END$$;")));
        QVERIFY(s.db.execute(
            QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON jobs FOR EACH ROW EXECUTE FUNCTION keep();")));
    } else {
        QVERIFY(s.db.execute(
            QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON jobs BEGIN SELECT RAISE(ABORT, 'no'); END;")));
    }
    // Both backends pass on the trigger's own text, "no"; only the error code differs. 1811 is
    // SQLite's extended code for a constraint raised by a trigger, P0001 PostgreSQL's for a raised
    // exception.
    const QString failure =
        onSharedBackend() ? QStringLiteral("PostgreSQL error P0001 (no)") : QStringLiteral("SQLite error 1811 (no)");
    QVERIFY(!deleteReference(s.db, 1));
    QCOMPARE(s.refs(), (QStringList{"1|Acme", "2|Bolt"}));
    QCOMPARE(s.jobs().size(), 3);
    // Rolled back: nothing may say the reference went.
    QCOMPARE(s.traces, (QStringList{"Error deleting!", failure}));

    // Emptied so that the comparison below sees the lines of deleteAll alone. The trigger is still
    // in place, so this deletion meets the same failure.
    s.traces.clear();
    QVERIFY(!deleteAll(s.db));
    QCOMPARE(s.refs().size(), 2);
    QCOMPARE(s.traces, (QStringList{"Error deleting all!", failure}));
}

void TestDeletion::allDataButTheSettings()
{
    Store s;
    QVERIFY(deleteAll(s.db));
    QVERIFY(s.refs().isEmpty());
    QVERIFY(s.jobs().isEmpty());
    // The settings row still holds the 45 and 15 that the Store's schema was created with.
    QCOMPARE(s.home.rows(QStringLiteral("SELECT rate, rnding FROM system;")), QStringList{"45|15"});
    QCOMPARE(s.traces, (QStringList{"Deleted all refs records!", "All Jobs deleted"}));
}

void TestDeletion::before_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("kept");
    // The chosen day itself is not deleted: with 1 January 2024 the job of 20231231 goes and that
    // of 20240101 stays.
    QTest::newRow("keeps the chosen day") << QDate(2024, 1, 1) << QStringList{"1|new year", "2|bolt"};
    QTest::newRow("day before the first job") << QDate(2023, 12, 31) << QStringList{"1|old", "1|new year", "2|bolt"};
    QTest::newRow("after the last job") << QDate(2024, 1, 3) << QStringList{};
}

void TestDeletion::before()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, kept);
    Store s;
    QVERIFY(deleteJobsBefore(s.db, day));
    QCOMPARE(s.jobs(), kept);
    QCOMPARE(s.refs().size(), 2); // references stay, also those left without jobs
    // The same line is expected when no job was early enough to delete, as in the row for 31
    // December 2023.
    QCOMPARE(s.traces, QStringList{"All Jobs deleted before date"});
}

QTEST_GUILESS_MAIN(TestDeletion)
#include "tst_deletion.moc"
