/*
 * Runs recordJob against a temporary database and compares the stored row and the traced lines
 * with exact expected text. One test uses the full schema, the other a schema whose jobs table has
 * been dropped, so both the success and the failure path are covered. The database is opened
 * before TraceCapture is created and the capture is stopped before its lines are read, which
 * leaves the lines of recordJob alone to compare. The expected statement has two spellings, and
 * sqlFor picks the one for the database in use.
 */
#include "timing/jobs.h"

#include "store/database.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QTest>

using namespace timing;

class TestJobs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsExactValues();
    void failedInsertIsReported();
};

void TestJobs::recordsExactValues()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql()));
    store::Database db;
    QVERIFY(home.openDatabase(db));
    TraceCapture traces;
    // The duration is above 4294967295, so a 32-bit value anywhere on the way would change it.
    QVERIFY(recordJob(db, 3, 4300000001, QStringLiteral("don't forget\nline two"), QDate(2024, 3, 5)));
    traces.stop();

    // In the traced statement the apostrophe is doubled as SQL text needs, while the row read back
    // below holds a single one.
    const QString values = QStringLiteral("('3','20240305','4300000001','0','don''t forget\nline two')");
    QCOMPARE(traces.lines,
             (QStringList{db.sqlFor(QStringLiteral("INSERT INTO jobs VALUES %1;"),
                                    QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                                   "VALUES %1 RETURNING id;"))
                              .arg(values),
                          QStringLiteral("Added Job")}));
    QCOMPARE(db.lastInsertRowId(), qint64(1));
    store::Query row(db, QStringLiteral("SELECT refid, datetime, duration, checked, \"desc\" FROM jobs;"));
    QVERIFY(row.next());
    const QVariantList expected{qlonglong(3), QStringLiteral("20240305"), qlonglong(4300000001), qlonglong(0),
                                QStringLiteral("don't forget\nline two")};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(row.value(column), expected.at(column));
        // Variants of different numeric types can compare equal, so the type is checked as well as
        // the value.
        QCOMPARE(row.value(column).typeId(), expected.at(column).typeId());
    }
    QVERIFY(!row.next());
}

void TestJobs::failedInsertIsReported()
{
    TempDataHome home;
    // Dropping the table after the schema is made lets the database open normally and fail at the
    // insert.
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("DROP TABLE jobs;")));
    store::Database db;
    QVERIFY(home.openDatabase(db));
    TraceCapture traces;
    QVERIFY(!recordJob(db, 1, 1000, QStringLiteral("it's notes"), QDate(2024, 3, 5)));
    traces.stop();
    // The values are shown even though the statement never ran.
    const QString values = QStringLiteral("('1','20240305','1000','0','it''s notes')");
    QCOMPARE(traces.lines,
             (QStringList{db.sqlFor(QStringLiteral("INSERT INTO jobs VALUES %1;"),
                                    QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                                   "VALUES %1 RETURNING id;"))
                              .arg(values),
                          QStringLiteral("Error adding!"),
                          db.sqlFor(QStringLiteral("SQLite error 1 (no such table: jobs)"),
                                    QStringLiteral("PostgreSQL error 42P01 (relation \"jobs\" does not exist)"))}));
}

QTEST_GUILESS_MAIN(TestJobs)
#include "tst_jobs.moc"
