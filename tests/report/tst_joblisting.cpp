#include "report/joblisting.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/saturating.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "timing/rounding.h"

#include <QTest>

#include <limits>

using namespace report;

namespace {
// Acme's jobs among Bolt's, with the values an older or hand-made file may hold: checked NULL or a text
// (unreported), a duration in text or below 0, notes over two lines. A shared database's columns take values
// of their own type alone: there the text duration is a number and the text checked another number.
const QString jobsSql = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                       "INSERT INTO refs VALUES ('Bolt', 30);"
                                       "INSERT INTO jobs VALUES (1, '20240315', 5400000, 0, 'Design review');"
                                       "INSERT INTO jobs VALUES (2, '20240316', 600000, 0, 'bolt');"
                                       "INSERT INTO jobs VALUES (1, '20240301', 1200000, 1, 'first\nsecond');"
                                       "INSERT INTO jobs VALUES (1, '20240320', %1, NULL, 'text time');"
                                       "INSERT INTO jobs VALUES (1, '20240402', -5, %2, 'below zero');"
                                       "INSERT INTO jobs VALUES (2, '20240402', 60000, 1, 'bolt 2');"
                                       "INSERT INTO jobs VALUES (1, '20240331', 61000, 0, '');")
                            .arg(onSharedBackend() ? QStringLiteral("90500") : QStringLiteral("'90500'"),
                                 onSharedBackend() ? QStringLiteral("2") : QStringLiteral("'x'"));

class TotalsOutput : public ReportOutput {
public:
    Step begin(const ReportHeader&) override { return Step::Go; }
    Step rowStart() override { return Step::Go; }
    void row(const ReportJob&) override {}
    bool finish(const ReportTotals& t) override
    {
        totals = t;
        return true;
    }
    void finishEmpty() override {}
    QString fileName() const override { return QStringLiteral("out"); }
    ReportTotals totals;
};

struct Fixture {
    explicit Fixture(const QString& sql = jobsSql)
    {
        QVERIFY(home.writeDatabase(currentSchemaSql() + sql));
        QVERIFY(home.openDatabase(db));
    }
    TempDataHome home;
    store::Database db;
};

QString line(const ListedJob& job)
{
    return store::displayDateOf(job.storedDate, QStringLiteral("dd/mm/yy")) + QStringLiteral(" -") +
           store::durationText(job.durationMs) + u' ' + job.notes;
}

QStringList lines(store::Database& db, const JobListing& listing)
{
    QStringList out;
    const auto rows = listing.fetch(db, 0, listing.size());
    if (rows)
        for (const ListedJob& job : *rows)
            out << line(job);
    return out;
}
} // namespace

Q_DECLARE_METATYPE(report::Selection)

class TestJobListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asTheReportListsAndTotals_data();
    void asTheReportListsAndTotals();
    void pagesByRowIdRange();
    void followsChanges();
    void manyChangesInOnePass();
    void keptSumFollowsEveryChange_data();
    void keptSumFollowsEveryChange();
    void firstRowsBeforeTheRest();
    void restReadInParts();
};

void TestJobListing::asTheReportListsAndTotals_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<int>("step");
    for (const int step : {0, 1, 15}) {
        QTest::addRow("unreported, step %d", step) << Selection::Unreported << step;
        QTest::addRow("all records, step %d", step) << Selection::AllRecords << step;
        QTest::addRow("date range, step %d", step) << Selection::DateRange << step;
    }
}

// The listing's rows and totals are the report's, for every selection and rounding step.
void TestJobListing::asTheReportListsAndTotals()
{
    QFETCH(Selection, selection);
    QFETCH(int, step);
    Fixture f;
    const JobSelection chosen{selection, QDate(2024, 3, 2), QDate(2024, 3, 31)};
    JobListing listing;
    QVERIFY(listing.load(f.db, 1, chosen));
    const QStringList listed = lines(f.db, listing);
    const ReportTotals totals = listing.totals(step, 45);

    ReportRequest request{QStringLiteral("Acme"),    selection, chosen.from, chosen.to, 60, step,
                          QStringLiteral("dd/mm/yy")};
    TotalsOutput output;
    QStringList reported;
    QCOMPARE(runReport(f.db, request, output, [&reported](const QString& l) { reported << l; }).outcome,
             ReportOutcome::Done);
    QCOMPARE(listed, reported);
    QCOMPARE(totals.totalMs, output.totals.totalMs);
    QCOMPARE(totals.amount, output.totals.amount);
    QCOMPARE(totals.rate, qint64(45));
}

void TestJobListing::pagesByRowIdRange()
{
    // One transaction: a thousand commits would each wait for the disk.
    QString sql = QStringLiteral("BEGIN; INSERT INTO refs VALUES ('Acme', 45); INSERT INTO refs VALUES ('Bolt', 30);");
    for (int i = 0; i < 1000; ++i)
        sql += QStringLiteral("INSERT INTO jobs VALUES (%1, '20240101', %2, %3, 'job %2');")
                   .arg(i % 3 == 0 ? 2 : 1)
                   .arg(i)
                   .arg(i % 5 == 0 ? 1 : 0);
    Fixture f(sql + QStringLiteral("COMMIT;"));
    JobListing listing;
    QVERIFY(listing.load(f.db, 1, {Selection::Unreported, {}, {}}));
    QCOMPARE(listing.size(), 533); // neither Bolt's (i % 3 == 0) nor reported (i % 5 == 0)
    const auto page = listing.fetch(f.db, 300, 50);
    QVERIFY(page);
    QCOMPARE(page->size(), size_t(50));
    for (int i = 0; i < 50; ++i) {
        const ListedJob& job = (*page)[size_t(i)];
        QCOMPARE(job.rowId, listing.rowIdAt(300 + i));
        QCOMPARE(job.durationMs, job.rowId - 1);
        QCOMPARE(job.notes, QStringLiteral("job %1").arg(job.rowId - 1));
        QVERIFY(!job.reported);
        QCOMPARE(listing.indexOf(job.rowId), 300 + i);
    }
    QCOMPARE(listing.fetch(f.db, 520, 50)->size(), size_t(13));
    QCOMPARE(listing.indexOf(1), -1); // Bolt's
}

// Changes made through the listing, and rows read again after a change elsewhere.
void TestJobListing::followsChanges()
{
    Fixture f;
    JobListing listing;
    QVERIFY(listing.load(f.db, 1, {Selection::Unreported, {}, {}}));
    QCOMPARE(listing.rowIds(), (std::vector<qint64>{1, 4, 5, 7}));
    const qint64 before = listing.totals(0, 45).totalMs;

    listing.updated(4, 100000);
    QCOMPARE(listing.totals(0, 45).totalMs, before - 90500 + 100000);
    listing.added(3, 1000);
    listing.removed(5);
    listing.removed(99);
    QCOMPARE(listing.rowIds(), (std::vector<qint64>{1, 3, 4, 7}));
    QCOMPARE(listing.indexOf(4), 2);

    // Marked reported, moved in from Bolt, and one gone: read again, the listing is what a load now gives.
    QVERIFY(f.db.execute(inSharedDialect(QStringLiteral("UPDATE jobs SET checked=1 WHERE rowid=1;"))));
    QVERIFY(f.db.execute(inSharedDialect(QStringLiteral("UPDATE jobs SET refid=1 WHERE rowid=2;"))));
    QVERIFY(f.db.execute(inSharedDialect(QStringLiteral("DELETE FROM jobs WHERE rowid=7;"))));
    QVERIFY(listing.refresh(f.db, {1, 2, 3, 4, 5, 7}));
    JobListing loaded;
    QVERIFY(loaded.load(f.db, 1, {Selection::Unreported, {}, {}}));
    QCOMPARE(listing.rowIds(), loaded.rowIds());
    QCOMPARE(listing.totals(15, 45).totalMs, loaded.totals(15, 45).totalMs);
}

void TestJobListing::manyChangesInOnePass()
{
    // One transaction: a thousand commits would each wait for the disk.
    QString sql = QStringLiteral("BEGIN; INSERT INTO refs VALUES ('Acme', 45); INSERT INTO refs VALUES ('Bolt', 30);");
    for (int i = 0; i < 200; ++i)
        sql += QStringLiteral("INSERT INTO jobs VALUES (%1, '20240101', 60000, 0, '');").arg(i % 2 + 1);
    Fixture f(sql + QStringLiteral("COMMIT;"));
    JobListing listing;
    QVERIFY(listing.load(f.db, 1, {Selection::AllRecords, {}, {}}));
    QVERIFY(f.db.execute(inSharedDialect(QStringLiteral("UPDATE jobs SET refid=3-refid WHERE rowid % 3 = 0;"))));
    QVERIFY(f.db.execute(inSharedDialect(QStringLiteral("UPDATE jobs SET duration=rowid WHERE rowid % 7 = 0;"))));
    std::vector<qint64> ids;
    for (qint64 id = 1; id <= 200; ++id)
        ids.push_back(id);
    QVERIFY(listing.refresh(f.db, ids));
    JobListing loaded;
    QVERIFY(loaded.load(f.db, 1, {Selection::AllRecords, {}, {}}));
    QCOMPARE(listing.rowIds(), loaded.rowIds());
    QCOMPARE(listing.totals(0, 45).totalMs, loaded.totals(0, 45).totalMs);
}

void TestJobListing::keptSumFollowsEveryChange_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<qint64>("big");
    const qint64 half = std::numeric_limits<qint64>::max() / 2 + 1;
    QTest::newRow("exact minutes") << 0 << qint64(3600000);
    QTest::newRow("rounded to 15 minutes") << 15 << qint64(3600000);
    QTest::newRow("two halves beyond the largest sum") << 0 << half;
}

// The sum kept between asks is what adding up every job gives, after each change and whatever was asked
// before (a sum that reached the largest number is added up again, not taken from).
void TestJobListing::keptSumFollowsEveryChange()
{
    QFETCH(int, step);
    QFETCH(qint64, big);
    Fixture f;
    JobListing listing;
    QVERIFY(listing.load(f.db, 1, {Selection::AllRecords, {}, {}}));
    const auto addedUp = [&] {
        qint64 sum = 0;
        for (qsizetype i = 0; i < listing.size(); ++i)
            sum = store::saturatingAdd(sum, timing::roundDuration(listing.durationAt(i), step));
        return sum;
    };
    QCOMPARE(listing.totals(step, 45).totalMs, addedUp());
    listing.updated(1, big);
    QCOMPARE(listing.totals(step, 45).totalMs, addedUp());
    listing.added(8, big);
    QCOMPARE(listing.totals(step, 45).totalMs, addedUp());
    listing.updated(4, 7);
    listing.removed(5);
    QCOMPARE(listing.totals(step, 45).totalMs, addedUp());
    listing.removed(8);
    QCOMPARE(listing.totals(step, 45).totalMs, addedUp());
    // Another step asked between: the sum kept is that one's, and the first step's is added up again.
    (void)listing.totals(step + 5, 45);
    listing.updated(7, 1);
    QCOMPARE(listing.totals(step, 45).totalMs, addedUp());
}

void TestJobListing::firstRowsBeforeTheRest()
{
    Fixture f;
    JobListing listing;
    QVERIFY(listing.loadFirst(f.db, 1, {Selection::AllRecords, {}, {}}, 2));
    QCOMPARE(listing.rowIds(), (std::vector<qint64>{1, 3}));
    QVERIFY(listing.load(f.db, 1, {Selection::AllRecords, {}, {}}));
    QCOMPARE(listing.rowIds(), (std::vector<qint64>{1, 3, 4, 5, 7}));
    // A failed read leaves an empty listing and the cause.
    QVERIFY(f.db.execute(inSharedDialect(QStringLiteral("DROP TABLE jobs;"))));
    QVERIFY(!listing.load(f.db, 1, {Selection::AllRecords, {}, {}}));
    QCOMPARE(listing.size(), 0);
    QCOMPARE(f.db.lastError().message, missingTableCause(QStringLiteral("jobs")));
}

// A long rest is read over row-id ranges by connections of their own: the same rows, in order, as one read.
void TestJobListing::restReadInParts()
{
    // On a shared database the durations are all numbers: its column takes no text.
    Fixture f(onSharedBackend()
                  ? QStringLiteral("INSERT INTO refs VALUES ('Acme', 45); INSERT INTO refs VALUES ('Bolt', 30);"
                                   "INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                   "SELECT 1 + (i % 3 = 0)::int, '2024' || lpad((101 + i % 28)::text, 4, '0'), i, "
                                   "(i % 5 = 0)::int, 'job' FROM generate_series(1, 300000) AS i;")
                  : QStringLiteral("INSERT INTO refs VALUES ('Acme', 45); INSERT INTO refs VALUES ('Bolt', 30);"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                                   "INSERT INTO jobs SELECT 1 + (i % 3 = 0), '2024' || printf('%04d', 101 + i % 28), "
                                   "CASE WHEN i % 11 = 0 THEN CAST(i AS TEXT) ELSE i END, i % 5 = 0, 'job' FROM n;"));
    for (const Selection selection : {Selection::AllRecords, Selection::Unreported, Selection::DateRange}) {
        const JobSelection chosen{selection, QDate(2024, 1, 5), QDate(2024, 1, 20)};
        JobListing whole;
        QVERIFY(whole.load(f.db, 1, chosen));
        JobListing parts;
        QVERIFY(parts.loadFirst(f.db, 1, chosen, 1000));
        QVERIFY(!parts.isComplete());
        QVERIFY(parts.isBeyondReading(parts.rowIdAt(999) + 1));
        auto rest = parts.readMore(f.db, -1);
        QVERIFY(rest);
        parts.append(std::move(*rest));
        QVERIFY(parts.isComplete());
        QCOMPARE(parts.size(), whole.size());
        QVERIFY(parts.rowIds() == whole.rowIds());
        QCOMPARE(parts.totals(15, 45).totalMs, whole.totals(15, 45).totalMs);
    }
}

QTEST_GUILESS_MAIN(TestJobListing)
#include "tst_joblisting.moc"
