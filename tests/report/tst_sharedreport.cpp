/*
 * Runs the report, listing, reference, job-edit and summary functions against a shared database
 * and compares what they return with the rows left in the tables. Every test builds its own
 * Started, which opens the store through the program's startup path, and shares no state with the
 * others. Rows go in through the timing functions or plain SQL, the function under test runs, and
 * the tables are then read back through the test home. The tests write ids as literals, so they
 * depend on a fresh database that numbers from 1 in the order of saving.
 */
#include "report/joblisting.h"
#include "report/reportrun.h"
#include "report/summary.h"

#include "maintenance/deletion.h"
#include "maintenance/jobedits.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "timing/jobs.h"
#include "timing/references.h"

#include "tempdatahome.h"
#include "tracecapture.h"

#include <QTest>

#include <tuple>

using namespace report;

namespace {
// Lets a run go through to its end and keeps only the notes and the totals. Answering Go at each
// step and true from finish() matters: any other answer ends the run early and leaves the jobs
// unmarked.
class Collected : public ReportOutput {
public:
    Step begin(const ReportHeader&) override { return Step::Go; }
    Step rowStart() override { return Step::Go; }
    void row(const ReportJob& job) override { notes << job.description; }
    bool finish(const ReportTotals& t) override
    {
        totals = t;
        return true;
    }
    void finishEmpty() override {}
    QString fileName() const override { return QStringLiteral("out"); }
    QStringList notes;
    ReportTotals totals;
};

// A started store on the test home's shared database. The home is declared before the database, so
// it is destroyed after it and outlives the open connection. A failed QCOMPARE in the constructor
// returns from the constructor alone: the failure is recorded, but the test's body still runs on.
struct Started {
    Started()
    {
        store::Settings settings;
        const store::StartupResult result =
            store::startUp(home.base(), QStringLiteral("dd/MM/yy"), db, settings, home.sharedDatabase());
        QCOMPARE(result.outcome, store::StartupOutcome::Ready);
    }
    TempDataHome home;
    store::Database db;
};
} // namespace

// The statements above the store on a shared database, as the program runs them.
class TestSharedReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportReadsInSavingOrderAndMarksWhatItRead();
    void listingReadsALongTableOnSeveralConnections();
    void referencesSortAsOnSQLiteAndGoWithTheirJobs();
    void jobEditsPutRowsBackWithTheirIdsAndTypes();
    void summaryCountsTheUnreported();
    void eachJobKeepsWhoSavedIt();
};

void TestSharedReport::reportReadsInSavingOrderAndMarksWhatItRead()
{
    Started s;
    QCOMPARE(timing::addReference(s.db, QStringLiteral("Acme"), 45), qint64(1));
    for (const char* notes : {"one", "two", "three"})
        QVERIFY(timing::recordJob(s.db, 1, 600000, QString::fromLatin1(notes), QDate(2024, 3, 1)));
    QCOMPARE(s.db.lastInsertRowId(), qint64(3));
    // Rewritten, the first row moves to the end of the server's table: the report still lists by saving.
    QVERIFY(s.db.execute(QStringLiteral("UPDATE jobs SET checked=NULL WHERE id=1;")));

    Collected output;
    TraceCapture capture;
    // The 60 is the default rate, which gives way to Acme's own 45, and the 0 leaves durations
    // unrounded. Three jobs of 600000 ms make 1800000 ms, half an hour: 22.5 at 45, cut to 22.
    ReportRequest request{QStringLiteral("Acme"), Selection::Unreported, {}, {}, 60, 0, QStringLiteral("dd/mm/yy")};
    const ReportResult result = runReport(s.db, request, output, [](const QString&) {});
    capture.stop();
    QCOMPARE(result.outcome, ReportOutcome::Done);
    QCOMPARE(output.notes, (QStringList{"one", "two", "three"}));
    QCOMPARE(output.totals.totalMs, qint64(1800000));
    QCOMPARE(output.totals.amount, qint64(22));
    // IS DISTINCT FROM treats NULL as a value, so the first job, whose checked is NULL by now, is
    // still selected; a plain <> 1 would drop it. ORDER BY id is what restores the saving order.
    QVERIFY(capture.lines.contains(QStringLiteral("SELECT datetime, duration, \"desc\", id, checked FROM jobs where "
                                                  "refid=1 AND checked IS DISTINCT FROM 1 ORDER BY id;")));
    // Exactly the ids read are marked.
    QVERIFY(capture.lines.contains(QStringLiteral("UPDATE jobs set checked=1 where refid='1' AND checked IS DISTINCT "
                                                  "FROM 1 AND id = ANY('{1,2,3}'::bigint[]);")));
    QCOMPARE(s.home.rows(QStringLiteral("SELECT checked FROM jobs ORDER BY id;")), (QStringList{"1", "1", "1"}));

    // The same request finds nothing the second time, because the first run marked every job it
    // had read.
    Collected again;
    QCOMPARE(runReport(s.db, request, again, [](const QString&) {}).outcome, ReportOutcome::NoRecords);
}

void TestSharedReport::listingReadsALongTableOnSeveralConnections()
{
    Started s;
    // With ids counted from 1, each job's duration equals its id, so a row read twice, lost or
    // paired with the wrong id shows up in the sums. Multiples of 5 get refid 2, multiples of 3
    // are marked as reported.
    QVERIFY(s.db.execute(QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") SELECT "
                                        "1 + (i % 5 = 0)::int, '20240301', i, (i % 3 = 0)::int, 'n' FROM "
                                        "generate_series(1, 200000) AS i;")));
    JobListing listing;
    QVERIFY(listing.loadFirst(s.db, 1, JobSelection{Selection::Unreported, {}, {}}, 100));
    QCOMPARE(listing.size(), qsizetype(100));
    // The rest at once: split over id ranges, each read on a connection of its own.
    auto rest = listing.readMore(s.db, -1);
    QVERIFY(rest);
    QVERIFY(rest->last);
    // The rest is moved from here, so whether it was the last part has to be checked before this
    // line.
    listing.append(std::move(*rest));
    QVERIFY(listing.isComplete());
    // Every fifth is the other reference's, every third reported.
    qint64 expected = 0;
    std::vector<qint64> ids;
    for (qint64 i = 1; i <= 200000; ++i)
        if (i % 5 != 0 && i % 3 != 0) {
            expected += i;
            ids.push_back(i);
        }
    // Compares order as well as content: parts read on separate connections must be joined by
    // ascending id. 106667 ids are expected: 200000 less 40000 fifths and 66666 thirds, plus the
    // 13333 multiples of 15 taken off twice.
    QCOMPARE(listing.rowIds(), ids);
    qint64 sum = 0;
    for (qsizetype i = 0; i < listing.size(); ++i)
        sum += listing.durationAt(i);
    QCOMPARE(sum, expected);
    const auto rows = listing.fetch(s.db, 0, 3);
    QVERIFY(rows);
    QCOMPARE(rows->size(), size_t(3));
    // The selection starts 1, 2, 4, so the second row is job 2, with its duration of 2 ms.
    QCOMPARE(rows->at(1).rowId, qint64(2));
    QCOMPARE(rows->at(1).durationMs, qint64(2));
    QVERIFY(!rows->at(1).reported);
}

void TestSharedReport::referencesSortAsOnSQLiteAndGoWithTheirJobs()
{
    Started s;
    // SQLite's upper() folds ASCII letters only, then compares bytes: "_" between upper and lower case, "é"
    // after every ASCII letter.
    for (const char* name : {"banana", "Zed", "_under", "apple", "éclair", "Apple "})
        QVERIFY(timing::addReference(s.db, QString::fromUtf8(name), 5) > 0);
    const auto refs = timing::listReferences(s.db);
    QVERIFY(refs);
    QStringList names;
    for (const timing::Reference& r : *refs)
        names << r.name;
    // "apple" and "Apple " fold to the same letters, and the shorter one goes first. "_" is byte
    // 0x5F, after "Z" (0x5A) but before "a" (0x61), which puts it behind "Zed" only because names
    // are folded to upper case.
    QCOMPARE(names, (QStringList{"apple", "Apple ", "banana", "Zed", "_under", QStringLiteral("éclair")}));

    // Ids follow the order of adding, not the sorted list: 1 is "banana" and 2 is "Zed".
    QVERIFY(timing::recordJob(s.db, 1, 1000, QStringLiteral("kept?"), QDate(2024, 3, 1)));
    QVERIFY(timing::recordJob(s.db, 2, 1000, QStringLiteral("gone"), QDate(2024, 3, 1)));
    QVERIFY(maintenance::deleteReference(s.db, 2));
    QCOMPARE(s.home.rows(QStringLiteral("SELECT refid, \"desc\" FROM jobs;")), QStringList{"1|kept?"});
    // The job left is dated 1 March, the day before the limit given here.
    QVERIFY(maintenance::deleteJobsBefore(s.db, QDate(2024, 3, 2)));
    QCOMPARE(s.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
}

void TestSharedReport::jobEditsPutRowsBackWithTheirIdsAndTypes()
{
    Started s;
    QCOMPARE(timing::addReference(s.db, QStringLiteral("Acme"), 45), qint64(1));
    for (const char* notes : {"one", "two", "three"})
        QVERIFY(timing::recordJob(s.db, 1, 600000, QString::fromLatin1(notes), QDate(2024, 3, 1)));
    const auto stored = maintenance::readStoredJobs(s.db, {1, 2, 3});
    QVERIFY(stored);
    QCOMPARE(stored->size(), size_t(3));
    QCOMPARE(stored->at(1).duration, QVariant(qlonglong(600000)));
    QCOMPARE(stored->at(1).desc, QVariant(QStringLiteral("two")));

    // The first and last deleted, the second's duration changed: undone, each comes back under its own id.
    maintenance::JobChange change;
    change.before = *stored;
    maintenance::StoredJob edited = stored->at(1);
    edited.duration = qlonglong(7000);
    // Ids in before but not in after are deleted by apply(), and an id in both is updated. Here 1
    // and 3 go, and 2 stays with 7000 ms.
    change.after = {edited};
    maintenance::RowIds ids;
    QVERIFY(change.apply(s.db, ids));
    QCOMPARE(s.home.rows(QStringLiteral("SELECT id, duration FROM jobs ORDER BY id;")), QStringList{"2|7000"});
    QVERIFY(change.revert(s.db, ids));
    // Compares the complete rows, so a value that came back under another id or as another type
    // would fail here.
    QCOMPARE(maintenance::readStoredJobs(s.db, {1, 2, 3}), stored);
    // Applied once more, only row 2 is left. The next job must still get 4: neither the freed ids
    // nor the rows written back with explicit ids may lead the server to hand out a number already
    // used.
    QVERIFY(change.apply(s.db, ids));
    // The server's ids go on past those put back.
    QVERIFY(timing::recordJob(s.db, 1, 1000, QStringLiteral("four"), QDate(2024, 3, 2)));
    QCOMPARE(s.db.lastInsertRowId(), qint64(4));
}

void TestSharedReport::summaryCountsTheUnreported()
{
    Started s;
    QCOMPARE(timing::addReference(s.db, QStringLiteral("Acme"), 60), qint64(1));
    QVERIFY(timing::recordJob(s.db, 1, 3600000, QStringLiteral("a"), QDate(2024, 3, 1)));
    QVERIFY(timing::recordJob(s.db, 1, 1800000, QStringLiteral("b"), QDate(2024, 3, 2)));
    QVERIFY(s.db.execute(QStringLiteral("UPDATE jobs SET checked=1 WHERE id=1;")));
    // A NULL in checked has to count as unreported, just as 0 does.
    QVERIFY(s.db.execute(QStringLiteral("UPDATE jobs SET checked=NULL WHERE id=2;")));
    const auto summary =
        summarize(s.db, SummaryRequest{{QDate(2024, 3, 1), QDate(2024, 3, 31)}, BucketKind::Day, Qt::Monday, 60, 0});
    QVERIFY(summary);
    QCOMPARE(summary->rows.size(), size_t(1));
    // Total and amount take in reported jobs too: 3600000 + 1800000 ms is 1.5 hours, 90 at a rate
    // of 60. Only the second job's 1800000 ms is unreported.
    QCOMPARE(summary->rows[0].totalMs, qint64(5400000));
    QCOMPARE(summary->rows[0].unreportedMs, qint64(1800000));
    QCOMPARE(summary->rows[0].amount, qint64(90));
}

void TestSharedReport::eachJobKeepsWhoSavedIt()
{
    Started s;
    QCOMPARE(timing::addReference(s.db, QStringLiteral("Acme"), 60), qint64(1));
    QCOMPARE(timing::addReference(s.db, QStringLiteral("Bolt"), 30), qint64(2));
    // The first element spells out std::tuple to fix the list's type; the bare braces after it are
    // converted to that type.
    for (const auto& [refId, ms, day] : {std::tuple{1, 3600000, 1}, {1, 1800000, 2}, {1, 600000, 2}, {2, 1200000, 3}})
        QVERIFY(timing::recordJob(s.db, refId, ms, QStringLiteral("n"), QDate(2024, 3, day)));
    // The server names whoever saved it; the second and last as another person's program would.
    const QString me = s.home.rows(QStringLiteral("SELECT current_user;")).value(0);
    QVERIFY(!me.isEmpty());
    // Job 2 is Acme's 1800000 ms and job 4 is Bolt's only one, so Acme ends up with two people and
    // Bolt with one.
    QVERIFY(s.db.execute(QStringLiteral("UPDATE jobs SET author='ann' WHERE id IN (2, 4);")));

    JobListing listing;
    QVERIFY(listing.loadFirst(s.db, 1, JobSelection{Selection::AllRecords, {}, {}}, 100));
    const auto rows = listing.fetch(s.db, 0, 3);
    QVERIFY(rows);
    QStringList authors;
    for (const ListedJob& job : *rows)
        authors << job.author;
    QCOMPARE(authors, (QStringList{me, "ann", me}));

    SummaryRequest request{{QDate(2024, 3, 1), QDate(2024, 3, 31)}, BucketKind::Day, Qt::Monday, 60, 0};
    request.byPerson = true;
    const auto summary = summarize(s.db, request);
    QVERIFY(summary);
    QVERIFY(summary->byPerson);
    QStringList grouped;
    // One row per reference and person. Acme's jobs 1 and 3 add up to 4200000 ms, 70 minutes at 60
    // an hour, so 70; ann's 30 minutes there give 30, and her 20 minutes for Bolt at 30 give 10.
    for (const SummaryRow& row : summary->rows)
        grouped << row.name + u'/' + row.author + u'/' + QString::number(row.totalMs) + u'/' +
                       QString::number(row.amount);
    // A reference's people in the order of their names.
    QStringList expected{QStringLiteral("Acme/ann/1800000/30"), "Acme/" + me + "/4200000/70",
                         QStringLiteral("Bolt/ann/1200000/10")};
    // The server's user name depends on where the test runs, so the expected order of Acme's two
    // rows is settled here.
    if (me < QLatin1String("ann"))
        expected.swapItemsAt(0, 1);
    QCOMPARE(grouped, expected);
    // The totals across people are those of the summary by reference.
    request.byPerson = false;
    const auto byReference = summarize(s.db, request);
    QVERIFY(byReference);
    QCOMPARE(byReference->rows.size(), size_t(2));
    QCOMPARE(summary->totalMs, byReference->totalMs);
    QCOMPARE(summary->bucketMs, byReference->bucketMs);
}

QTEST_GUILESS_MAIN(TestSharedReport)
#include "tst_sharedreport.moc"
