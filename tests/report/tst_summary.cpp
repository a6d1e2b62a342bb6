/*
 * Tests the summary's date arithmetic and its sums. The date tests are table-driven and need no
 * database: they feed fixed days to periodOf, bucketsOf and defaultBucketKind. The summing tests
 * build a fresh Data from jobsSql, call summarize on it and check the result in two ways: against
 * figures worked out by hand, and against the totals runReport hands to a TotalsOutput for the
 * same days, rate and rounding. The last test opens a database without a jobs table to see that a
 * failed read differs from an empty summary.
 */
#include "report/summary.h"

#include "report/reportrun.h"
#include "store/database.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QLocale>
#include <QTest>

#include <optional>

using namespace report;

namespace {
// Takes the digits in the form the database stores them, so that the test rows and the SQL above
// can be compared by eye. Text that is no calendar date, such as 20240230, would give an invalid
// QDate.
QDate day(const char* yyyymmdd)
{
    return QDate::fromString(QString::fromLatin1(yyyymmdd), QStringLiteral("yyyyMMdd"));
}

// The tests name a locale instead of a weekday: de_DE gives Monday and en_US gives Sunday, the two
// week starts the rows below tell apart.
Qt::DayOfWeek firstDayIn(const char* locale)
{
    return QLocale(QString::fromLatin1(locale)).firstDayOfWeek();
}

// Turns each bucket into "first-last" text, so a failed QCOMPARE shows readable dates. A bucket of
// one day repeats its date, as in 20240229-20240229, and no buckets give an empty list.
QStringList textOf(const std::vector<Bucket>& buckets)
{
    QStringList texts;
    for (const Bucket& bucket : buckets)
        texts << bucket.first.toString(QStringLiteral("yyyyMMdd")) + u'-' +
                     bucket.last.toString(QStringLiteral("yyyyMMdd"));
    return texts;
}

// acme (45) and Zed (30) have jobs in February and March 2024, Beta has no rate of its own and an hour in
// March; a deleted reference (4), refid 0 and a refid of text have jobs too; Quiet has jobs only outside
// 2024. Among them: a leap day, a stored date no calendar has (20240230), a duration stored as text, a
// negative one, a checked of NULL and of text. A shared database's columns take values of their own type
// alone: there the text duration is a number, the text checked another number and the text refid one no
// reference has.
const QString jobsSql = QStringLiteral("INSERT INTO refs VALUES ('Zed', 30);"
                                       "INSERT INTO refs VALUES ('acme', 45);"
                                       "INSERT INTO refs VALUES ('Beta', NULL);"
                                       "INSERT INTO refs VALUES ('Gone', 50);"
                                       "INSERT INTO refs VALUES ('Quiet', 20);"
                                       "INSERT INTO jobs VALUES (2, '20240229', 600000, 0, '');"
                                       "INSERT INTO jobs VALUES (2, '20240301', 600000, 0, '');"
                                       "INSERT INTO jobs VALUES (2, '20240315', 1200000, 1, '');"
                                       "INSERT INTO jobs VALUES (2, '20240401', 61000, NULL, '');"
                                       "INSERT INTO jobs VALUES (1, '20240310', 1234567, 0, '');"
                                       "INSERT INTO jobs VALUES (1, '20240331', %1, 1, '');"
                                       "INSERT INTO jobs VALUES (1, '20240230', 120000, 0, '');"
                                       "INSERT INTO jobs VALUES (3, '20240305', 3600000, %2, '');"
                                       "INSERT INTO jobs VALUES (3, '20240305', -5000, 0, '');"
                                       "INSERT INTO jobs VALUES (4, '20240310', 3600000, 0, '');"
                                       "INSERT INTO jobs VALUES (0, '20240310', 3600000, 0, '');"
                                       "INSERT INTO jobs VALUES (%3, '20240310', 3600000, 0, '');"
                                       "INSERT INTO jobs VALUES (5, '20231231', 3600000, 0, '');"
                                       "INSERT INTO jobs VALUES (5, '20250101', 3600000, 0, '');"
                                       "DELETE FROM refs WHERE name='Gone';")
                            .arg(onSharedBackend() ? QStringLiteral("90000") : QStringLiteral("'90000'"),
                                 onSharedBackend() ? QStringLiteral("2") : QStringLiteral("'yes'"),
                                 onSharedBackend() ? QStringLiteral("99") : QStringLiteral("'x'"));

struct Data {
    Data()
    {
        // The file with its schema and jobs has to be written before the database is opened on it.
        // References get their ids in the order of insertion: Zed 1, acme 2, Beta 3, Gone 4, Quiet
        // 5.
        QVERIFY(home.writeDatabase(currentSchemaSql() + jobsSql));
        QVERIFY(home.openDatabase(db));
    }
    // Declared before db, so that it is destroyed after it: the database goes first, then the
    // folder holding its file.
    TempDataHome home;
    store::Database db;
};

// What a date-range report totals, or nothing when it found no jobs.
class TotalsOutput : public ReportOutput {
public:
    // Each step answers Go, so the output never stops the run, which can then reach finish or
    // finishEmpty.
    Step begin(const ReportHeader&) override { return Step::Go; }
    Step rowStart() override { return Step::Go; }
    void row(const ReportJob&) override {}
    bool finish(const ReportTotals& reported) override
    {
        // Keeps a copy, as the reference passed in need not outlive the call.
        totals = reported;
        return true;
    }
    // Leaves totals unset. That is how the comparing test tells a report without jobs from one
    // whose totals are zero.
    void finishEmpty() override {}
    QString fileName() const override { return QStringLiteral("out"); }
    std::optional<ReportTotals> totals;
};
} // namespace

// QTest columns and QFETCH carry their values as metatypes, so the two enums are declared as such.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PeriodKind)
Q_DECLARE_METATYPE(BucketKind)

class TestSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest pairs slots by name: it runs periods_data first to fill the table, then periods once
    // for each row. Renaming one of a pair without the other breaks the link.
    void periods_data();
    void periods();
    void buckets_data();
    void buckets();
    void defaultBucketKind_data();
    void defaultBucketKind();
    void sumsPerReferenceAndBucket();
    void totalsAreTheReportsTotals_data();
    void totalsAreTheReportsTotals();
    void jobsThatCannotBeReadGiveNothing();
};

void TestSummary::periods_data()
{
    QTest::addColumn<PeriodKind>("kind");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    using K = PeriodKind;
    // 31 January 2024 is a Wednesday, so its week from Monday runs from 29 January to 4 February.
    // A period may thus end after today.
    QTest::newRow("this week across a month end")
        << K::ThisWeek << day("20240131") << "de_DE" << day("20240129") << day("20240204");
    QTest::newRow("this week across a year end")
        << K::ThisWeek << day("20241231") << "de_DE" << day("20241230") << day("20250105");
    QTest::newRow("last week across a year end")
        << K::LastWeek << day("20250102") << "de_DE" << day("20241223") << day("20241229");
    // This row and the next use the two ends of one week from Sunday, 10 to 16 March 2024: both
    // days must give the same period.
    QTest::newRow("this week from Sunday, on a Saturday")
        << K::ThisWeek << day("20240316") << "en_US" << day("20240310") << day("20240316");
    QTest::newRow("this week from Sunday, on the Sunday")
        << K::ThisWeek << day("20240310") << "en_US" << day("20240310") << day("20240316");
    // The same Sunday, 10 March 2024, closes a week that starts on Monday, so the period reaches
    // back to 4 March instead of forward to the 16th.
    QTest::newRow("this week from Monday, on a Sunday")
        << K::ThisWeek << day("20240310") << "de_DE" << day("20240304") << day("20240310");
    // 1 January 2025 is a Wednesday in the week from Sunday 29 December, so last week is 22 to 28
    // December, wholly in the old year.
    QTest::newRow("last week from Sunday across a year end")
        << K::LastWeek << day("20250101") << "en_US" << day("20241222") << day("20241228");
    QTest::newRow("this month: a leap February")
        << K::ThisMonth << day("20240210") << "de_DE" << day("20240201") << day("20240229");
    QTest::newRow("this month on its last day")
        << K::ThisMonth << day("20230430") << "de_DE" << day("20230401") << day("20230430");
    QTest::newRow("last month from January")
        << K::LastMonth << day("20250115") << "de_DE" << day("20241201") << day("20241231");
    // February has no 31st, so going back a month while keeping the day has no exact answer. The
    // result must still be the whole of February, 1 to 29.
    QTest::newRow("last month: a leap February, from the 31st")
        << K::LastMonth << day("20240331") << "de_DE" << day("20240201") << day("20240229");
    QTest::newRow("this year on a leap day")
        << K::ThisYear << day("20240229") << "en_US" << day("20240101") << day("20241231");
}

void TestSummary::periods()
{
    QFETCH(PeriodKind, kind);
    QFETCH(QDate, today);
    QFETCH(QString, locale);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    // The locale is turned into its first weekday here, since periodOf takes the weekday. The
    // month and year rows pass one too, though their expected dates do not depend on it.
    QCOMPARE(periodOf(kind, today, firstDayIn(qPrintable(locale))), (Period{from, to}));
}

void TestSummary::buckets_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<BucketKind>("kind");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("buckets");
    using B = BucketKind;
    QTest::newRow("a range of one day: the leap day")
        << day("20240229") << day("20240229") << B::Day << "de_DE" << QStringList{"20240229-20240229"};
    QTest::newRow("days across a month end")
        << day("20230429") << day("20230502") << B::Day << "de_DE"
        << QStringList{"20230429-20230429", "20230430-20230430", "20230501-20230501", "20230502-20230502"};
    // 25 December 2024 is a Wednesday, so the first bucket is cut to five days, the middle one is
    // a full week over the new year, and the last stops on Wednesday 8 January where the period
    // ends.
    QTest::newRow("weeks from Monday across a year end, cut to the period")
        << day("20241225") << day("20250108") << B::Week << "de_DE"
        << QStringList{"20241225-20241229", "20241230-20250105", "20250106-20250108"};
    // 1 March 2024 is a Friday. With weeks from Sunday the first bucket holds just Friday and
    // Saturday, and the next starts on the 3rd.
    QTest::newRow("weeks from Sunday") << day("20240301") << day("20240316") << B::Week << "en_US"
                                       << QStringList{"20240301-20240302", "20240303-20240309", "20240310-20240316"};
    QTest::newRow("one week from its first day")
        << day("20240304") << day("20240310") << B::Week << "de_DE" << QStringList{"20240304-20240310"};
    QTest::newRow("months through a leap February, cut to the period")
        << day("20240115") << day("20240310") << B::Month << "de_DE"
        << QStringList{"20240115-20240131", "20240201-20240229", "20240301-20240310"};
    // The period starts on the last day of November and ends on the first of January, so both
    // outer buckets shrink to one day around a full December.
    QTest::newRow("months across a year end")
        << day("20241130") << day("20250101") << B::Month << "de_DE"
        << QStringList{"20241130-20241130", "20241201-20241231", "20250101-20250101"};
    // A reversed range gives an empty list, not an invalid bucket and not an endless loop.
    QTest::newRow("from after to: none") << day("20240310") << day("20240301") << B::Day << "de_DE" << QStringList();
}

void TestSummary::buckets()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(BucketKind, kind);
    QFETCH(QString, locale);
    QFETCH(QStringList, buckets);
    QCOMPARE(textOf(bucketsOf({from, to}, kind, firstDayIn(qPrintable(locale)))), buckets);
}

void TestSummary::defaultBucketKind_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<BucketKind>("kind");
    QTest::newRow("one day: days") << day("20240305") << day("20240305") << BucketKind::Day;
    QTest::newRow("a week: days") << day("20240304") << day("20240310") << BucketKind::Day;
    QTest::newRow("a leap February: days") << day("20240201") << day("20240229") << BucketKind::Day;
    // The next four rows pin both limits, counting both end days: 31 days are still shown by day,
    // 32 to 92 by week, and from 93 on by month. July to September is 31 + 31 + 30 = 92, and 1
    // October makes it 93.
    QTest::newRow("a month of 31 days: days") << day("20240301") << day("20240331") << BucketKind::Day;
    QTest::newRow("32 days: weeks") << day("20240301") << day("20240401") << BucketKind::Week;
    QTest::newRow("a quarter of 92 days: weeks") << day("20240701") << day("20240930") << BucketKind::Week;
    QTest::newRow("93 days: months") << day("20240701") << day("20241001") << BucketKind::Month;
    QTest::newRow("a year: months") << day("20240101") << day("20241231") << BucketKind::Month;
}

void TestSummary::defaultBucketKind()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(BucketKind, kind);
    // Qualified with its namespace, because inside this class the plain name finds the test slot,
    // which takes no arguments.
    QCOMPARE(report::defaultBucketKind({from, to}), kind);
}

// February and March 2024 by month, rounded to 10 minutes: each reference's rounded time per month, its
// total and the amount of the total (which is not the sum of the months' amounts), its unreported part;
// the references gone are left out, and the rows go in the lists' order.
void TestSummary::sumsPerReferenceAndBucket()
{
    Data data;
    // Created after the fixture, so that the trace compared below is about summarize and not about
    // filling the database.
    TraceCapture trace;
    const std::optional<Summary> summary =
        summarize(data.db, {{day("20240201"), day("20240331")}, BucketKind::Month, Qt::Monday, 60, 10});
    QVERIFY(summary);
    // Comparing the whole list means that one traced statement must do for all references. The
    // dates are compared as text. Both spellings of "not 1" are true for NULL, where a plain <>
    // would give NULL, so a job with no checked value counts as unreported.
    QCOMPARE(trace.lines, QStringList{QStringLiteral("SELECT refid, datetime, duration, checked ") +
                                      data.db.sqlFor(QStringLiteral("IS NOT 1"), QStringLiteral("IS DISTINCT FROM 1")) +
                                      QStringLiteral(" FROM jobs WHERE datetime BETWEEN '20240201' AND '20240331';")});
    QCOMPARE(textOf(summary->buckets), (QStringList{"20240201-20240229", "20240301-20240331"}));

    // Three of the five references: Gone is deleted and Quiet has no job in these months. The jobs
    // with refid 4, 0 and the text one belong to no reference and must not add a row. acme before
    // Beta and Zed shows an order that ignores case.
    QCOMPARE(summary->rows.size(), std::size_t(3));
    const SummaryRow& acme = summary->rows[0];
    QCOMPARE(acme.name, QStringLiteral("acme"));
    QCOMPARE(acme.referenceId, 2);
    QCOMPARE(acme.rate, 45);
    // February has the one job of 10 minutes on the leap day, March has 10 + 20 minutes. The job
    // of 1 April lies outside the period.
    QCOMPARE(acme.bucketMs, (std::vector<qint64>{600000, 1800000}));
    // At 45 an hour, 10 minutes are 7.5 and 30 minutes are 22.5, both cut to whole units. The
    // total is reckoned from the 40 minutes themselves, giving 30, while 7 + 22 would give 29.
    QCOMPARE(acme.bucketAmounts, (std::vector<qint64>{7, 22}));
    QCOMPARE(acme.totalMs, 2400000);
    QCOMPARE(acme.amount, 30);
    // The jobs of 29 February and 1 March, 10 minutes each; the 20 minutes of 15 March have
    // checked 1 and are left out. 20 minutes at 45 make 15.
    QCOMPARE(acme.unreportedMs, 1200000);
    QCOMPARE(acme.unreportedAmount, 15);

    // No rate of its own: the default; its negative duration counts as nothing, its checked of text as
    // unreported.
    const SummaryRow& beta = summary->rows[1];
    QCOMPARE(beta.name, QStringLiteral("Beta"));
    QCOMPARE(beta.rate, 60);
    QCOMPARE(beta.bucketMs, (std::vector<qint64>{0, 3600000}));
    QCOMPARE(beta.amount, 60);
    QCOMPARE(beta.unreportedMs, 3600000);

    // 20 min 34.567 s rounds up to 30 min, '90000' to 10 min; 20240230 falls in February, as its text sorts.
    const SummaryRow& zed = summary->rows[2];
    QCOMPARE(zed.name, QStringLiteral("Zed"));
    // March is 30 + 10 minutes, each job rounded by itself before it is added. February is the job
    // of 2 minutes, rounded up to 10.
    QCOMPARE(zed.bucketMs, (std::vector<qint64>{600000, 2400000}));
    QCOMPARE(zed.bucketAmounts, (std::vector<qint64>{5, 20}));
    QCOMPARE(zed.totalMs, 3000000);
    QCOMPARE(zed.amount, 25);
    // The job of 31 March is reported, which leaves 30 + 10 = 40 minutes, or 20 at a rate of 30.
    QCOMPARE(zed.unreportedMs, 2400000);
    QCOMPARE(zed.unreportedAmount, 20);

    // The bottom line adds up the rows: 10 + 0 + 10 minutes in February, 30 + 60 + 40 in March.
    QCOMPARE(summary->bucketMs, (std::vector<qint64>{1200000, 7800000}));
    // Sums of the rows' cut amounts: 7 + 0 + 5 and 22 + 60 + 20. Together they make 114, one less
    // than the 115 below, which adds the rows' own amounts.
    QCOMPARE(summary->bucketAmounts, (std::vector<qint64>{12, 102}));
    QCOMPARE(summary->totalMs, 9000000);
    QCOMPARE(summary->amount, 30 + 60 + 25);
    QCOMPARE(summary->unreportedMs, 7200000);
    QCOMPARE(summary->unreportedAmount, 15 + 60 + 20);
}

void TestSummary::totalsAreTheReportsTotals_data()
{
    QTest::addColumn<int>("roundingStep");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<BucketKind>("kind");
    // Four rounding steps by five periods make 20 rows, so rounding and bucket size are tried in
    // combination.
    for (const int step : {0, 1, 10, 60}) {
        const QByteArray name = QByteArray::number(step) + " min";
        QTest::newRow(name + ", a year by month") << step << day("20240101") << day("20241231") << BucketKind::Month;
        QTest::newRow(name + ", March by day") << step << day("20240301") << day("20240331") << BucketKind::Day;
        QTest::newRow(name + ", a quarter by week") << step << day("20240101") << day("20240331") << BucketKind::Week;
        // On 5 March 2024 only Beta has jobs, so the other three names must have neither totals
        // nor a row.
        QTest::newRow(name + ", one day") << step << day("20240305") << day("20240305") << BucketKind::Day;
        // The one period that takes in Quiet's two jobs, on 31 December 2023 and 1 January 2025.
        QTest::newRow(name + ", across the year end")
            << step << day("20231201") << day("20250131") << BucketKind::Month;
    }
}

// Each reference's total time and amount are what the Reports page's date-range report of it gives for the
// same days, and a reference it finds nothing for has no row.
void TestSummary::totalsAreTheReportsTotals()
{
    QFETCH(int, roundingStep);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(BucketKind, kind);
    Data data;
    const std::optional<Summary> summary = summarize(data.db, {{from, to}, kind, Qt::Monday, 60, roundingStep});
    QVERIFY(summary);
    QStringList withRows;
    for (const QString& name :
         {QStringLiteral("acme"), QStringLiteral("Beta"), QStringLiteral("Zed"), QStringLiteral("Quiet")}) {
        ReportRequest request;
        request.referenceName = name;
        request.selection = Selection::DateRange;
        request.from = from;
        request.to = to;
        // Must equal the default rate given to summarize above, or Beta, which has no rate of its
        // own, would differ in rate and amount.
        request.defaultRate = 60;
        request.roundingStep = roundingStep;
        request.dateFormat = QStringLiteral("dd/mm/yy");
        TotalsOutput output;
        (void)runReport(data.db, request, output, [](const QString&) {});
        const auto row = std::find_if(summary->rows.cbegin(), summary->rows.cend(),
                                      [&name](const SummaryRow& r) { return r.name == name; });
        // Row and totals must be there together or missing together. QCOMPARE leaves the test when
        // it fails, so past the check for totals below, row points at a real row and may be
        // dereferenced.
        QCOMPARE(row != summary->rows.cend(), output.totals.has_value());
        if (!output.totals)
            continue;
        withRows << name;
        QCOMPARE(row->totalMs, output.totals->totalMs);
        QCOMPARE(row->rate, output.totals->rate);
        QCOMPARE(row->amount, output.totals->amount);
        // The buckets must split the total without loss or overlap, whatever their kind and the
        // rounding step.
        qint64 bucketsMs = 0;
        for (const qint64 ms : row->bucketMs)
            bucketsMs += ms;
        QCOMPARE(bucketsMs, row->totalMs);
    }
    // The loop looks up known names, so it would not notice a surplus row, such as one for the
    // deleted reference. The count does.
    QCOMPARE(summary->rows.size(), std::size_t(withRows.size()));
}

void TestSummary::jobsThatCannotBeReadGiveNothing()
{
    TempDataHome home;
    // Has refs but no jobs table, so that opening succeeds and the read of the jobs is what fails.
    QVERIFY(home.writeDatabase(QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT);")));
    store::Database db;
    QVERIFY(home.openDatabase(db));
    TraceCapture trace;
    const std::optional<Summary> summary =
        summarize(db, {{day("20240101"), day("20241231")}, BucketKind::Month, Qt::Monday, 60, 10});
    // No value, as opposed to a summary without rows: a caller can tell a failed read from a
    // period without jobs, and finds the reason in lastError.
    QVERIFY(!summary);
    QVERIFY(db.lastError().code != 0);
    QCOMPARE(trace.lines.last(), onSharedBackend()
                                     ? QStringLiteral("PostgreSQL error 42P01 (relation \"jobs\" does not exist)")
                                     : QStringLiteral("SQLite error 1 (no such table: jobs)"));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSummary)
#include "tst_summary.moc"
