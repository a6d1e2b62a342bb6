#include "report/reportrun.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace report;

namespace {
// Records what the run hands to its output; each step's answer can be scripted.
class RecordingOutput : public ReportOutput {
public:
    Step begin(const ReportHeader& header) override
    {
        calls << QStringLiteral("begin %1 @%2").arg(header.referenceName).arg(header.rate);
        return beginAnswer;
    }
    Step rowStart() override
    {
        calls << QStringLiteral("rowStart");
        if (rowStartsGoing > 0) {
            --rowStartsGoing;
            return Step::Go;
        }
        return rowStartAnswer;
    }
    void row(const ReportJob& job) override
    {
        calls << QStringLiteral("row %1 %2 %3").arg(job.displayDate).arg(job.roundedMs).arg(job.description);
    }
    bool finish(const ReportTotals& totals) override
    {
        calls << QStringLiteral("finish %1 @%2 = %3").arg(totals.totalMs).arg(totals.rate).arg(totals.amount);
        if (onFinish)
            onFinish();
        return finishAnswer;
    }
    void finishEmpty() override { calls << QStringLiteral("finishEmpty"); }
    QString fileName() const override { return QStringLiteral("out"); }

    QStringList calls;
    Step beginAnswer = Step::Go;
    Step rowStartAnswer = Step::Go;
    int rowStartsGoing = 0; ///< rowStart() says Go this many times before it gives rowStartAnswer
    bool finishAnswer = true;
    std::function<void()> onFinish; ///< what happens elsewhere while the file is written
};

// Acme (rate 45) has three jobs: 20 min reported on 1 Mar, 90 min on 15 Mar, 61 s on 2 Apr; Free has
// rate 0 and one job. Saved out of date order on purpose.
const QString jobsSql = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                       "INSERT INTO refs VALUES ('Free', 0);"
                                       "INSERT INTO jobs VALUES (1, '20240315', 5400000, 0, 'Design review');"
                                       "INSERT INTO jobs VALUES (1, '20240301', 1200000, 1, 'first\nsecond');"
                                       "INSERT INTO jobs VALUES (2, '20240310', 600000, 0, 'free work');"
                                       "INSERT INTO jobs VALUES (1, '20240402', 61000, 0, '');");

struct Run {
    explicit Run(const QString& sql = jobsSql)
    {
        QVERIFY(home.writeDatabase(currentSchemaSql() + sql));
        QVERIFY(home.openDatabase(db));
        request.referenceName = QStringLiteral("Acme");
        request.defaultRate = 60;
        request.roundingStep = 15;
        request.dateFormat = QStringLiteral("dd/mm/yy");
    }
    ReportOutcome go()
    {
        return runReport(db, request, output, [this](const QString& l) { listing << l; }).outcome;
    }
    QStringList checked() const { return home.rows(QStringLiteral("SELECT checked FROM jobs ORDER BY rowid;")); }

    TempDataHome home;
    store::Database db;
    ReportRequest request;
    RecordingOutput output;
    QStringList listing;
    TraceCapture capture;
    QStringList& traces = capture.lines;
};
} // namespace

Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(ReportOutcome)

class TestReportRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selections_data();
    void selections();
    void unreportedMarksThenFindsNothing();
    void marksExactlyWhatWasRead();
    void jobsThatCannotBeMarkedAreTold();
    void oddStoredDurations();
    void durationsOfEveryStoredType_data();
    void durationsOfEveryStoredType();
    void jobsTableOfAnotherLayoutReadByPosition();
    void defaultRateWhenTheReferenceHasNone();
    void endedRunsMarkNothing_data();
    void endedRunsMarkNothing();
    void noReferenceDoesNothing();
    void storedTextAsTheQueryReadsIt_data();
    void storedTextAsTheQueryReadsIt();
    void manyJobsReadAhead_data();
    void manyJobsReadAhead();
    void amounts_data();
    void amounts();
};

void TestReportRun::selections_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("listing");

    const QStringList march15{"15/03/24 - 01:30:00 Design review"};
    const QString april = QStringLiteral("02/04/24 - 00:01:01 ");
    QTest::newRow("unreported") << Selection::Unreported << QDate() << QDate()
                                << "SELECT *, rowid FROM jobs where refid='1' AND checked IS NOT 1;"
                                << (march15 + QStringList{april});
    QTest::newRow("all records, in saving order")
        << Selection::AllRecords << QDate() << QDate() << "SELECT *, rowid FROM jobs where refid='1';"
        << QStringList{march15.first(), "01/03/24 - 00:20:00 first\nsecond", april};
    QTest::newRow("range takes both end days")
        << Selection::DateRange << QDate(2024, 3, 1) << QDate(2024, 3, 15)
        << "SELECT *, rowid FROM jobs where refid='1' AND datetime BETWEEN '20240301' AND '20240315';"
        << QStringList{march15.first(), "01/03/24 - 00:20:00 first\nsecond"};
    QTest::newRow("one-day range")
        << Selection::DateRange << QDate(2024, 4, 2) << QDate(2024, 4, 2)
        << "SELECT *, rowid FROM jobs where refid='1' AND datetime BETWEEN '20240402' AND '20240402';"
        << QStringList{april};
    QTest::newRow("from after to")
        << Selection::DateRange << QDate(2024, 4, 2) << QDate(2024, 3, 1)
        << "SELECT *, rowid FROM jobs where refid='1' AND datetime BETWEEN '20240402' AND '20240301';"
        << QStringList{"No Records Found"};
}

void TestReportRun::selections()
{
    QFETCH(Selection, selection);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, query);
    QFETCH(QStringList, listing);
    Run run;
    run.request.selection = selection;
    run.request.from = from;
    run.request.to = to;
    const ReportOutcome outcome = run.go();
    if (!onSharedBackend()) // the trace is the file's statement, as it always read
        QCOMPARE(run.traces.first(), query);
    QCOMPARE(run.listing, listing);
    QCOMPARE(outcome, listing == QStringList{"No Records Found"} ? ReportOutcome::NoRecords : ReportOutcome::Done);
    if (selection != Selection::Unreported)
        QCOMPARE(run.checked(), (QStringList{"0", "1", "0", "0"})); // only an unreported report marks
}

void TestReportRun::unreportedMarksThenFindsNothing()
{
    Run run;
    QCOMPARE(run.go(), ReportOutcome::Done);
    // Rounded to 15 minutes: 90 min stays, 61 s counts 15 min; the listing shows the stored times.
    QCOMPARE(run.output.calls, (QStringList{"begin Acme @45", "rowStart", "row 15/03/24 5400000 Design review",
                                            "rowStart", "row 02/04/24 900000 ", "finish 6300000 @45 = 78"}));
    if (!onSharedBackend()) // the traces are the file's statements, as they always read
        QCOMPARE(run.traces,
                 (QStringList{"SELECT *, rowid FROM jobs where refid='1' AND checked IS NOT 1;", "105 minutes",
                              "UPDATE jobs set checked=1 where refid='1' AND checked IS NOT 1 AND rowid<=4;",
                              "Jobs to checked"}));
    QCOMPARE(run.checked(), (QStringList{"1", "1", "0", "1"}));

    run.output.calls.clear();
    run.listing.clear();
    QCOMPARE(run.go(), ReportOutcome::NoRecords);
    QCOMPARE(run.listing, QStringList{"No Records Found"});
    QCOMPARE(run.output.calls, (QStringList{"begin Acme @45", "finishEmpty"}));
}

void TestReportRun::marksExactlyWhatWasRead()
{
    // A NULL and a stray text (on a shared database, a number other than 1) in checked are unreported:
    // listed, and then marked.
    Run run(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                           "INSERT INTO jobs VALUES (1, '20240301', 60000, NULL, 'null');"
                           "INSERT INTO jobs VALUES (1, '20240302', 60000, %1, 'text');"
                           "INSERT INTO jobs VALUES (1, '20240303', 60000, 1, 'reported');")
                .arg(onSharedBackend() ? QStringLiteral("2") : QStringLiteral("'x'")));
    // Another program wants to save a job for Acme while the report's file is being written: it waits for
    // the report (here it gives up at once), and the job it saves after the report stays unreported.
    store::Database other;
    QVERIFY(run.home.openDatabase(other));
    other.setLockWaitMs(50);
    const QString meanwhile =
        inSharedDialect(QStringLiteral("INSERT INTO jobs VALUES (1, '20240304', 60000, 0, 'meanwhile');"));
    bool savedMeanwhile = true;
    run.output.onFinish = [&] { savedMeanwhile = other.execute(meanwhile); };
    QCOMPARE(run.go(), ReportOutcome::Done);
    // A shared database does not hold the other program back today: its job is saved at once, and stays
    // unreported all the same.
    if (!onSharedBackend())
        QVERIFY(!savedMeanwhile);
    if (!savedMeanwhile)
        QVERIFY(other.execute(meanwhile));
    QCOMPARE(run.listing, (QStringList{"01/03/24 - 00:01:00 null", "02/03/24 - 00:01:00 text"}));
    QCOMPARE(run.home.rows(QStringLiteral("SELECT desc, checked FROM jobs ORDER BY rowid;")),
             (QStringList{"null|1", "text|1", "reported|1", "meanwhile|0"}));
}

// The file is out, but the marking fails (here a hand-made jobs table refuses it): the run says so, with the
// cause, and nothing is marked.
void TestReportRun::jobsThatCannotBeMarkedAreTold()
{
    Run run(
        QStringLiteral("DROP TABLE jobs;") +
        (onSharedBackend()
             ? QStringLiteral(
                   "CREATE TABLE jobs (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, refid bigint, "
                   "datetime text, duration bigint, checked integer CHECK (checked <> 1), \"desc\" text);")
             : QStringLiteral("CREATE TABLE jobs (refid INT, datetime TEXT, duration INT, checked INT CHECK (checked "
                              "<> 1), desc TEXT);")) +
        QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                       "INSERT INTO jobs VALUES (1, '20240301', 60000, 0, 'one');"
                       "INSERT INTO jobs VALUES (1, '20240302', 60000, 0, 'two');"));
    const ReportResult result = runReport(run.db, run.request, run.output, [](const QString&) {});
    // A shared database marks before it writes the file: a marking refused leaves no file to tell of.
    if (onSharedBackend()) {
        QCOMPARE(result.outcome, ReportOutcome::QueryFailed);
        QVERIFY(!run.output.calls.contains(QStringLiteral("finish 1800000 @45 = 22")));
    } else {
        QCOMPARE(result.outcome, ReportOutcome::MarkFailed);
        QVERIFY(run.output.calls.contains(QStringLiteral("finish 1800000 @45 = 22")));
    }
    if (onSharedBackend())
        QCOMPARE(result.error.sqlState, QStringLiteral("23514")); // check_violation
    else
        QCOMPARE(result.error.code & 0xff, 19); // SQLITE_CONSTRAINT
    QCOMPARE(run.checked(), (QStringList{"0", "0"}));
}

// Durations no Save writes, from a damaged or edited file: negative ones count as nothing, and sums and
// amounts stop at the end of the range (UBSan checks there is no overflow on the way).
void TestReportRun::oddStoredDurations()
{
    Run run(QStringLiteral("INSERT INTO refs VALUES ('Acme', 2147483647);"
                           "INSERT INTO jobs VALUES (1, '20240301', -5000, 0, 'negative');"
                           "INSERT INTO jobs VALUES (1, '20240302', 9223372036854775807, 0, 'largest');"
                           "INSERT INTO jobs VALUES (1, '20240303', 9223372036854775807, 0, 'again');"
                           "%1")
                .arg(onSharedBackend()
                         ? QString() // a shared database's durations are numbers alone
                         : QStringLiteral("INSERT INTO jobs VALUES (1, '20240304', '1e300', 0, 'text');")));
    run.request.selection = Selection::AllRecords;
    QCOMPARE(run.go(), ReportOutcome::Done);
    QCOMPARE(run.output.calls.at(2), QStringLiteral("row 01/03/24 0 negative"));
    QCOMPARE(run.listing.first(), QStringLiteral("01/03/24 - 00:00:00 negative"));
    QCOMPARE(run.output.calls.last(),
             QStringLiteral("finish %1 @2147483647 = %1").arg(std::numeric_limits<qint64>::max()));
}

void TestReportRun::durationsOfEveryStoredType_data()
{
    if (onSharedBackend())
        QSKIP("SQLite's loose types: a shared database's durations are numbers alone");
    // Only a value stored as an integer is taken as it is; any other is read from its text.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("integer") << "5400000" << qint64(5400000);
    QTest::newRow("largest integer") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("negative integer") << "-5" << qint64(0);
    QTest::newRow("real") << "2.5" << qint64(2);
    QTest::newRow("huge real") << "1.5e30" << qint64(1);
    QTest::newRow("text too long for an integer") << "'99999999999999999999999'" << qint64(1);
    QTest::newRow("hexadecimal text") << "'$FF'" << qint64(255);
    QTest::newRow("text with a blank") << "' 42000'" << qint64(42000);
    QTest::newRow("blob") << "X'3132'" << qint64(12);
    QTest::newRow("null") << "NULL" << qint64(0);
}

void TestReportRun::durationsOfEveryStoredType()
{
    QFETCH(QString, stored);
    QFETCH(qint64, ms);
    Run run(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                           "INSERT INTO jobs VALUES (1, '20240301', %1, 0, 'x');")
                .arg(stored));
    run.request.selection = Selection::AllRecords;
    run.request.roundingStep = 0;
    QCOMPARE(run.go(), ReportOutcome::Done);
    QCOMPARE(run.output.calls.at(2), QStringLiteral("row 01/03/24 %1 x").arg(ms));
}

void TestReportRun::jobsTableOfAnotherLayoutReadByPosition()
{
    if (onSharedBackend())
        QSKIP("a hand-made timer.dat's own layout; a shared database's tables are the program's");
    // Columns named otherwise than the program names them: read by position, as they always were.
    Run run(QStringLiteral("DROP TABLE jobs;"
                           "CREATE TABLE jobs (refid INT, datetime VARCHAR(255), minutes INT, checked INT, notes);"
                           "INSERT INTO refs VALUES ('Acme', 45);"
                           "INSERT INTO jobs VALUES (1, '20240301', 600000, 0, 'first');"
                           "INSERT INTO jobs VALUES (1, '20240302', 1200000, 1, 'second');"));
    QCOMPARE(run.go(), ReportOutcome::Done);
    QCOMPARE(run.listing, QStringList{"01/03/24 - 00:10:00 first"});
    QCOMPARE(run.checked(), (QStringList{"1", "1"}));
}

void TestReportRun::defaultRateWhenTheReferenceHasNone()
{
    Run run;
    run.request.referenceName = QStringLiteral("Free");
    run.request.roundingStep = 0;
    QCOMPARE(run.go(), ReportOutcome::Done);
    QCOMPARE(run.output.calls.last(), QStringLiteral("finish 600000 @60 = 10"));

    Run unknown;
    unknown.request.referenceName = QStringLiteral("Nobody");
    QCOMPARE(unknown.go(), ReportOutcome::NoRecords);
    if (!onSharedBackend()) // the trace is the file's statement, as it always read
        QCOMPARE(unknown.traces.first(),
                 QStringLiteral("SELECT *, rowid FROM jobs where refid='0' AND checked IS NOT 1;"));
}

void TestReportRun::endedRunsMarkNothing_data()
{
    QTest::addColumn<Step>("begin");
    QTest::addColumn<Step>("rowStart");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<ReportOutcome>("outcome");
    QTest::addColumn<int>("listed");
    QTest::newRow("report.pdf cannot be written")
        << Step::Failed << Step::Go << true << ReportOutcome::OutputFailed << 0;
    QTest::newRow("file dialog cancelled") << Step::Go << Step::Stop << true << ReportOutcome::Cancelled << 0;
    QTest::newRow("CSV file cannot be created") << Step::Go << Step::Failed << true << ReportOutcome::OutputFailed << 0;
    QTest::newRow("file not written whole") << Step::Go << Step::Go << false << ReportOutcome::OutputFailed << 2;
}

void TestReportRun::endedRunsMarkNothing()
{
    QFETCH(Step, begin);
    QFETCH(Step, rowStart);
    QFETCH(bool, finish);
    QFETCH(ReportOutcome, outcome);
    QFETCH(int, listed);
    Run run;
    run.output.beginAnswer = begin;
    run.output.rowStartAnswer = rowStart;
    run.output.finishAnswer = finish;
    QCOMPARE(run.go(), outcome);
    QCOMPARE(run.listing.size(), listed);
    QCOMPARE(run.checked(), (QStringList{"0", "1", "0", "0"}));
    // On a shared database the marking comes before the file and is taken back: the query, the marking and
    // its undoing are traced.
    if (!onSharedBackend())
        QCOMPARE(run.traces.size(), 1); // the query; no total, no marking
}

void TestReportRun::noReferenceDoesNothing()
{
    Run run;
    run.request.referenceName = QStringLiteral("   ");
    QCOMPARE(run.go(), ReportOutcome::NoReference);
    QVERIFY(run.output.calls.isEmpty());
    QVERIFY(run.traces.isEmpty());
}

// The read hands each job's text on as SQLite holds it: the output must get what the query's text()
// gives, whatever the bytes (blobs stand for text another program wrote).
void TestReportRun::storedTextAsTheQueryReadsIt_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("notes");
    QTest::newRow("plain") << QByteArray("20240301") << QByteArray("plain notes");
    QTest::newRow("byte order mark first") << QByteArray("20240301") << QByteArray("\xEF\xBB\xBFnotes");
    QTest::newRow("invalid bytes") << QByteArray("20240301")
                                   << QByteArray("a\xFF\xFE"
                                                 "b\xC0\xAF"
                                                 "c");
    QTest::newRow("sequence cut at the end") << QByteArray("20240301") << QByteArray("caf\xC3");
    QTest::newRow("encoded surrogate") << QByteArray("20240301") << QByteArray("x\xED\xA0\x80y");
    QTest::newRow("beyond the plane and accents")
        << QByteArray("20240301") << QByteArray("\xF0\x9F\x98\x80 gr\xC3\xBC\xC3\x9F");
    QTest::newRow("NUL inside") << QByteArray("20240301") << QByteArray("a\0b", 3);
    QTest::newRow("date beyond ASCII") << QByteArray("2024\xC3\xA9"
                                                     "301")
                                       << QByteArray("n");
    QTest::newRow("date with NUL") << QByteArray("2024\0"
                                                 "301",
                                                 8)
                                   << QByteArray("n");
    QTest::newRow("short date") << QByteArray("24") << QByteArray("n");
    QTest::newRow("long date") << QByteArray(40, '7') << QByteArray("n");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestReportRun::storedTextAsTheQueryReadsIt()
{
    if (onSharedBackend())
        QSKIP("the stored bytes are SQLite's: a shared database's text columns hold valid UTF-8 only");
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, notes);
    Run run(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                           "INSERT INTO jobs VALUES (1, X'%1', 60000, 0, X'%2');")
                .arg(QString::fromLatin1(date.toHex()), QString::fromLatin1(notes.toHex())));
    QCOMPARE(run.go(), ReportOutcome::Done);
    const QString shown = store::displayDateOf(QString::fromUtf8(date), run.request.dateFormat);
    const QString text = QString::fromUtf8(notes);
    QCOMPARE(run.output.calls.at(2), QStringLiteral("row %1 900000 %2").arg(shown, text));
    QCOMPARE(run.listing, QStringList{shown + QStringLiteral(" - 00:01:00 ") + text});
    QCOMPARE(run.checked(), QStringList{"1"});
}

// More jobs than the read hands over at once, the read held back by a small lead or free to run ahead,
// with notes longer than a whole hand-over among them; an output that stops part-way marks nothing.
void TestReportRun::manyJobsReadAhead_data()
{
    QTest::addColumn<qsizetype>("readAhead");
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<ReportOutcome>("outcome");
    QTest::newRow("held back") << qsizetype(0) << -1 << ReportOutcome::Done;
    QTest::newRow("running ahead") << (qsizetype(1) << 30) << -1 << ReportOutcome::Done;
    QTest::newRow("stopped part-way, held back") << qsizetype(0) << 2500 << ReportOutcome::Cancelled;
    QTest::newRow("stopped part-way, running ahead") << (qsizetype(1) << 30) << 2500 << ReportOutcome::Cancelled;
}

void TestReportRun::manyJobsReadAhead()
{
    if (onSharedBackend())
        QSKIP("the jobs are made with SQLite's own functions; the shared Unreported report reads before it writes");
    QFETCH(qsizetype, readAhead);
    QFETCH(int, stopAfter);
    QFETCH(ReportOutcome, outcome);
    constexpr int jobs = 6000;
    // Job i lasts i minutes; every 1000th has notes of 600,000 characters, the others of 200.
    Run run(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " INSERT INTO jobs SELECT 1, '20240301', 60000 * i, 0,"
                           " i || ' ' || replace(hex(zeroblob(CASE WHEN i % 1000 = 0 THEN 300000 ELSE 100 END)),"
                           " '00', 'ab') FROM n;")
                .arg(jobs));
    run.request.readAheadBytes = readAhead;
    run.request.roundingStep = 0;
    if (stopAfter > 0) {
        run.output.rowStartsGoing = stopAfter;
        run.output.rowStartAnswer = Step::Stop;
    }
    QCOMPARE(run.go(), outcome);
    const int listed = stopAfter > 0 ? stopAfter : jobs;
    QCOMPARE(run.listing.size(), listed);
    for (const int i : {1, 999, 1000, 1001, 2000, 2500, 3000, jobs}) {
        if (i > listed)
            continue;
        const QString notes = QString::number(i) + u' ' + QStringLiteral("ab").repeated(i % 1000 == 0 ? 300000 : 100);
        QCOMPARE(run.output.calls.at(2 * i), QStringLiteral("row 01/03/24 %1 %2").arg(60000 * i).arg(notes));
    }
    const QStringList checked = run.checked();
    QCOMPARE(checked.count(QStringLiteral("1")), stopAfter > 0 ? 0 : jobs);
    if (stopAfter < 0)
        QCOMPARE(run.output.calls.last(), QStringLiteral("finish %1 @45 = %2")
                                              .arg(qint64(60000) * jobs * (jobs + 1) / 2)
                                              .arg(amountFor(qint64(60000) * jobs * (jobs + 1) / 2, 45)));
}

void TestReportRun::amounts_data()
{
    QTest::addColumn<qint64>("totalMs");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("1 h 50 min at 45 rounds down") << qint64(6600000) << qint64(45) << qint64(82);
    QTest::newRow("10 min at 50") << qint64(600000) << qint64(50) << qint64(8);
    QTest::newRow("2 h at 45") << qint64(7200000) << qint64(45) << qint64(90);
    QTest::newRow("25 h at 40") << qint64(90000000) << qint64(40) << qint64(1000);
    QTest::newRow("700 h, beyond 32-bit milliseconds") << qint64(2520000000) << qint64(50) << qint64(35000);
}

void TestReportRun::amounts()
{
    QFETCH(qint64, totalMs);
    QFETCH(qint64, rate);
    QFETCH(qint64, amount);
    QCOMPARE(amountFor(totalMs, rate), amount);
}

QTEST_GUILESS_MAIN(TestReportRun)
#include "tst_reportrun.moc"
