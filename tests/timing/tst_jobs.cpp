#include "timing/jobs.h"

#include "store/database.h"
#include "store/trace.h"
#include "tempdatahome.h"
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
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    TraceCapture traces;
    QVERIFY(recordJob(db, 3, 4300000001, QStringLiteral("don't forget\nline two"), QDate(2024, 3, 5)));
    traces.stop();

    QCOMPARE(traces.lines,
             (QStringList{QStringLiteral("INSERT INTO jobs VALUES ('3','20240305','4300000001','0','don''t "
                                         "forget\nline two');"),
                          QStringLiteral("Added Job")}));
    QCOMPARE(home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc, typeof(refid), "
                                      "typeof(duration), typeof(checked) FROM jobs;")),
             QStringList{QStringLiteral("3|20240305|4300000001|0|don't forget\nline two|integer|integer|integer")});
}

void TestJobs::failedInsertIsReported()
{
    TempDataHome home;
    QVERIFY(home.writeDatabase(currentSchemaSql() + QStringLiteral("DROP TABLE jobs;")));
    store::Database db;
    QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
    TraceCapture traces;
    QVERIFY(!recordJob(db, 1, 1000, QStringLiteral("it's notes"), QDate(2024, 3, 5)));
    traces.stop();
    // The values are shown even though the statement never ran.
    QCOMPARE(traces.lines,
             (QStringList{QStringLiteral("INSERT INTO jobs VALUES ('1','20240305','1000','0','it''s notes');"),
                          QStringLiteral("Error adding!"), QStringLiteral("SQLite error 1 (no such table: jobs)")}));
}

QTEST_GUILESS_MAIN(TestJobs)
#include "tst_jobs.moc"
