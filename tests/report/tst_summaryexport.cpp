/*
 * Tests what is made from a finished summary: the tab-separated table, the CSV, the PDF and the
 * chart's geometry. summaryOf runs the SQL of a test through a temporary database and hands back
 * the Summary, which the test passes to the function under test. The text formats are compared
 * whole, the CSV is also parsed by Python, and the PDF is read back as words that linesOf joins
 * into lines. The chart is checked as plain rectangles and numbers, without drawing it.
 */
#include "report/summaryexport.h"

#include "pdftext.h"
#include "report/summarylayout.h"
#include "store/database.h"
#include "store/filewrite.h"
#include "tempdatahome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QTest>

using namespace report;

namespace {
// December 2026 by weeks from Monday: 1-6, 7-13, 14-20, 21-27, 28-31. Rounding to 10 minutes, a default
// rate of 60: Acme (100) 25 min reported and an hour unreported, Beta (no rate of its own) 10 min, and a
// name with double quotes (30) two hours.
const QString jobsSql = QStringLiteral("INSERT INTO refs VALUES ('Acme', 100);"
                                       "INSERT INTO refs VALUES ('Beta', 0);"
                                       "INSERT INTO refs VALUES ('Say \"hi\"', 30);"
                                       "INSERT INTO jobs VALUES (1, '20261201', 1500000, 1, '');"
                                       "INSERT INTO jobs VALUES (1, '20261208', 3600000, 0, '');"
                                       "INSERT INTO jobs VALUES (2, '20261202', 600000, 0, '');"
                                       "INSERT INTO jobs VALUES (3, '20261215', 7200000, 0, '');"
                                       "INSERT INTO jobs VALUES (3, '20270101', 7200000, 0, '');");

// A fixed month, so that no result hangs on the day the tests run. It starts on a Tuesday, which
// makes the first week six days long, and ends on a Thursday.
const Period december{QDate(2026, 12, 1), QDate(2026, 12, 31)};

// Returns the summary by value, since the database and its folder are gone on return. Any failure
// gives an empty Summary instead of an error, which then shows up in the caller's comparisons or
// row counts. Weeks start on Monday, the default rate is 60 and the rounding step 10 minutes for
// every caller.
Summary summaryOf(const QString& sql, const Period& period, BucketKind kind)
{
    TempDataHome home;
    if (!home.writeDatabase(currentSchemaSql() + sql))
        return {};
    store::Database db;
    if (!db.open(home.dataFolder() + QStringLiteral("timer.dat")))
        return {};
    return summarize(db, {period, kind, Qt::Monday, 60, 10}).value_or(Summary{});
}

// Many references, each with a job on every day of December.
QString manyReferencesSql(int count)
{
    QString sql;
    // Client r has the rate r and a job of 10 × r minutes on each day, so a higher number always
    // means more time, and no two clients tie. The jobs refer to r itself, which relies on a fresh
    // database numbering its references from 1. Names and days are padded to two digits, as in
    // Client 07 and 20261207.
    for (int r = 1; r <= count; ++r) {
        sql += QStringLiteral("INSERT INTO refs VALUES ('Client %1', %2);").arg(r, 2, 10, QChar(u'0')).arg(r);
        for (int d = 1; d <= 31; ++d)
            sql += QStringLiteral("INSERT INTO jobs VALUES (%1, '202612%2', %3, 0, '');")
                       .arg(r)
                       .arg(d, 2, 10, QChar(u'0'))
                       .arg(600000 * r);
    }
    return sql;
}
// The words on one baseline of a page, left to right: the table's cells stand apart, and their words'
// boxes differ in depth with their letters.
QList<PdfLine> linesOf(const QList<PdfWord>& words)
{
    QMap<std::pair<int, qint64>, QMap<double, PdfWord>> byLine;
    // Baselines are grouped to the nearest quarter of a unit, so 100.0 and 100.1 both become 400
    // and share a line. Within a line the left edge is the key, which sorts the words from left to
    // right.
    for (const PdfWord& word : words)
        byLine[{word.page, qRound64(word.baseline * 4)}].insert(word.box.left(), word);
    QList<PdfLine> lines;
    for (auto at = byLine.cbegin(); at != byLine.cend(); ++at) {
        PdfLine line;
        line.page = at.key().first;
        // The font of the leftmost word stands for the whole line; the test of many references
        // uses it to recognise total rows. Each line has at least one word, since a line's entry
        // is made by inserting one.
        line.font = at.value().first().font;
        QStringList texts;
        for (const PdfWord& word : at.value())
            texts << word.text;
        line.text = texts.join(u' ');
        lines << line;
    }
    return lines;
}
} // namespace

class TestSummaryExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableAsTheCommandLinePrintsIt();
    void csvWithTheCsvReportsConventions();
    void csvReadBackBySpreadsheetRules();
    void byPersonNamesWhoSaved();
    void pdfReadBack();
    void pdfOfManyReferencesAndDays();
    void chartBarsFromTheData();
    void chartNamesTheLargestAndGathersTheRest_data();
    void chartNamesTheLargestAndGathersTheRest();
    void niceScale_data();
    void niceScale();
};

void TestSummaryExport::tableAsTheCommandLinePrintsIt()
{
    const Summary summary = summaryOf(jobsSql, december, BucketKind::Week);
    // Columns are headed by the first day of their week, the first by the start of the period.
    // Acme's 25 minutes round up to 30, so its 1.5 hours at 100 make 150. The job of 1 January
    // 2027 is outside the period and appears nowhere.
    QCOMPARE(summaryTable(summary, BucketKind::Week),
             QStringLiteral("Reference\t2026-12-01\t2026-12-07\t2026-12-14\t2026-12-21\t2026-12-28\tTotal\tAmount\t"
                            "Unreported\n"
                            "Acme\t00:30:00\t01:00:00\t00:00:00\t00:00:00\t00:00:00\t01:30:00\t150\t01:00:00\n"
                            "Beta\t00:10:00\t00:00:00\t00:00:00\t00:00:00\t00:00:00\t00:10:00\t10\t00:10:00\n"
                            "Say \"hi\"\t00:00:00\t00:00:00\t02:00:00\t00:00:00\t00:00:00\t02:00:00\t60\t02:00:00\n"
                            "Total\t00:40:00\t01:00:00\t02:00:00\t00:00:00\t00:00:00\t03:40:00\t220\t03:10:00\n"));
    // Over a whole year the header is Reference, then twelve months, then Total. Counted from 0,
    // field 12 is therefore December and field 13 the total. Months are headed without a day.
    QCOMPARE(
        summaryTable(summaryOf(jobsSql, {QDate(2026, 1, 1), QDate(2026, 12, 31)}, BucketKind::Month), BucketKind::Month)
            .section(u'\t', 12, 13),
        QStringLiteral("2026-12\tTotal"));
}

void TestSummaryExport::csvWithTheCsvReportsConventions()
{
    const QByteArray csv = summaryCsv(summaryOf(jobsSql, december, BucketKind::Week), BucketKind::Week);
    // Times are whole minutes here and not hh:mm:ss. Text is quoted with inner quotes doubled,
    // numbers are bare, and lines end in CR LF. Beta's stored rate of 0 comes out as the default
    // 60. The Total row leaves the rate empty, and its two 220s are different things: 40 + 60 +
    // 120 minutes, and 150 + 10 + 60 in money.
    QCOMPARE(csv,
             QByteArrayLiteral("\"Reference\",\"Rate\",\"2026-12-01\",\"2026-12-07\",\"2026-12-14\",\"2026-12-21\","
                               "\"2026-12-28\",\"Total\",\"Amount\",\"Unreported\",\"Unreported amount\"\r\n"
                               "\"Acme\",100,30,60,0,0,0,90,150,60,100\r\n"
                               "\"Beta\",60,10,0,0,0,0,10,10,10,10\r\n"
                               "\"Say \"\"hi\"\"\",30,0,0,120,0,0,120,60,120,60\r\n"
                               "\"Total\",,40,60,120,0,0,220,220,190,170\r\n"));
}

// Python's csv module reads the file back into the same fields: the quoting holds.
void TestSummaryExport::csvReadBackBySpreadsheetRules()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("summary.csv"));
    QVERIFY(store::writeFileWhole(path, summaryCsv(summaryOf(jobsSql, december, BucketKind::Week), BucketKind::Week)));
    QProcess python;
    // With -c, sys.argv[1] is the first argument after the script, the path. The script fails if
    // the file starts with a byte order mark, and newline='' leaves the line ends to the csv
    // module.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "raw = open(sys.argv[1], 'rb').read()\n"
                                 "assert not raw.startswith(b'\\xef\\xbb\\xbf')\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                                 "print(json.dumps(rows))\n"),
                  path});
    // Also false when python3 cannot be started, so the test needs it on the path.
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The header, three references and the total. A quote that did not hold would split or join
    // rows or fields.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].toArray()[2].toString(), QStringLiteral("2026-12-01"));
    QCOMPARE(rows[3].toArray()[0].toString(), QStringLiteral("Say \"hi\""));
    // Field 4 is the week of 14 December: the name and the rate come first, then the weeks from
    // field 2 on. That puts the total in field 7.
    QCOMPARE(rows[3].toArray()[4].toString(), QStringLiteral("120"));
    QCOMPARE(rows[4].toArray()[0].toString(), QStringLiteral("Total"));
    QCOMPARE(rows[4].toArray()[1].toString(), QString());
    QCOMPARE(rows[4].toArray()[7].toString(), QStringLiteral("220"));
    // Each row needs all 11 fields, the Total row with its empty rate included, or its columns
    // would shift against the header.
    for (const QJsonValue& row : rows)
        QCOMPARE(row.toArray().size(), 11);
}

// Summed by person (a shared database's rows), the CSV gives who saved a row's jobs a column of its own and
// the table names the row by reference and person.
void TestSummaryExport::byPersonNamesWhoSaved()
{
    Summary summary = summaryOf(jobsSql, december, BucketKind::Week);
    // The rows are indexed below, so an empty summary from a failed setup has to stop the test
    // here.
    QCOMPARE(summary.rows.size(), std::size_t(3));
    // Set by hand on a summary by reference, as the writers look at this flag and the authors in
    // the rows. The figures are the same as in the tests above; just the naming may change.
    summary.byPerson = true;
    summary.rows[0].author = QStringLiteral("alice");
    summary.rows[1].author = QStringLiteral("bob");
    summary.rows[2].author = QStringLiteral("alice");
    // The extra column comes right after the name, so the Total row now has two empty fields
    // before its figures, for the person and the rate.
    QCOMPARE(
        summaryCsv(summary, BucketKind::Week),
        QByteArrayLiteral("\"Reference\",\"Saved by\",\"Rate\",\"2026-12-01\",\"2026-12-07\",\"2026-12-14\","
                          "\"2026-12-21\",\"2026-12-28\",\"Total\",\"Amount\",\"Unreported\",\"Unreported amount\"\r\n"
                          "\"Acme\",\"alice\",100,30,60,0,0,0,90,150,60,100\r\n"
                          "\"Beta\",\"bob\",60,10,0,0,0,0,10,10,10,10\r\n"
                          "\"Say \"\"hi\"\"\",\"alice\",30,0,0,120,0,0,120,60,120,60\r\n"
                          "\"Total\",,,40,60,120,0,0,220,220,190,170\r\n"));
    const QStringList table = summaryTable(summary, BucketKind::Week).split(u'\n');
    QCOMPARE(table.at(1).section(u'\t', 0, 0), QStringLiteral("Acme (alice)"));
    QCOMPARE(table.at(2).section(u'\t', 0, 0), QStringLiteral("Beta (bob)"));
    // The chart labels its series like the table does. The first series is the one with the most
    // time, here the two hours of the quoted name.
    QCOMPARE(chartLayout(summary, QRectF(0, 0, 400, 300), 6).series.front().name, QStringLiteral("Say \"hi\" (alice)"));
}

void TestSummaryExport::pdfReadBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("summary.pdf"));
    QVERIFY(writeSummaryPdf(path, summaryOf(jobsSql, december, BucketKind::Week), december, BucketKind::Week,
                            QStringLiteral("€")));
    // Checks the structure of the file first, before its text is read back.
    QVERIFY(qpdfCheck(path));
    const PdfContents pdf = readPdf(path);
    QVERIFY(pdf.loaded);
    QCOMPARE(pdf.pages, 1);
    QStringList lines;
    for (const PdfLine& line : linesOf(pdf.words))
        lines << line.text;
    QVERIFY2(lines.contains(QStringLiteral("Summary")), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(QStringLiteral("2026-12-01 to 2026-12-31, by week")));
    // The table's rows: each reference's times, then its money at its rate.
    const auto lineStarting = [&lines](const QString& start) {
        for (const QString& line : lines)
            if (line.startsWith(start))
                return line;
        return QString();
    };
    QCOMPARE(lineStarting(QStringLiteral("Acme")),
             QStringLiteral("Acme 00:30:00 01:00:00 00:00:00 00:00:00 00:00:00 01:30:00 01:00:00"));
    // The money line below Acme's times: 30 minutes at 100 are €50 and an hour €100, then the
    // total of €150 and the unreported €100.
    QCOMPARE(lineStarting(QStringLiteral("@ €100")), QStringLiteral("@ €100 per hour €50 €100 €0 €0 €0 €150 €100"));
    // The start includes the first digits of a time, so that another line beginning with "Total"
    // is not taken for this row.
    QCOMPARE(lineStarting(QStringLiteral("Total 00")),
             QStringLiteral("Total 00:40:00 01:00:00 02:00:00 00:00:00 00:00:00 03:40:00 03:10:00"));
    QVERIFY(
        lines.contains(QStringLiteral("Say \"hi\" 00:00:00 00:00:00 02:00:00 00:00:00 00:00:00 02:00:00 02:00:00")));
    // The bars' totals above them and the key.
    QStringList words;
    for (const PdfWord& word : pdf.words)
        words << word.text;
    // The bars' labels are written as h:mm, unlike the table's hh:mm:ss, so finding the exact word
    // 0:40 shows that the label is there and not the table's 00:40:00.
    QVERIFY(words.contains(QStringLiteral("0:40")));
    QVERIFY(words.contains(QStringLiteral("2:00")));
    QVERIFY(lines.join(u' ').contains(QStringLiteral("Acme Beta")) ||
            lines.join(u' ').contains(QStringLiteral("Say \"hi\" Acme Beta")));
}

// Forty references over 31 days: the days go on in further tables, the tables onto further pages, each
// page's table with its header again; every reference and the total row is there.
void TestSummaryExport::pdfOfManyReferencesAndDays()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("summary.pdf"));
    const Summary summary = summaryOf(manyReferencesSql(40), december, BucketKind::Day);
    // Makes sure that the setup worked: an empty summary would otherwise fail further down with
    // less to go by.
    QCOMPARE(summary.rows.size(), std::size_t(40));
    QVERIFY(writeSummaryPdf(path, summary, december, BucketKind::Day, QStringLiteral("$")));
    const PdfContents pdf = readPdf(path);
    QVERIFY(pdf.loaded);
    QVERIFY2(pdf.pages > 2, qPrintable(QString::number(pdf.pages)));
    int headers = 0;
    int totals = 0;
    QList<int> headerPages;
    for (const PdfLine& line : linesOf(pdf.words)) {
        if (line.text.startsWith(QStringLiteral("Reference "))) {
            ++headers;
            headerPages << line.page;
        }
        // The bold font tells a table's total row from other lines that begin with the same word.
        // Header lines need no such check.
        if (line.text.startsWith(QStringLiteral("Total ")) && line.font.contains(QStringLiteral("Bold")))
            ++totals;
    }
    // 31 days, the total and unreported in tables of 8 columns: 5 tables, each ending in its total row.
    QCOMPARE(totals, 5);
    // Five tables need five headers; more than that shows that a table which runs on to another
    // page repeats its header there.
    QVERIFY(headers > 5);
    // The first page is excused, as it need not hold a table. On any later page, rows without a
    // header could not be matched to their days.
    for (int page = 1; page <= pdf.pages; ++page)
        QVERIFY2(headerPages.contains(page) || page == 1, qPrintable(QString::number(page)));
    QCOMPARE(pdf.words.last().text.isEmpty(), false);
}

void TestSummaryExport::chartBarsFromTheData()
{
    const Summary summary = summaryOf(jobsSql, december, BucketKind::Week);
    // Round figures on purpose: five weeks share a width of 500, so each slot is 100 wide, and
    // with a scale of 120 minutes over a height of 100, 30 minutes are 25 high.
    const QRectF area(0, 0, 500, 100);
    const ChartLayout layout = chartLayout(summary, area);
    // The tallest bar, 2 hours, under a scale of 2 hours.
    QCOMPARE(layout.scaleMs, qint64(2 * 3600 * 1000));
    QCOMPARE(layout.bars.size(), std::size_t(5));
    // Largest first: Say "hi" (2 h), Acme (1.5 h), Beta.
    QCOMPARE(layout.series.size(), std::size_t(3));
    QCOMPARE(layout.series[0].name, QStringLiteral("Say \"hi\""));
    QCOMPARE(layout.series[1].name, QStringLiteral("Acme"));
    QCOMPARE(layout.series[2].name, QStringLiteral("Beta"));
    // Bars left to right in their slots; heights in proportion to their times, segments stacked upwards.
    for (std::size_t b = 0; b < layout.bars.size(); ++b) {
        // Every week has a bar, an empty one too, so a bar's index is its bucket's index.
        // Coordinates grow downwards: the bars stand on 100, the lower edge of the area.
        const ChartBar& bar = layout.bars[b];
        QCOMPARE(bar.bucket, b);
        QVERIFY(bar.rect.left() >= 100.0 * double(b) && bar.rect.right() <= 100.0 * double(b + 1));
        QCOMPARE(bar.rect.bottom(), 100.0);
        QCOMPARE(bar.totalMs, summary.bucketMs[b]);
    }
    const ChartBar& first = layout.bars[0];
    // The quoted name has no time in this week and so gets no segment. The segments keep the order
    // of the series, and their index points into layout.series, which is why they are 1 and 2.
    QCOMPARE(first.segments.size(), std::size_t(2));
    QCOMPARE(first.segments[0].series, std::size_t(1)); // Acme's 30 min at the bottom
    QCOMPARE(first.segments[0].rect.height(), 25.0);
    QCOMPARE(first.segments[1].series, std::size_t(2)); // Beta's 10 min on top of it
    // Touching edges: the upper segment starts exactly where the lower one ends, with no gap or
    // overlap.
    QCOMPARE(first.segments[1].rect.bottom(), first.segments[0].rect.top());
    // Acme's 30 and Beta's 10 minutes, 40 of the 120 on the scale.
    QCOMPARE(first.rect.height(), 100.0 / 120 * 40);
    QCOMPARE(layout.bars[2].rect.height(), 100.0);
    QVERIFY(layout.bars[3].segments.empty());
    // QCOMPARE's tolerance for doubles is relative, so against 0.0 the height must be exactly
    // zero.
    QCOMPARE(layout.bars[3].rect.height(), 0.0);
}

void TestSummaryExport::chartNamesTheLargestAndGathersTheRest_data()
{
    QTest::addColumn<int>("references");
    QTest::addColumn<QStringList>("series");
    // The names are the last two digits of the clients, largest first, since a higher number has
    // more time.
    QTest::newRow("six, all named") << 6 << QStringList{"06", "05", "04", "03", "02", "01"};
    QTest::newRow("seven: an Others of one would hide a name")
        << 7 << QStringList{"07", "06", "05", "04", "03", "02", "01"};
    // Others gathers clients 1 to 4, whose time equals that of client 10 (1 + 2 + 3 + 4 = 10). It
    // still comes last: its place does not depend on its size.
    QTest::newRow("ten: the six largest and Others") << 10 << QStringList{"10", "09", "08", "07", "06", "05", "Others"};
}

void TestSummaryExport::chartNamesTheLargestAndGathersTheRest()
{
    QFETCH(int, references);
    QFETCH(QStringList, series);
    const Summary summary = summaryOf(manyReferencesSql(references), december, BucketKind::Week);
    const ChartLayout layout = chartLayout(summary, QRectF(0, 0, 100, 100));
    QStringList names;
    // Others is recognised by its flag and not by its label, which a reference could bear as well.
    for (const ChartSeries& s : layout.series)
        names << (s.others ? QStringLiteral("Others") : s.name.right(2));
    QCOMPARE(names, series);
    // Others holds the time of every reference not named; every bar's segments add up to its bucket.
    qint64 shown = 0;
    for (const ChartSeries& s : layout.series)
        shown += s.totalMs;
    QCOMPARE(shown, summary.totalMs);
    for (const ChartBar& bar : layout.bars) {
        qint64 sum = 0;
        double height = 0;
        for (const ChartSegment& segment : bar.segments) {
            sum += segment.ms;
            height += segment.rect.height();
        }
        QCOMPARE(sum, summary.bucketMs[bar.bucket]);
        // An absolute tolerance, because adding up the segments' heights can differ from the bar's
        // own height in the last bits.
        QVERIFY(qAbs(height - bar.rect.height()) < 1e-9);
    }
}

void TestSummaryExport::niceScale_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("scale");
    // The expected scales are 1, 2 or 5 times a power of ten hours: the first such step that is
    // not below the time. A time equal to a step keeps it, one millisecond more moves on to the
    // next, and an hour is the least.
    constexpr qint64 hour = 3600 * 1000;
    QTest::newRow("nothing: an hour") << qint64(0) << hour;
    QTest::newRow("a minute: an hour") << qint64(60000) << hour;
    QTest::newRow("an hour") << hour << hour;
    QTest::newRow("just over an hour") << hour + 1 << 2 * hour;
    QTest::newRow("3 h") << 3 * hour << 5 * hour;
    QTest::newRow("6 h") << 6 * hour << 10 * hour;
    QTest::newRow("11 h") << 11 * hour << 20 * hour;
    QTest::newRow("21 h") << 21 * hour << 50 * hour;
    // The next step above this time would be 5 × 10^12 hours, about 1.8 × 10^19 ms, which is more
    // than a qint64 holds. The time itself is then the scale.
    QTest::newRow("the largest sum") << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
}

void TestSummaryExport::niceScale()
{
    QFETCH(qint64, ms);
    QFETCH(qint64, scale);
    QCOMPARE(niceScaleMs(ms), scale);
}

QTEST_GUILESS_MAIN(TestSummaryExport)
#include "tst_summaryexport.moc"
