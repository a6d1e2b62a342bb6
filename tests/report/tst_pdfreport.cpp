/*
 * Builds small timer databases in temporary folders, runs reports over them and checks the PDFs
 * left on disk, from text positions in mm to border lines and page operators. A PdfRun carries one
 * case: its constructor writes and opens the database, tests then adjust its public fields, and
 * go() runs the report and reads the file back into contents and lines. One such run over
 * mainSql() is made before the tests and shared by those that only look at the layout; the others
 * make their own or drive PdfReport directly. Making a PdfRun changes the process's current
 * directory, so relative file names resolve against the folder of the latest one.
 */
#include "report/pdfreport.h"

#include "fifowatch.h"
#include "pdftext.h"
#include "smalldisk.h"
#include "store/database.h"
#include "tempdatahome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace report;

namespace {

// Far below the blank's 1.569 mm and the 8 mm between text lines, so a match can neither confuse a
// cell with and without its leading blank nor pick up a neighbouring line.
constexpr double Tolerance = 0.25; // mm
// A 16-point baseline stands h / 2 + 0.3 x 5.644 mm below the top of its cell.
constexpr double RowBaseline = 4.0 + 1.693;
// The same sum for the 15 mm cells of the title and the reference line: 7.5 + 1.693 = 9.193 mm, so
// a cell whose top is at 10 has its baseline at 19.193.
constexpr double TitleBaseline = 7.5 + 1.693;
// One Helvetica blank at 16 points (0.278 em): the duration text's leading blank.
constexpr double Blank = 1.569;

// Takes its argument by value because replace() works in place. Doubling the quotes lets notes
// such as "not Acme's" stay one SQL literal.
QString sqlText(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Values go in by position, so their order has to follow the jobs table. The literal 0 is the
// checked column, which the failure tests read back to see that no job was marked. The date is
// quoted without escaping and must hold no quote itself.
QString jobSql(const QString& date, qint64 durationMs, const QString& notes, int refId = 1)
{
    return QStringLiteral("INSERT INTO jobs VALUES (") + QString::number(refId) + QStringLiteral(", '") + date +
           QStringLiteral("', ") + QString::number(durationMs) + QStringLiteral(", 0, ") + sqlText(notes) +
           QStringLiteral(");");
}

// No id is given, so the order of insertion decides which jobs belong to a reference: refId 1
// means the first one inserted, 2 the second.
QString referenceSql(const QString& name, int rate)
{
    return QStringLiteral("INSERT INTO refs VALUES (") + sqlText(name) + QStringLiteral(", ") + QString::number(rate) +
           QStringLiteral(");");
}

// A data folder holding timer.dat with the given rows, made the current directory as start-up leaves it,
// and the report.pdf that one run leaves there, read back.
struct PdfRun {
    // The rounding step is the one setting passed in; the rest of the request gets defaults that a
    // test may change before go(). The default rate of 60 differs from the rates the tests store,
    // so an amount shows which of the two was used.
    explicit PdfRun(const QString& sql, int roundingStep = 0)
    {
        QVERIFY(home.writeDatabase(currentSchemaSql() + sql));
        QVERIFY(db.open(home.dataFolder() + QStringLiteral("timer.dat")));
        QVERIFY(QDir::setCurrent(home.dataFolder()));
        request.referenceName = QStringLiteral("Acme");
        request.selection = Selection::AllRecords;
        request.defaultRate = 60;
        request.roundingStep = roundingStep;
        request.dateFormat = QStringLiteral("dd/mm/yy");
    }
    // Currency, threads and request are read here and not at construction, which is what lets
    // tests set them in between. The opened and listing lists are added to and never cleared, so a
    // second call would append to the first call's entries.
    ReportOutcome go()
    {
        // The relative name works because the constructor made the data folder current; file()
        // gives the same place as an absolute path for reading back.
        PdfReport output([this](const QString& path) { opened << path; }, QStringLiteral("report.pdf"), currency,
                         threads);
        const ReportOutcome outcome =
            runReport(db, request, output, [this](const QString& line) { listing << line; }).outcome;
        // A run may leave no regular file, as when a directory stands in its place; contents and
        // lines then keep their default values. The reading happens while output still exists, so
        // the report has to be complete by the time runReport returns.
        if (QFileInfo(file()).isFile()) {
            contents = readPdf(file());
            lines = pdfLines(contents.words);
        }
        return outcome;
    }
    QString file() const { return home.dataFolder() + QStringLiteral("report.pdf"); }

    // The cells of the row whose top is at the given mm on a page, left to right, each as the column it
    // starts in (10, 40 or 70) and its text, a leading blank shown where the text stands one blank to
    // the right of the cell's inset, so " 01:50:00" reads as the time cell holds it.
    QStringList cellsAt(int page, double top) const
    {
        QStringList cells;
        for (const PdfLine& line : lines) {
            if (line.page != page || qAbs(line.baseline - (top + RowBaseline)) > Tolerance)
                continue;
            // Text that starts at none of the known columns keeps this form, with its real left
            // edge, so a misplaced cell shows up in the comparison instead of being dropped.
            QString cell = QStringLiteral("at %1:%2").arg(line.box.left()).arg(line.text);
            // Text is inset 1 mm from its column. A time cell at column 40 therefore starts at 41
            // mm, or at 42.569 mm with its leading blank; the second gives an inset of 1.569,
            // which equals Blank and yields "40: ".
            for (const int column : {10, 40, 70}) {
                const double inset = line.box.left() - (column + 1.0);
                if (qAbs(inset) < Tolerance)
                    cell = QString::number(column) + u':' + line.text;
                else if (qAbs(inset - Blank) < Tolerance)
                    cell = QString::number(column) + QStringLiteral(": ") + line.text;
            }
            cells << cell;
        }
        return cells;
    }
    // Compares the whole line and returns the first match in the order of lines, or nothing when
    // no line has exactly that text.
    std::optional<PdfLine> lineWith(const QString& text) const
    {
        for (const PdfLine& line : lines) {
            if (line.text == text)
                return line;
        }
        return std::nullopt;
    }

    // Declared before db, so the database is destroyed first and the folder holding its file after
    // it.
    TempDataHome home;
    store::Database db;
    ReportRequest request;
    QString currency = QStringLiteral("$");
    QStringList opened;
    QStringList listing;
    PdfContents contents;
    QList<PdfLine> lines;
    int threads = 0; // packing the pages; 0: by the cores
};

// How thick a horizontal line through (x, y) mm is, summed down across it in mm.
double thicknessAt(const PdfRaster& raster, double x, double y)
{
    double dark = 0;
    // Samples a strip reaching half a millimetre to either side of y, each sample standing for 0.1
    // mm. A 0.2 mm line darkens two of them and gives 0.2. The strip is narrow enough to miss the
    // text of the rows above and below, whose baselines lie 2.3 mm above the row's bottom edge.
    for (double step = -0.5; step < 0.5; step += 0.1)
        dark += raster.darkness(x, y + step);
    return dark * 0.1;
}

const QString longNotes = QStringLiteral("Reworked the invoice layout after the client asked for wider margins, a "
                                         "larger logo and the totals");

// Acme at rate 45 with 1 h 50 min of jobs: one-line notes, three lines, notes that wrap, no notes.
QString mainSql()
{
    // Acme's durations add up to 6,600,000 ms, or 01:50:00. The hour stored for the second
    // reference would turn the total into 02:50:00 if it slipped in. Each job's notes set the
    // height of its row, so adding or reordering jobs moves the row positions that the layout
    // tests expect.
    return referenceSql(QStringLiteral("Acme"), 45) + referenceSql(QStringLiteral("Other"), 10) +
           jobSql(QStringLiteral("20240315"), 1800000, QStringLiteral("Design review")) +
           jobSql(QStringLiteral("20240316"), 600000, QStringLiteral("Call")) +
           jobSql(QStringLiteral("20240317"), 1200000, QStringLiteral("first\nsecond\nthird")) +
           jobSql(QStringLiteral("20240318"), 600000, QStringLiteral("After three lines")) +
           jobSql(QStringLiteral("20240330"), 3600000, QStringLiteral("not Acme's"), 2) +
           jobSql(QStringLiteral("20240319"), 1200000, longNotes) +
           jobSql(QStringLiteral("20240320"), 600000, QString()) +
           jobSql(QStringLiteral("20240321"), 600000, QStringLiteral("After empty"));
}

// Acme with that many jobs of one line each, notes that change on every line so that the pages do not pack
// small: 3000 jobs fill 116 pages.
QString numberedJobsSql(int jobs)
{
    // A single transaction around the inserts saves a commit for each of the thousands of rows.
    QString sql = QStringLiteral("BEGIN;") + referenceSql(QStringLiteral("Acme"), 45);
    // The durations grow by one millisecond a job. The product is taken in 64 bits, so it does not
    // wrap for the job counts used here, and is written in base 36 to give short notes with little
    // in common from one line to the next.
    for (int job = 0; job < jobs; ++job)
        sql += jobSql(QStringLiteral("20240315"), 600000 + job, QString::number(quint64(job) * 2654435761U, 36));
    return sql + QStringLiteral("COMMIT;");
}

// A row for each number of threads the pages are packed on: one, and more than one.
void addThreadCounts()
{
    // The column name has to match what the tests fetch. Both tests that call this take their rows
    // from here alone.
    QTest::addColumn<int>("threads");
    for (const int threads : {1, 2, 4})
        QTest::addRow("%d thread(s)", threads) << threads;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the test of the same name. The order matters to writtenAndOpened, which needs the
// current directory that the shared run set.
class TestPdfReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void writtenAndOpened();
    void head_data();
    void head();
    void rows_data();
    void rows();
    void longNotesWrapWithinTheColumn();
    void headingAndTotalBorders();
    void totals_data();
    void totals();
    void amountLineInTheCurrency_data();
    void amountLineInTheCurrency();
    void twentyFourthJobStartsPageTwo();
    void noJobsGivesTheHeadOnlyAndIsNotOpened();
    void textAsTyped_data();
    void textAsTyped();
    void unwritableReportFailsAtBegin();
    void aFifoInTheReportsPlaceIsReplaced();
    void fullDiskFailsAndMarksNothing_data();
    void fullDiskFailsAndMarksNothing();
    void givenUpHalfWayKeepsTheEarlierReport_data();
    void givenUpHalfWayKeepsTheEarlierReport();
    void pageContentsAsBefore_data();
    void pageContentsAsBefore();

private:
    // The run over mainSql(), made in initTestCase and only read afterwards. A test that needs
    // other data or settings makes a PdfRun of its own.
    std::unique_ptr<PdfRun> m_main;
    // Starts as something other than Done, so the check for Done can pass only if go() has set it.
    ReportOutcome m_mainOutcome = ReportOutcome::NoReference;
};

void TestPdfReport::initTestCase()
{
    m_main = std::make_unique<PdfRun>(mainSql());
    m_mainOutcome = m_main->go();
    // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them works on a
    // report that could not be read.
    QVERIFY(m_main->contents.loaded);
}

void TestPdfReport::cleanupTestCase()
{
    // Ends the shared run, its database and its folder once the last test is over, without waiting
    // for the test object to be destroyed.
    m_main.reset();
}

void TestPdfReport::writtenAndOpened()
{
    QCOMPARE(m_mainOutcome, ReportOutcome::Done);
    QCOMPARE(m_main->opened, QStringList{QStringLiteral("report.pdf")});
    // The opener got a relative name, looked up here as a viewer started from this process would
    // see it. That holds only until another PdfRun changes the current directory.
    QVERIFY(QFileInfo(QDir::current(), m_main->opened.first()).exists());

    QString problems;
    QVERIFY2(qpdfCheck(m_main->file(), &problems), qPrintable(problems));
    const PdfContents& contents = m_main->contents;
    QVERIFY(contents.pdfMajor > 1 || (contents.pdfMajor == 1 && contents.pdfMinor >= 3));
    QCOMPARE(contents.pageSizes.size(), 1);
    QVERIFY(qAbs(contents.pageSizes.first().width() - 210.0) < 0.1);
    QVERIFY(qAbs(contents.pageSizes.first().height() - 297.0) < 0.1);

    QStringList fonts;
    // Helvetica and Helvetica-Bold are among the standard fonts a PDF may name without carrying
    // them, hence Type 1 and not embedded. The names are sorted below because their order in the
    // file does not matter.
    for (const PdfFont& font : contents.fonts) {
        fonts << font.name;
        QVERIFY2(font.type1, qPrintable(font.name));
        QVERIFY2(!font.embedded, qPrintable(font.name));
    }
    fonts.sort();
    QCOMPARE(fonts, (QStringList{QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold")}));
    // Bold for the title and the reference line only.
    for (const PdfLine& line : m_main->lines)
        QCOMPARE(line.font, line.baseline < 40 ? QStringLiteral("Helvetica-Bold") : QStringLiteral("Helvetica"));
}

void TestPdfReport::head_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<double>("x"); // left edge, or centre when centred
    QTest::addColumn<double>("baseline");

    // The cell starts at 10, so its centre is 10 + 142 / 2 = 81 mm, against 105 mm for the centre
    // of the page. Its baseline is expected at 10 + 9.193 = 19.193 mm.
    QTest::newRow("title centred in its 142 mm cell, not on the page")
        << QStringLiteral("Timer Report") << true << 81.0 << 10 + TitleBaseline;
    QTest::newRow("reference line") << QStringLiteral("Reference : Acme") << false << 11.0 << 25 + TitleBaseline;
}

void TestPdfReport::head()
{
    QFETCH(QString, text);
    QFETCH(bool, centred);
    QFETCH(double, x);
    QFETCH(double, baseline);

    const std::optional<PdfLine> line = m_main->lineWith(text);
    QVERIFY(line);
    QCOMPARE(line->page, 1);
    QCOMPARE(line->font, QStringLiteral("Helvetica-Bold"));
    const double actualX = centred ? line->box.center().x() : line->box.left();
    QVERIFY2(qAbs(actualX - x) < Tolerance, qPrintable(QString::number(actualX)));
    QVERIFY2(qAbs(line->baseline - baseline) < Tolerance, qPrintable(QString::number(line->baseline)));
}

void TestPdfReport::rows_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<QStringList>("cells");

    // Each job takes 8 mm for every line of its notes and a gap of 2 mm. From 48 that gives 58 and
    // 68 after one-line jobs, 94 after three lines (68 + 24 + 2), 104, and 122 after the notes
    // that wrap onto two lines (104 + 16 + 2).
    QTest::newRow("headings") << 40.0 << QStringList{"10:Date", "40:hh:mm:ss", "70:Description"};
    QTest::newRow("first job at 48") << 48.0 << QStringList{"10:15/03/24", "40: 00:30:00", "70:Design review"};
    QTest::newRow("second job 10 lower") << 58.0 << QStringList{"10:16/03/24", "40: 00:10:00", "70:Call"};
    QTest::newRow("three lines: date and time on the first")
        << 68.0 << QStringList{"10:17/03/24", "40: 00:20:00", "70:first"};
    // The second and third lines stand 8 mm apart with nothing in the date and time columns, so
    // their lists hold the description alone.
    QTest::newRow("three lines: the second") << 76.0 << QStringList{"70:second"};
    QTest::newRow("three lines: the third") << 84.0 << QStringList{"70:third"};
    QTest::newRow("after three lines, 26 lower")
        << 94.0 << QStringList{"10:18/03/24", "40: 00:10:00", "70:After three lines"};
    QTest::newRow("empty notes") << 122.0 << QStringList{"10:20/03/24", "40: 00:10:00"};
    QTest::newRow("empty notes took one line") << 132.0 << QStringList{"10:21/03/24", "40: 00:10:00", "70:After empty"};
    // 1 h 50 min at 45 an hour is 82.50, printed as 82.
    QTest::newRow("total row") << 142.0 << QStringList{"10:Total", "40: 01:50:00", "70:@ $45 per hour = $82"};
    QTest::newRow("nothing after the total") << 152.0 << QStringList{};
}

void TestPdfReport::rows()
{
    QFETCH(double, top);
    QFETCH(QStringList, cells);
    // The whole list is compared, so stray text on the same baseline fails the row just as a
    // missing cell does.
    QCOMPARE(m_main->cellsAt(1, top), cells);
}

// The notes start at 104, two jobs after the three-line one, and the job after them at 122.
void TestPdfReport::longNotesWrapWithinTheColumn()
{
    QList<PdfLine> wrapped;
    for (const PdfLine& line : m_main->lines) {
        // Leaves out the date and time of the same row, which start left of 60 mm. The two lines
        // of notes have their baselines at 109.693 and 117.693, while the next job's is at
        // 127.693, outside the band.
        if (line.baseline > 104 && line.baseline < 122 && line.box.left() > 60)
            wrapped << line;
    }
    QCOMPARE(wrapped.size(), 2);
    QStringList texts;
    for (int i = 0; i < wrapped.size(); ++i) {
        const PdfLine& line = wrapped[i];
        texts << line.text;
        QVERIFY2(qAbs(line.baseline - (104 + 8 * i + RowBaseline)) < Tolerance, qPrintable(line.text));
        QVERIFY2(qAbs(line.box.left() - 71) < Tolerance, qPrintable(line.text));
        QVERIFY2(line.box.width() <= 140, qPrintable(line.text));
    }
    // Joining with one blank restores the notes only if the break took the place of exactly one
    // blank and no word was lost, repeated or split.
    QCOMPARE(texts.join(u' '), longNotes);

    // Wrapped where the next word no longer fits, not earlier.
    const QString nextWord = texts[1].section(u' ', 0, 0);
    std::optional<PdfWord> word;
    // The baseline is compared as well as the text, because a word such as "the" may also stand on
    // the first line.
    for (const PdfWord& candidate : m_main->contents.words) {
        if (candidate.text == nextWord && qAbs(candidate.baseline - wrapped[1].baseline) < Tolerance)
            word = candidate;
    }
    QVERIFY(word);
    // The first line, a blank and the next word together would exceed the 140 mm of usable width,
    // so breaking any later was impossible.
    QVERIFY(wrapped[0].box.width() + Blank + word->box.width() > 140);
    // Only the date and the time are compared here; the notes that follow them were checked above.
    QCOMPARE(m_main->cellsAt(1, 104).mid(0, 2), (QStringList{"10:19/03/24", "40: 00:20:00"}));
}

void TestPdfReport::headingAndTotalBorders()
{
    const PdfRaster raster = renderPdfPage(m_main->file(), 1);
    QVERIFY(raster.width > 0);
    // Each line spans all three columns and runs on to the right edge of the page.
    const auto drawn = [](double thickness) { return thickness > 0.14 && thickness < 0.26; };
    // The points fall in the date column (12 and 38), the time column (55) and the description
    // (150), with the last one half a millimetre from the edge of the 210 mm page.
    for (const double x : {12.0, 38.0, 55.0, 150.0, 209.5}) {
        QVERIFY2(drawn(thicknessAt(raster, x, 48)), qPrintable(QStringLiteral("under the headings at %1").arg(x)));
        QVERIFY2(drawn(thicknessAt(raster, x, 142)), qPrintable(QStringLiteral("over the total at %1").arg(x)));
        // Above the headings, between the first two jobs and under the total, where the cells must
        // have no border.
        for (const double y : {40.0, 58.0, 150.0})
            QVERIFY2(thicknessAt(raster, x, y) < 0.02, qPrintable(QStringLiteral("no line at %1, %2").arg(x).arg(y)));
    }
}

void TestPdfReport::totals_data()
{
    QTest::addColumn<qint64>("storedMs");
    QTest::addColumn<int>("roundingStep");
    QTest::addColumn<int>("rate"); // the reference's own
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("time"); // in the job's row and in the total row alike
    QTest::addColumn<QString>("amount");

    // The amount drops the half: 1 h 50 min at 45 is 82.50 and shows as 82, and 30 minutes at 45
    // is 22.50 and shows as 22.
    QTest::newRow("1 h 50 min at 45 rounds down") << qint64(6600000) << 0 << 45 << " 01:50:00"
                                                  << " 01:50:00"
                                                  << "@ $45 per hour = $82";
    // Hours go on counting past 24 and take a third digit when needed, instead of wrapping into
    // days.
    QTest::newRow("25 h") << qint64(90000000) << 0 << 40 << " 25:00:00"
                          << " 25:00:00"
                          << "@ $40 per hour = $1000";
    QTest::newRow("a week of 168 h") << qint64(604800000) << 0 << 40 << " 168:00:00"
                                     << " 168:00:00"
                                     << "@ $40 per hour = $6720";
    // With a step of 15, the stored 20 minutes become 30 in the PDF and in the amount, while the
    // listing keeps 20.
    QTest::newRow("rounded up to 15 min, listed as stored") << qint64(1200000) << 15 << 45 << " 00:20:00"
                                                            << " 00:30:00"
                                                            << "@ $45 per hour = $22";
    // A stored rate of 0 makes the request's default of 60 apply: 10 minutes at 60 an hour is 10.
    QTest::newRow("no rate of its own: the default") << qint64(600000) << 0 << 0 << " 00:10:00"
                                                     << " 00:10:00"
                                                     << "@ $60 per hour = $10";
}

void TestPdfReport::totals()
{
    QFETCH(qint64, storedMs);
    QFETCH(int, roundingStep);
    QFETCH(int, rate);
    QFETCH(QString, listed);
    QFETCH(QString, time);
    QFETCH(QString, amount);

    PdfRun run(referenceSql(QStringLiteral("Acme"), rate) +
                   jobSql(QStringLiteral("20240315"), storedMs, QStringLiteral("Work")),
               roundingStep);
    QCOMPARE(run.go(), ReportOutcome::Done);
    // The listing and the PDF are given separate expected times, since rounding changes only the
    // latter.
    QCOMPARE(run.listing, QStringList{"15/03/24 -" + listed + " Work"});
    QCOMPARE(run.cellsAt(1, 48), (QStringList{"10:15/03/24", "40:" + time, "70:Work"}));
    QCOMPARE(run.cellsAt(1, 58), (QStringList{"10:Total", "40:" + time, "70:" + amount}));
}

void TestPdfReport::amountLineInTheCurrency_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount");
    QTest::newRow("dollar") << "$"
                            << "@ $45 per hour = $82";
    QTest::newRow("euro, which the fonts show") << "€"
                                                << "@ €45 per hour = €82";
    QTest::newRow("pound") << "£"
                           << "@ £45 per hour = £82";
    // Signs the fonts cannot show are replaced: a known currency by its three-letter code, an
    // unknown one by the general currency sign. Plain letters such as "kr" pass through unchanged.
    QTest::newRow("rupee, as its code") << "₹"
                                        << "@ INR45 per hour = INR82";
    QTest::newRow("zloty, as its code") << "zł"
                                        << "@ PLN45 per hour = PLN82";
    QTest::newRow("kroner, as typed") << "kr"
                                      << "@ kr45 per hour = kr82";
    QTest::newRow("a sign neither shown nor known") << "₿"
                                                    << "@ ¤45 per hour = ¤82";
}

// The currency takes the dollar's place in the amount line, in the same cell; nothing else changes.
void TestPdfReport::amountLineInTheCurrency()
{
    QFETCH(QString, currency);
    QFETCH(QString, amount);
    PdfRun run(referenceSql(QStringLiteral("Acme"), 45) +
               jobSql(QStringLiteral("20240315"), 6600000, QStringLiteral("Work")));
    // Set after construction, since go() is what passes the currency on to PdfReport.
    run.currency = currency;
    QCOMPARE(run.go(), ReportOutcome::Done);
    QCOMPARE(run.cellsAt(1, 48), (QStringList{"10:15/03/24", "40: 01:50:00", "70:Work"}));
    QCOMPARE(run.cellsAt(1, 58), (QStringList{"10:Total", "40: 01:50:00", "70:" + amount}));
    QCOMPARE(run.contents.pages, 1);
}

// Rows of 10 from 48: the 23rd starts at 268, its empty remainder cell moves to page 2 and takes the gap
// there.
void TestPdfReport::twentyFourthJobStartsPageTwo()
{
    QString sql = referenceSql(QStringLiteral("Acme"), 45);
    // Twenty-four jobs of 10 minutes make 04:00:00, which at 45 an hour is 180. The 23rd starts at
    // 48 + 22 x 10 = 268 mm.
    for (int job = 1; job <= 24; ++job)
        sql += jobSql(QStringLiteral("20240315"), 600000, QStringLiteral("Job %1").arg(job));
    PdfRun run(sql);
    QCOMPARE(run.go(), ReportOutcome::Done);
    QCOMPARE(run.contents.pageSizes.size(), 2);

    QCOMPARE(run.cellsAt(1, 268), (QStringList{"10:15/03/24", "40: 00:10:00", "70:Job 23"}));
    // Page 2 begins with the 2 mm gap left over from job 23, so job 24 stands at 12 mm instead of
    // 10 and the total 10 mm below it.
    QCOMPARE(run.cellsAt(2, 12), (QStringList{"10:15/03/24", "40: 00:10:00", "70:Job 24"}));
    QCOMPARE(run.cellsAt(2, 22), (QStringList{"10:Total", "40: 04:00:00", "70:@ $45 per hour = $180"}));
    QStringList pageTwo;
    for (const PdfLine& line : run.lines) {
        if (line.page == 2)
            pageTwo << line.text;
    }
    // Lists all the text of the page, which also shows that the title and the headings are not
    // repeated there. The times have no leading blank here because only cellsAt adds it, from the
    // position.
    QCOMPARE(pageTwo, (QStringList{"15/03/24", "00:10:00", "Job 24", "Total", "04:00:00", "@ $45 per hour = $180"}));
}

void TestPdfReport::noJobsGivesTheHeadOnlyAndIsNotOpened()
{
    PdfRun run(referenceSql(QStringLiteral("Acme"), 45) +
               jobSql(QStringLiteral("20240315"), 600000, QStringLiteral("Other's"), 2));
    // Put there first so that the checks below can tell a newly written report from a file left
    // untouched: having no records still replaces the old one.
    QVERIFY(run.home.writeFile(QStringLiteral("report.pdf"), "an older report"));
    QCOMPARE(run.go(), ReportOutcome::NoRecords);
    QVERIFY(run.opened.isEmpty());

    QVERIFY(run.contents.loaded);
    QCOMPARE(run.contents.pageSizes.size(), 1);
    QStringList texts;
    for (const PdfLine& line : run.lines)
        texts << line.text;
    // With no jobs there is no total row either; the text ends with the column headings.
    QCOMPARE(texts, (QStringList{"Timer Report", "Reference : Acme", "Date", "hh:mm:ss", "Description"}));
    QCOMPARE(run.cellsAt(1, 40), (QStringList{"10:Date", "40:hh:mm:ss", "70:Description"}));
    QString problems;
    QVERIFY2(qpdfCheck(run.file(), &problems), qPrintable(problems));
}

void TestPdfReport::textAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownNotes");

    // Parentheses delimit strings in a PDF and a backslash escapes the next character, so
    // unescaped ones would cut the text short or corrupt the page. Names and notes ending in a
    // backslash cover the case where it would swallow the closing parenthesis.
    QTest::newRow("parentheses, unbalanced too") << "Acme (UK) Ltd)"
                                                 << "call (2nd) re: (draft"
                                                 << "Acme (UK) Ltd)"
                                                 << "call (2nd) re: (draft";
    QTest::newRow("backslashes") << "C:\\Clients\\Acme\\"
                                 << "path a\\b\\\\c \\"
                                 << "C:\\Clients\\Acme\\"
                                 << "path a\\b\\\\c \\";
    QTest::newRow("letters beyond the code page print as their base letter") << "Baťa Kuźma"
                                                                             << "ťź"
                                                                             << "Bata Kuzma"
                                                                             << "tz";
}

void TestPdfReport::textAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, notes);
    QFETCH(QString, shownName);
    QFETCH(QString, shownNotes);

    PdfRun run(referenceSql(name, 45) + jobSql(QStringLiteral("20240315"), 600000, notes));
    // The request has to ask for the reference under the name just stored; the constructor set it
    // to "Acme".
    run.request.referenceName = name;
    QCOMPARE(run.go(), ReportOutcome::Done);
    const std::optional<PdfLine> reference = run.lineWith("Reference : " + shownName);
    QVERIFY(reference);
    QVERIFY(qAbs(reference->baseline - (25 + TitleBaseline)) < Tolerance);
    QCOMPARE(run.cellsAt(1, 48), (QStringList{"10:15/03/24", "40: 00:10:00", "70:" + shownNotes}));
    QString problems;
    QVERIFY2(qpdfCheck(run.file(), &problems), qPrintable(problems));
}

// A directory in the file's place cannot be opened for writing, even by root.
void TestPdfReport::unwritableReportFailsAtBegin()
{
    PdfRun run(referenceSql(QStringLiteral("Acme"), 45) +
               jobSql(QStringLiteral("20240315"), 600000, QStringLiteral("Work")));
    // Made after the constructor, which has created the data folder and made it current, and
    // before either report tries to write there.
    QVERIFY(QDir(run.home.dataFolder()).mkdir(QStringLiteral("report.pdf")));

    // Given only an opener, PdfReport falls back to report.pdf in the current directory, the very
    // name the new directory occupies.
    PdfReport direct([](const QString&) {});
    QCOMPARE(direct.begin({QStringLiteral("Acme"), 45}), Step::Failed);
    QCOMPARE(direct.fileName(), QStringLiteral("report.pdf"));

    run.request.selection = Selection::Unreported;
    QCOMPARE(run.go(), ReportOutcome::OutputFailed);
    // An empty listing shows that the failure at the start stopped the run before any job was
    // listed, and checked still being 0 shows that none was marked.
    QVERIFY(run.listing.isEmpty());
    QVERIFY(run.opened.isEmpty());
    QCOMPARE(run.home.rows(QStringLiteral("SELECT checked FROM jobs;")), QStringList{"0"});
    QVERIFY(QFileInfo(run.file()).isDir());
}

// Writing to a FIFO would wait for a reader for ever: the report takes its place by the rename.
void TestPdfReport::aFifoInTheReportsPlaceIsReplaced()
{
    PdfRun run(referenceSql(QStringLiteral("Acme"), 45) +
               jobSql(QStringLiteral("20240315"), 600000, QStringLiteral("Work")));
    // Has to exist before go(), so that the report finds the FIFO already in its place.
    FifoWatch fifo(run.file());
    QVERIFY(fifo.isMade());
    QCOMPARE(run.go(), ReportOutcome::Done);
    QVERIFY(!fifo.wasOpened());
    QVERIFY(QFileInfo(run.file()).isFile());
    QVERIFY(run.contents.loaded);
    QCOMPARE(run.opened, QStringList{QStringLiteral("report.pdf")});
}

void TestPdfReport::fullDiskFailsAndMarksNothing_data()
{
    addThreadCounts();
}

// Pages are written as the jobs are read: a disk that fills up half-way fails the report, the earlier
// report stays whole, nothing is opened and no job is marked, however many threads pack the pages.
void TestPdfReport::fullDiskFailsAndMarksNothing()
{
    QFETCH(int, threads);
    SmallDisk disk(512);
    if (!disk.mounted())
        QSKIP("mounting a small tmpfs needs root");
    const QString file = disk.path() + QStringLiteral("/report.pdf");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Fifteen is the length of the text in bytes. Closing the file afterwards flushes it, so the
    // earlier report is on the disk before the space is used up.
    QCOMPARE(old.write("an older report"), qint64(15));
    old.close();
    disk.fill(32 * 1024);

    // The database lives in the run's own folder and only the PDF goes to the small disk, so the
    // lack of space hits the report and not the marking of jobs.
    PdfRun run(numberedJobsSql(3000));
    run.request.selection = Selection::Unreported;
    QStringList opened;
    // go() writes to the data folder, so this test builds its own PdfReport with an absolute path
    // on the small disk.
    PdfReport output([&opened](const QString& path) { opened << path; }, file, QStringLiteral("$"), threads);
    QCOMPARE(runReport(run.db, run.request, output, [](const QString&) {}).outcome, ReportOutcome::OutputFailed);
    QVERIFY(opened.isEmpty());
    QCOMPARE(run.home.rows(QStringLiteral("SELECT count(*) FROM jobs WHERE checked=1;")), QStringList{"0"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("an older report"));
    // Nothing but the filler and the earlier report may be left: a partly written file beside them
    // would still take up space on the full disk.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "report.pdf"}));
}

void TestPdfReport::givenUpHalfWayKeepsTheEarlierReport_data()
{
    addThreadCounts();
}

// A report that ends before its total (a read that failed half-way) leaves the earlier report as it was and
// nothing beside it; its threads end with it.
void TestPdfReport::givenUpHalfWayKeepsTheEarlierReport()
{
    QFETCH(int, threads);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write("an older report"), qint64(15));
    old.close();
    {
        // The inner scope ends output before the folder is inspected. Its destructor is what gives
        // up the unfinished report, so the checks after the scope would otherwise come too early.
        QStringList opened;
        PdfReport output([&opened](const QString& path) { opened << path; }, file, QStringLiteral("$"), threads);
        QCOMPARE(output.begin({QStringLiteral("Acme"), 45}), Step::Go);
        // Feeds the rows straight to the report and stops without asking for a total. 3000 jobs
        // are enough for over a hundred pages, so there is work for the threads when the report is
        // dropped.
        for (int job = 0; job < 3000; ++job)
            output.row({QStringLiteral("15/03/24"), 600000 + job, QString::number(quint64(job) * 2654435761U, 36)});
        QVERIFY(opened.isEmpty());
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("an older report"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

void TestPdfReport::pageContentsAsBefore_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QByteArray>("digest");

    // The digest is the same for each thread count, since threads may change how the work is
    // shared out but not the pages or their order. A deliberate change to the layout, the sample
    // jobs or the default request needs new digests here.
    for (const int threads : {1, 2, 4}) {
        QTest::addRow("one page of every kind of row, %d thread(s)", threads)
            << mainSql() << threads << 1
            << QByteArray("bcaa6e18744e62a879a35d4a7e2b97d7566393dc8b8e96bbe2787b36a2e64d7b");
        // The first page holds 23 jobs; the other 2977 spread over 115 pages at about 26 a page.
        QTest::addRow("116 pages of 3000 jobs, %d thread(s)", threads)
            << numberedJobsSql(3000) << threads << 116
            << QByteArray("d0f3ac17ce6b6dcbe08dd06e602aad603ec5209f4721a8c1a5c1f946b7153327");
    }
}

// The pages' operators byte for byte as reports have always had them, in order, however many threads pack them.
void TestPdfReport::pageContentsAsBefore()
{
    QFETCH(QString, sql);
    QFETCH(int, threads);
    QFETCH(int, pages);
    QFETCH(QByteArray, digest);

    PdfRun run(sql);
    // Set before go(), which passes it to PdfReport; the default of 0 would let the number of
    // cores decide.
    run.threads = threads;
    QCOMPARE(run.go(), ReportOutcome::Done);
    const QList<QByteArray> contents = pdfPageContents(run.file());
    // Compared before the digest, so a wrong number of pages is reported as such and not merely as
    // a different digest.
    QCOMPARE(contents.size(), pages);
    QCOMPARE(pageContentsDigest(contents), digest);
    QString problems;
    QVERIFY2(qpdfCheck(run.file(), &problems), qPrintable(problems));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
