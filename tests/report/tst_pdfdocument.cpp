/*
 * Draws small and very large documents through PdfDocument, saves them and reads the saved file
 * back to check places, fonts, page breaks, wrapping, escapes and structure. One document is drawn
 * before the first test and shared by the tests of settings and text placement; the other tests
 * write files of their own. Lengths are in millimetres from the page's top left corner. The
 * expected numbers rest on a 10 mm margin, a break line at 277 mm and text set in 1 mm from its
 * cell's edge.
 */
#include "report/pdfdocument.h"

#include "pdftext.h"
#include "smalldisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <optional>

using namespace report;
using Style = PdfDocument::Style;
using Align = PdfDocument::Align;
using Edge = PdfDocument::Edge;
using Then = PdfDocument::Then;

// A test data column of this flag type needs it known to Qt's metatypes: borderEdges_data and its
// QFETCH rely on it. The macro has to stand outside any namespace, before the first use.
Q_DECLARE_METATYPE(report::PdfDocument::Edges)

namespace {

constexpr double Tolerance = 0.05; // mm; poppler rounds its boxes

// The words of a document saved as fileName, or nothing when it could not be saved or read.
std::optional<PdfContents> savedContents(PdfDocument& pdf, const QString& fileName)
{
    // save() succeeds once for a document, so this is called once, after the drawing. fileName has
    // to be the name the document was made with; nothing here compares the two.
    if (!pdf.save())
        return std::nullopt;
    PdfContents contents = readPdf(fileName);
    // A file that cannot be read comes back with loaded false. It becomes nothing here, so the
    // caller's QVERIFY stops the test before it looks into empty lists.
    if (!contents.loaded)
        return std::nullopt;
    return contents;
}

// Gives the first line whose whole text matches, so a text looked up has to be printed once in its
// document: a repeated one would give the place of its first printing.
std::optional<PdfLine> lineWith(const QList<PdfLine>& lines, const QString& text)
{
    for (const PdfLine& line : lines) {
        if (line.text == text)
            return line;
    }
    return std::nullopt;
}

// How thick a line through (x, y) mm is, summed across it in mm.
double thicknessAcross(const PdfRaster& raster, double x, double y, bool vertical)
{
    double dark = 0;
    for (double step = -0.5; step < 0.5; step += 0.1)
        dark += vertical ? raster.darkness(x + step, y) : raster.darkness(x, y + step);
    return dark * 0.1;
}

QJsonValue resolved(const QJsonObject& objects, const QJsonValue& reference)
{
    // qpdf's JSON keys an object by "obj:" and its reference, so "5 0 R" is found under "obj:5 0
    // R". A missing object gives an undefined value rather than an error, and the comparison made
    // with it fails instead.
    return objects.value(QStringLiteral("obj:") + reference.toString()).toObject().value(QStringLiteral("value"));
}

// Numbers that change on every line keep the pages from packing small: some 1 KB each, 33 rows a page.
void writeNumberedRows(PdfDocument& pdf, int rows)
{
    pdf.setFont(Style::Regular, 16);
    // No page is added first: the first cell opens one. Rows of 8 from 10 end at 274 after 33 of
    // them, and one more would end at 282, past the break line, so 5000 rows make 152 pages. The
    // product is taken in 64 bits because 32 would wrap from row 2 on and change the texts, and
    // with them the digest in pageContentsAsBefore_data.
    for (int row = 0; row < rows; ++row)
        pdf.cell(180, 8, QString::number(quint64(row) * 2654435761U % 1000000007U, 36).repeated(6), {}, Then::NextLine);
}

// Every operator the layer writes, on pages of different lengths: borders, centred and wrapped text, both faces
// at two sizes, escapes.
void writeEveryKindOfCell(PdfDocument& pdf, int rows)
{
    pdf.addPage();
    for (int row = 0; row < rows; ++row) {
        // The cycles of 5 and 7 bring each face together with each size: row 0 is bold at 8
        // points, row 5 bold at 16, row 7 regular at 8 and row 1 regular at 16.
        pdf.setFont(row % 5 == 0 ? Style::Bold : Style::Regular, row % 7 == 0 ? 8 : 16);
        pdf.cell(30, 8, QString::number(row), Edge::Left | Edge::Bottom);
        pdf.cell(30, 8, QStringLiteral("(%1) \\ é").arg(row * 37), Edge::Top, Then::Right, Align::Centre);
        // One to nine repeats and a line of its own for the end make at least two lines of 8 mm,
        // and more where the text wraps. With the gap of 0, 1 or 2 mm below, the pages end after
        // different numbers of rows.
        pdf.multiCell(142, 8, QStringLiteral("row %1 ").arg(row).repeated(row % 9 + 1) + QStringLiteral("\nend"));
        pdf.lineBreak(row % 3);
    }
}

// A row for each number of threads the pages are packed on: one, and more than one.
void addThreadCounts()
{
    // The tests read this column back by its name, so the two have to stay the same.
    QTest::addColumn<int>("threads");
    for (const int threads : {1, 2, 4})
        QTest::addRow("%d thread(s)", threads) << threads;
}

} // namespace

// initTestCase runs before the tests, and when a check in it fails Qt Test runs none of them, so
// documentSettings and textPlacement can take the head document as read. A function ending in
// _data fills the table for the one named without it, which then runs once for each row.
class TestPdfDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void documentSettings();
    void textPlacement_data();
    void textPlacement();
    void borderEdges_data();
    void borderEdges();
    void pageBreak_data();
    void pageBreak();
    void reportRowsMoveOnAfterTheTwentyThird();
    void multiCell_data();
    void multiCell();
    void multiCellContinuesOnTheNextPage();
    void textIsPrintedExactly_data();
    void textIsPrintedExactly();
    void operatorsAsWritten();
    void saveReplacesOnlyAWrittenFile();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void noPageLimit();
    void pageContentsAsBefore_data();
    void pageContentsAsBefore();

private:
    // Makes a name and no folder: one inside it, as in missing/report.pdf, is not created.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Removed with the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // This and the two members below are set in initTestCase and only read afterwards, so the
    // tests using them do not depend on their order.
    QString m_headFile;
    PdfContents m_head;
    QList<PdfLine> m_headLines;
};

// The head of a report and one row, as the report writes them, then a second page.
void TestPdfDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A zone east of UTC by a fraction of an hour shows whether the creation date keeps the local offset.
    const QByteArray previousZone = qgetenv("TZ");
    // POSIX counts zones westward, so -5:30 means 5 hours 30 minutes ahead of UTC. The C library
    // keeps the zone it last read, hence tzset() after the change and again after the zone is put
    // back.
    qputenv("TZ", "IST-5:30");
    tzset();
    m_headFile = path(QStringLiteral("head.pdf"));
    // The zone is put back before anything is drawn or saved, so the offset documentSettings
    // expects has to be taken while the constructor runs.
    PdfDocument pdf(m_headFile);
    if (previousZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previousZone);
    tzset();
    QVERIFY(pdf.isValid());
    // A new document has no page until addPage() or a first cell opens one.
    QCOMPARE(pdf.pageCount(), 0);

    pdf.addPage();
    pdf.setFont(Style::Bold, 16);
    pdf.cell(142, 15, QStringLiteral("Timer Report"), {}, Then::NextLine, Align::Centre);
    pdf.cell(142, 15, QStringLiteral("Reference : Client"), {}, Then::NextLine);
    pdf.setFont(Style::Regular, 16);
    pdf.cell(30, 8, QStringLiteral("Date"), Edge::Bottom);
    pdf.cell(30, 8, QStringLiteral("hh:mm:ss"), Edge::Bottom);
    pdf.cell(142, 8, QStringLiteral("Description"), Edge::Bottom, Then::NextLine);
    // Two rows of 15 from 10 end at 40, and the heading row of 8 ends at 48.
    QCOMPARE(pdf.y(), 48.0);
    pdf.cell(30, 8, QStringLiteral("15/03/2024"));
    pdf.cell(30, 8, QStringLiteral(" 01:50:00"));
    QCOMPARE(pdf.x(), 70.0);
    pdf.multiCell(142, 8, QStringLiteral("Meeting"));
    pdf.lineBreak(2);
    // One line of 8 from 48 ends at 56, and the gap of 2 makes it 58.
    QCOMPARE(pdf.y(), 58.0);
    // The text is some 44 mm wide at 16 points, more than the cell's 40. Centred, it stands out on
    // both sides of the cell, around the middle at 30.
    pdf.cell(40, 8, QStringLiteral("Wider than its cell"), {}, Then::NextLine, Align::Centre);
    pdf.setFont(Style::Regular, 8);
    pdf.cell(50, 10, QStringLiteral("Small"), {}, Then::NextLine);
    // Chosen before the page is added, so that the text on page 2 shows whether a new page starts
    // with the font in force.
    pdf.setFont(Style::Bold, 16);
    pdf.addPage();
    QCOMPARE(pdf.pageCount(), 2);
    QCOMPARE(pdf.x(), 10.0);
    QCOMPARE(pdf.y(), 10.0);
    pdf.cell(100, 8, QStringLiteral("Second page"));

    const std::optional<PdfContents> contents = savedContents(pdf, m_headFile);
    QVERIFY(contents);
    m_head = *contents;
    m_headLines = pdfLines(m_head.words);
}

void TestPdfDocument::documentSettings()
{
    QString problems;
    QVERIFY2(qpdfCheck(m_headFile, &problems), qPrintable(problems));
    QVERIFY(m_head.pdfMajor > 1 || (m_head.pdfMajor == 1 && m_head.pdfMinor >= 3));

    QCOMPARE(m_head.pageSizes.size(), 2);
    for (const QSizeF& size : m_head.pageSizes) {
        // A4, with a little room because the file holds points: 210 mm is about 595.28 of them.
        QVERIFY(qAbs(size.width() - 210.0) < 0.01);
        QVERIFY(qAbs(size.height() - 297.0) < 0.01);
    }

    QCOMPARE(m_head.fonts.size(), 2);
    for (const PdfFont& font : m_head.fonts) {
        QVERIFY2(font.name == QStringLiteral("Helvetica") || font.name == QStringLiteral("Helvetica-Bold"),
                 qPrintable(font.name));
        // Helvetica and Helvetica-Bold are among the standard 14 Type 1 fonts, which a reader
        // supplies itself, so the file can name them without embedding them.
        QVERIFY(font.type1);
        QVERIFY(!font.embedded);
    }

    QVERIFY(m_head.oneColumnLayout);
    const QJsonObject objects = qpdfObjects(m_headFile);
    const QJsonObject trailer =
        objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value")).toObject();
    const QJsonObject catalog = resolved(objects, trailer.value(QStringLiteral("/Root"))).toObject();
    QCOMPARE(catalog.value(QStringLiteral("/PageLayout")).toString(), QStringLiteral("/OneColumn"));
    // The destination may stand in the catalog itself or in an object of its own. A reference is a
    // string in the JSON, so a string is followed and an array is taken as it is.
    QJsonValue openAction = catalog.value(QStringLiteral("/OpenAction"));
    if (openAction.isString())
        openAction = resolved(objects, openAction);
    const QJsonArray destination = openAction.toArray();
    const QJsonArray pages =
        resolved(objects, catalog.value(QStringLiteral("/Pages"))).toObject().value(QStringLiteral("/Kids")).toArray();
    // The three parts are a page, /FitH and the top to show: the file opens on its first page,
    // fitted to the width. The root's first kid is that page because two pages need no further
    // node; in a deeper tree it would be another node.
    QCOMPARE(destination.size(), 3);
    QCOMPARE(destination.at(0), pages.at(0));
    QCOMPARE(destination.at(1).toString(), QStringLiteral("/FitH"));

    for (const QString& key : m_head.infoKeys)
        QVERIFY2(key == QStringLiteral("CreationDate") || key == QStringLiteral("Producer"), qPrintable(key));
    // The quotes belong to the PDF date format: D:20240315103000+05'30' is 10:30 in a zone 5 hours
    // 30 minutes ahead of UTC.
    const QRegularExpressionMatch date =
        QRegularExpression(QStringLiteral("^D:(\\d{14})\\+05'30'$")).match(m_head.creationDate);
    QVERIFY2(date.hasMatch(), qPrintable(m_head.creationDate));
    const QDateTime created = QDateTime::fromString(date.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    // Both times are the clock of the +05:30 zone labelled as UTC, so their difference is the true
    // one. The 300 seconds leave room for the time between initTestCase and this test.
    const QDateTime nowInZone = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 30 * 60);
    QVERIFY(qAbs(QDateTime(created.date(), created.time(), Qt::UTC).secsTo(nowInZone)) < 300);

    // The white fill colour must not reach the text.
    const std::optional<PdfLine> title = lineWith(m_headLines, QStringLiteral("Timer Report"));
    QVERIFY(title);
    const PdfRaster raster = renderPdfPage(m_headFile, 1);
    // The samples run along the title 1 mm above its baseline, where they cross the strokes of the
    // letters, and the darkest is kept. Text filled with white would leave it near 0.
    double darkest = 0;
    for (double x = title->box.left(); x < title->box.right(); x += 0.1)
        darkest = qMax(darkest, raster.darkness(x, title->baseline - 1.0));
    QVERIFY(darkest > 0.9);
}

void TestPdfDocument::textPlacement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<double>("x"); // the text's left edge, or its centre when centred
    QTest::addColumn<double>("baseline");
    QTest::addColumn<QString>("font");

    // The places follow from the cells initTestCase draws. The headings stand in the row from 40
    // to 48, so their baseline is 40 + 4 + 1.693 = 45.693, and the first starts 1 mm inside its
    // cell at 10. A cell moved there has to be moved here too.
    const QString bold = QStringLiteral("Helvetica-Bold");
    const QString regular = QStringLiteral("Helvetica");
    // Baselines stand at y + h / 2 + 0.3 x the font size: 1.693 mm for 16 points.
    QTest::newRow("title centred in its cell") << QStringLiteral("Timer Report") << 1 << true << 81.0 << 19.193 << bold;
    QTest::newRow("reference line") << QStringLiteral("Reference : Client") << 1 << false << 11.0 << 34.193 << bold;
    QTest::newRow("first heading") << QStringLiteral("Date") << 1 << false << 11.0 << 45.693 << regular;
    QTest::newRow("second heading") << QStringLiteral("hh:mm:ss") << 1 << false << 41.0 << 45.693 << regular;
    QTest::newRow("third heading") << QStringLiteral("Description") << 1 << false << 71.0 << 45.693 << regular;
    QTest::newRow("row date") << QStringLiteral("15/03/2024") << 1 << false << 11.0 << 53.693 << regular;
    // The leading blank is printed: one Helvetica space, 0.278 em, before the digits.
    QTest::newRow("row time after its blank")
        << QStringLiteral("01:50:00") << 1 << false << 42.569 << 53.693 << regular;
    QTest::newRow("row description") << QStringLiteral("Meeting") << 1 << false << 71.0 << 53.693 << regular;
    QTest::newRow("centred text is not cut")
        << QStringLiteral("Wider than its cell") << 1 << true << 30.0 << 63.693 << regular;
    // The row starts at 66 and is 10 high; 8 points are 2.822 mm, so the baseline is 66 + 5 +
    // 0.847 = 71.847.
    QTest::newRow("baseline follows the size") << QStringLiteral("Small") << 1 << false << 11.0 << 71.847 << regular;
    QTest::newRow("font carries over to a new page")
        << QStringLiteral("Second page") << 2 << false << 11.0 << 15.693 << bold;
}

void TestPdfDocument::textPlacement()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(bool, centred);
    QFETCH(double, x);
    QFETCH(double, baseline);
    QFETCH(QString, font);

    const std::optional<PdfLine> line = lineWith(m_headLines, text);
    QVERIFY(line);
    QCOMPARE(line->page, page);
    // A centred text is judged by its middle, since its left edge depends on its width.
    const double actualX = centred ? line->box.center().x() : line->box.left();
    QVERIFY2(qAbs(actualX - x) < Tolerance, qPrintable(QString::number(actualX)));
    QVERIFY2(qAbs(line->baseline - baseline) < Tolerance, qPrintable(QString::number(line->baseline)));
    QCOMPARE(line->font, font);
}

void TestPdfDocument::borderEdges_data()
{
    QTest::addColumn<PdfDocument::Edges>("border");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("bottom");

    QTest::newRow("none") << PdfDocument::Edges() << false << false << false << false;
    QTest::newRow("top edge") << PdfDocument::Edges(Edge::Top) << false << true << false << false;
    QTest::newRow("bottom edge") << PdfDocument::Edges(Edge::Bottom) << false << false << false << true;
    QTest::newRow("left and right") << PdfDocument::Edges(Edge::Left | Edge::Right) << true << false << true << false;
    QTest::newRow("all four") << PdfDocument::Edges(Edge::Left | Edge::Top | Edge::Right | Edge::Bottom) << true << true
                              << true << true;
}

void TestPdfDocument::borderEdges()
{
    QFETCH(PdfDocument::Edges, border);
    QFETCH(bool, left);
    QFETCH(bool, top);
    QFETCH(bool, right);
    QFETCH(bool, bottom);

    const QString file = path(QStringLiteral("border.pdf"));
    PdfDocument pdf(file);
    pdf.addPage();
    pdf.lineBreak(10);
    // This cell has no border: it moves x from 10 to 20 and leaves no mark on the edge about to be
    // measured.
    pdf.cell(10, 20, QString());
    pdf.cell(50, 20, QString(), border); // 20 to 70 across, 20 to 40 down
    QVERIFY(pdf.save());
    const PdfRaster raster = renderPdfPage(file, 1);
    // Without a picture there would be nothing to measure, and edges that are not wanted could
    // pass as blank.
    QVERIFY(raster.width > 0);

    // A drawn edge is 0.2 mm thick; an edge not drawn leaves the page white.
    const auto drawn = [](double thickness) { return thickness > 0.14 && thickness < 0.26; };
    const auto blank = [](double thickness) { return thickness < 0.02; };
    // Each edge is measured at its middle, at least 10 mm from the corners, so that a neighbouring
    // edge adds nothing. The order is left, top, right, bottom, the same as in wanted, and a
    // failure prints the index into it.
    const double edges[4] = {thicknessAcross(raster, 20, 30, true), thicknessAcross(raster, 45, 20, false),
                             thicknessAcross(raster, 70, 30, true), thicknessAcross(raster, 45, 40, false)};
    const bool wanted[4] = {left, top, right, bottom};
    for (int edge = 0; edge < 4; ++edge)
        QVERIFY2(wanted[edge] ? drawn(edges[edge]) : blank(edges[edge]),
                 qPrintable(QStringLiteral("edge %1: %2 mm").arg(edge).arg(edges[edge])));
}

void TestPdfDocument::pageBreak_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("h");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("top");

    // 269 + 8 = 277 is the break line itself and still fits, while 269.5 + 8 = 277.5 does not. 100
    // + 180 = 280 does not either, though the cell fits on a new page, from 10 to 190.
    QTest::newRow("ends on the break line") << 269.0 << 8.0 << 1 << 269.0;
    QTest::newRow("ends below the break line") << 269.5 << 8.0 << 2 << 10.0;
    QTest::newRow("taller than the rest of the page") << 100.0 << 180.0 << 2 << 10.0;
}

void TestPdfDocument::pageBreak()
{
    QFETCH(double, y);
    QFETCH(double, h);
    QFETCH(int, page);
    QFETCH(double, top);

    PdfDocument pdf(path(QStringLiteral("break.pdf")));
    pdf.setFont(Style::Regular, 16);
    pdf.addPage();
    // The page starts at 10, so this brings y to the place asked for. The empty cell after it is 1
    // mm high, too low to break the page itself, and moves x to 70.
    pdf.lineBreak(y - 10);
    pdf.cell(60, 1, QString());
    pdf.cell(50, h, QStringLiteral("Placed"));
    QCOMPARE(pdf.pageCount(), page);
    // A break takes the cell to the top of the new page but keeps its x: 70 + 50 = 120.
    QCOMPARE(pdf.x(), 120.0);
    QCOMPARE(pdf.y(), top);

    const std::optional<PdfContents> contents = savedContents(pdf, path(QStringLiteral("break.pdf")));
    QVERIFY(contents);
    QCOMPARE(contents->words.size(), 1);
    const PdfWord& word = contents->words.first();
    QCOMPARE(word.page, page);
    QVERIFY(qAbs(word.box.left() - 71.0) < Tolerance);
    QVERIFY(qAbs(word.baseline - (top + h / 2 + 1.693)) < Tolerance);
}

// Rows of 8 + 2 from 48: the 23rd starts at 268; its empty remainder cell would end at 284, so it starts
// page 2, where the gap is taken and the 24th row starts at 12.
void TestPdfDocument::reportRowsMoveOnAfterTheTwentyThird()
{
    PdfDocument pdf(path(QStringLiteral("rows.pdf")));
    pdf.setFont(Style::Regular, 16);
    pdf.addPage();
    pdf.lineBreak(38);
    QCOMPARE(pdf.y(), 48.0);
    for (int row = 1; row <= 24; ++row) {
        pdf.cell(30, 8, QStringLiteral("Row%1").arg(row));
        pdf.cell(30, 8, QStringLiteral("time"));
        // Leaves y 8 lower, so the empty cell after it asks for another 8 mm below the row. That
        // cell moves x and not y, so a row takes 8 + 2. For row 22 it ends at 274 and still fits,
        // and the break waits for row 23.
        pdf.multiCell(142, 8, QStringLiteral("notes"));
        pdf.cell(142, 8, QString()); // decides the page break, as the report's rows do
        pdf.lineBreak(2);
        if (row == 23) {
            QCOMPARE(pdf.pageCount(), 2);
            QCOMPARE(pdf.y(), 12.0);
        }
    }
    QCOMPARE(pdf.pageCount(), 2);

    const std::optional<PdfContents> contents = savedContents(pdf, path(QStringLiteral("rows.pdf")));
    QVERIFY(contents);
    // The wide gap allowed joins the three cells of a row into one line: at 16 points "time" ends
    // near 51.7 and "notes" starts at 71, some 19.3 mm further on and just under the 20.
    const QList<PdfLine> lines = pdfLines(contents->words, 20.0);
    const std::optional<PdfLine> row23 = lineWith(lines, QStringLiteral("Row23 time notes"));
    const std::optional<PdfLine> row24 = lineWith(lines, QStringLiteral("Row24 time notes"));
    QVERIFY(row23);
    QVERIFY(row24);
    QCOMPARE(row23->page, 1);
    QVERIFY(qAbs(row23->baseline - (268 + 5.693)) < Tolerance);
    QCOMPARE(row24->page, 2);
    QVERIFY(qAbs(row24->baseline - (12 + 5.693)) < Tolerance);
    // The empty cell after row 24 must leave no text behind it.
    QCOMPARE(lines.last().text, row24->text);
}

void TestPdfDocument::multiCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // as printed, one per 8 mm line

    const QString word10 = QStringLiteral("aaaaaaaaaa"); // 31.4 mm at 16 points; four and their spaces fit 140
    // Four words and three spaces are about 130 mm and a fifth word would make about 163, so ten
    // words fall into lines of 4, 4 and 2.
    const QString ten = QStringList(10, word10).join(QLatin1Char(' '));
    const QString four = QStringList(4, word10).join(QLatin1Char(' '));
    QTest::newRow("three lines from line feeds")
        << QStringLiteral("one\ntwo\nthree")
        << QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    QTest::newRow("trailing line feed ignored")
        << QStringLiteral("one\ntwo\n") << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    QTest::newRow("empty line kept") << QStringLiteral("one\n\nthree")
                                     << QStringList{QStringLiteral("one"), QString(), QStringLiteral("three")};
    QTest::newRow("carriage returns dropped")
        << QStringLiteral("one\r\ntwo\r\n") << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    // Even an empty text takes up a line, so y still moves down by 8.
    QTest::newRow("empty text is one line") << QString() << QStringList{QString()};
    QTest::newRow("wrapped at spaces") << ten << QStringList{four, four, word10 + QLatin1Char(' ') + word10};
    // W is 0.944 em, 5.33 mm: 26 of them fit 140 mm.
    QTest::newRow("over-wide word broken")
        << QString(60, QLatin1Char('W'))
        << QStringList{QString(26, QLatin1Char('W')), QString(26, QLatin1Char('W')), QString(8, QLatin1Char('W'))};
    // 45 of a are 141.2 mm: within the cell but not within its insets.
    QTest::newRow("insets kept free") << QString(45, QLatin1Char('a'))
                                      << QStringList{QString(44, QLatin1Char('a')), QStringLiteral("a")};
    // The long word does not fit beside the first, so the line ends at the space, and then the 30
    // letters are broken into 26 and 4.
    QTest::newRow("wrapped then broken") << word10 + QLatin1Char(' ') + QString(30, QLatin1Char('W'))
                                         << QStringList{word10, QString(26, QLatin1Char('W')), QStringLiteral("WWWW")};
}

void TestPdfDocument::multiCell()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    PdfDocument pdf(path(QStringLiteral("multi.pdf")));
    pdf.setFont(Style::Regular, 16);
    pdf.addPage();
    // Puts the cell at 70, so that lines starting at the page margin instead of the cell's edge
    // would be noticed.
    pdf.cell(60, 8, QString());
    pdf.multiCell(142, 8, text);
    QCOMPARE(pdf.x(), 10.0);
    // Empty lines count as well: "one", an empty line and "three" end at 10 + 24 = 34.
    QCOMPARE(pdf.y(), 10.0 + 8 * lines.size());

    const std::optional<PdfContents> contents = savedContents(pdf, path(QStringLiteral("multi.pdf")));
    QVERIFY(contents);
    QList<PdfLine> printed = pdfLines(contents->words);
    for (int row = 0; row < lines.size(); ++row) {
        // An empty line prints nothing to take from the list, yet row still counts it, so the next
        // line is expected 8 mm lower.
        if (lines[row].isEmpty())
            continue;
        // takeFirst() needs a list with something in it; a missing line is reported here by its
        // expected text.
        QVERIFY2(!printed.isEmpty(), qPrintable(lines[row]));
        const PdfLine line = printed.takeFirst();
        QCOMPARE(line.text, lines[row]);
        QCOMPARE(line.page, 1);
        QVERIFY(qAbs(line.box.left() - 71.0) < Tolerance);
        QVERIFY(line.box.width() <= 140.0);
        QVERIFY(qAbs(line.baseline - (10 + 8 * row + 5.693)) < Tolerance);
    }
    // Anything left over was printed beyond the expected lines.
    QVERIFY(printed.isEmpty());
}

void TestPdfDocument::multiCellContinuesOnTheNextPage()
{
    PdfDocument pdf(path(QStringLiteral("continued.pdf")));
    pdf.setFont(Style::Regular, 16);
    pdf.addPage();
    // 10 + 251 = 261, so the first line ends at 269 and the second at 277, on the break line. The
    // third goes to the next page and ends at 18.
    pdf.lineBreak(251);
    pdf.cell(60, 8, QString());
    pdf.multiCell(142, 8, QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(pdf.pageCount(), 2);
    QCOMPARE(pdf.x(), 10.0);
    QCOMPARE(pdf.y(), 18.0);

    const std::optional<PdfContents> contents = savedContents(pdf, path(QStringLiteral("continued.pdf")));
    QVERIFY(contents);
    const QList<PdfLine> lines = pdfLines(contents->words);
    QCOMPARE(lines.size(), 3);
    const int pages[3] = {1, 1, 2};
    const double tops[3] = {261, 269, 10};
    // The height starts over on the new page while the left edge stays that of the cell at 70.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].page, pages[i]);
        QVERIFY(qAbs(lines[i].box.left() - 71.0) < Tolerance);
        QVERIFY(qAbs(lines[i].baseline - (tops[i] + 5.693)) < Tolerance);
    }
}

void TestPdfDocument::textIsPrintedExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("parentheses") << QStringLiteral("(a) b) (c") << QStringLiteral("(a) b) (c");
    QTest::newRow("backslashes") << QStringLiteral("a\\b \\\\ c\\") << QStringLiteral("a\\b \\\\ c\\");
    // Each of these letters has a one-byte code in Windows-1252 and has to come back unchanged.
    QTest::newRow("code page letters") << QStringLiteral("café €5 – Œuvre") << QStringLiteral("café €5 – Œuvre");
    // Letters outside the code page are replaced: an accented one by its plain letter, and one
    // with no near letter by a question mark.
    QTest::newRow("nearest letters") << QStringLiteral("ťź 中") << QStringLiteral("tz ?");
    QTest::newRow("line end dropped") << QStringLiteral("done\r\n") << QStringLiteral("done");
}

void TestPdfDocument::textIsPrintedExactly()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    const QString file = path(QStringLiteral("text.pdf"));
    PdfDocument pdf(file);
    pdf.setFont(Style::Regular, 16);
    pdf.addPage();
    // The same text goes through both ways of printing, which have to agree on escapes and line
    // ends. Neither may make a further line of the trailing line feed, so two lines are expected
    // in all.
    pdf.cell(100, 8, text, {}, Then::NextLine);
    pdf.multiCell(100, 8, text);
    const std::optional<PdfContents> contents = savedContents(pdf, file);
    QVERIFY(contents);
    const QList<PdfLine> lines = pdfLines(contents->words);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].text, shown);
    QCOMPARE(lines[1].text, shown);
    QString problems;
    QVERIFY2(qpdfCheck(file, &problems), qPrintable(problems));
}

// The page's operators, numbers and string escapes byte for byte, as reports have always had them: the
// text's places and the fonts follow from these.
void TestPdfDocument::operatorsAsWritten()
{
    const QString file = path(QStringLiteral("operators.pdf"));
    PdfDocument pdf(file);
    pdf.addPage();
    pdf.setFont(Style::Bold, 16);
    pdf.cell(142, 15, QStringLiteral("Timer Report"), {}, Then::NextLine, Align::Centre);
    pdf.setFont(Style::Regular, 16);
    pdf.cell(30, 8, QStringLiteral("a(b)\\c é%"), Edge::Bottom | Edge::Left);
    pdf.multiCell(142, 8, QStringLiteral("one two"));
    pdf.setFont(Style::Regular, 8);
    pdf.cell(33.3, 7.7, QStringLiteral("x"), {}, Then::Right, Align::Centre);
    QVERIFY(pdf.save());

    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith("%PDF-1.3\n"));
    // "stream" with its line end is 8 bytes long. When it is not found, indexOf() gives -1 and
    // start becomes 7, which the check below turns down. The first stream in the file has to be
    // the first page's content.
    const qsizetype start = bytes.indexOf("stream\r\n") + 8;
    const qsizetype end = bytes.indexOf("\nendstream", start);
    QVERIFY(start > 8 && end > start);
    // qUncompress takes zlib data after its expected size, four bytes big-endian.
    const QByteArray packed = QByteArray("\0\0\x10\0", 4) + bytes.mid(start, end - start);
    // Points are millimetres x 72 / 25.4, with y counted from the bottom of the page: the 0.2 mm
    // line is 0.56693, the text at 11 is 31.1811, and the border's top at 25 is (297 - 25) x
    // 2.834646 = 771.02386. The font is written again when it changes, so "one two" has no Tf
    // before it.
    QCOMPARE(qUncompress(packed),
             QByteArray("0.56693 w\n"
                        "BT\n/F1 16 Tf\n179.8223 787.4837 Td\n(Timer Report) Tj\nET\n"
                        "28.34646 771.02386 m\n28.34646 748.34668 l\n"
                        "28.34646 748.34668 m\n113.38583 748.34668 l\nS\n"
                        "BT\n/F2 16 Tf\n31.1811 754.88525 Td\n(a\\050b\\051\\134c \\351\\045) Tj\nET\n"
                        "BT\n116.22047 754.88525 Td\n(one two) Tj\nET\n"
                        "BT\n/F2 8 Tf\n73.5433 735.03333 Td\n(x) Tj\nET\n"));
}

void TestPdfDocument::saveReplacesOnlyAWrittenFile()
{
    {
        // The folder is missing, so the document is invalid from the start. Drawing on it still
        // has to do no harm: a caller may draw without checking each step and learn of the failure
        // from save().
        PdfDocument nowhere(path(QStringLiteral("missing/report.pdf")));
        QVERIFY(!nowhere.isValid());
        nowhere.setFont(Style::Regular, 16);
        nowhere.cell(100, 8, QStringLiteral("Lost"), Edge::Bottom);
        nowhere.multiCell(100, 8, QStringLiteral("still harmless"));
        QVERIFY(!nowhere.save());
        QVERIFY(!QFile::exists(path(QStringLiteral("missing/report.pdf"))));
    }

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    const auto writeOld = [&file] {
        QFile old(file);
        // The text is 15 bytes long, so a partial write counts as a failure.
        return old.open(QIODevice::WriteOnly) && old.write("an older report") == 15;
    };
    QVERIFY(writeOld());
    const auto oldIsThere = [&file] {
        QFile old(file);
        return old.open(QIODevice::ReadOnly) && old.readAll() == "an older report";
    };
    {
        // Given up half-way: the old file stays, and so does nothing else.
        PdfDocument abandoned(file);
        // 100 rows fill three pages and begin a fourth, so there are finished pages to give up
        // when the document goes without a save().
        abandoned.setFont(Style::Regular, 16);
        for (int row = 0; row < 100; ++row)
            abandoned.cell(100, 8, QStringLiteral("Abandoned"), {}, Then::NextLine);
        QVERIFY(oldIsThere());
    }
    QVERIFY(oldIsThere());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});

    PdfDocument pdf(file);
    pdf.setFont(Style::Regular, 16);
    for (int row = 0; row < 100; ++row)
        pdf.cell(100, 8, QStringLiteral("Saved %1").arg(row), {}, Then::NextLine);
    // Three pages of 33 rows hold 99, and the last row, "Saved 99", opens the fourth.
    QCOMPARE(pdf.pageCount(), 4);
    QVERIFY(oldIsThere());
    QVERIFY(pdf.save());
    // A second save is refused and has to leave the saved file alone, which the reading after it
    // shows.
    QVERIFY(!pdf.save());
    const PdfContents contents = readPdf(file);
    QVERIFY(contents.loaded);
    const QList<PdfLine> lines = pdfLines(contents.words);
    QCOMPARE(lines.size(), 100);
    QCOMPARE(lines.last().text, QStringLiteral("Saved 99"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});

    // A link in the file's place is replaced; the file it points to is not written through.
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.pdf"));
    // The saved report moves to elsewhere.pdf, and report.pdf becomes a symbolic link to it. Both
    // names are read after the next save, since writing through the link would show in
    // elsewhere.pdf.
    QVERIFY(QFile::rename(file, elsewhere));
    QVERIFY(QFile::link(elsewhere, file));
    PdfDocument linked(file);
    linked.cell(100, 8, QStringLiteral("Replaced"));
    QVERIFY(linked.save());
    QVERIFY(!QFileInfo(file).isSymLink());
    QCOMPARE(pdfLines(readPdf(file).words).first().text, QStringLiteral("Replaced"));
    QCOMPARE(pdfLines(readPdf(elsewhere).words).last().text, QStringLiteral("Saved 99"));
}

void TestPdfDocument::fullDiskKeepsTheEarlierFile_data()
{
    addThreadCounts();
}

// Pages that no longer fit on the disk fail the document while it is drawn and then the save, and the
// earlier report is left whole, however many threads pack the pages.
void TestPdfDocument::fullDiskKeepsTheEarlierFile()
{
    QFETCH(int, threads);
    SmallDisk disk(1024);
    if (!disk.mounted())
        QSKIP("mounting a small tmpfs needs root");
    const QString file = disk.path() + QStringLiteral("/report.pdf");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    QVERIFY(old.write("an older report") == 15);
    // Closing writes out QFile's buffer before the disk is filled. The same object opens the file
    // by name again below and so reads whatever stands there by then.
    old.close();
    disk.fill(64 * 1024);

    PdfDocument pdf(file, threads);
    QVERIFY(pdf.isValid());
    // Some 400 KB: far more than the pages on their way to the file.
    writeNumberedRows(pdf, 400 * 33);
    // The failure shows before save() because pages go to the disk while later ones are drawn. It
    // has to last: a save that went through now would replace the earlier report with an
    // incomplete one.
    QVERIFY(!pdf.isValid());
    QVERIFY(!pdf.save());

    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("an older report"));
    // The document still exists here, so a leftover of the failed output may not be among the
    // names even before it is destroyed.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("filler"), QStringLiteral("report.pdf")}));
}

// More pages than a 16-bit count holds: every page is there, in order, and the file checks clean.
void TestPdfDocument::noPageLimit()
{
    const QString file = path(QStringLiteral("many-pages.pdf"));
    // Just past 32767, the largest number a signed 16 bits hold.
    constexpr int pages = 33000;
    {
        PdfDocument pdf(file);
        pdf.setFont(Style::Regular, 16);
        for (int page = 1; page <= pages; ++page) {
            pdf.addPage();
            pdf.cell(100, 8, QString::number(page));
        }
        QCOMPARE(pdf.pageCount(), pages);
        QVERIFY(pdf.save());
    }
    QString problems;
    QVERIFY2(qpdfCheck(file, &problems), qPrintable(problems));

    // The pages on either side of each limit a count of pages might have, and the last ones.
    const QList<int> sampled = {1, 2, 64, 65, 4096, 4097, 32767, 32768, 32769, pages - 1, pages};
    // pages counts the whole document, while the sizes and words cover the sampled pages alone,
    // one of each for a page, in the order of sampled.
    const PdfContents contents = readPdf(file, sampled);
    QVERIFY(contents.loaded);
    QCOMPARE(contents.pages, pages);
    QCOMPARE(contents.pageSizes.size(), sampled.size());
    QCOMPARE(contents.words.size(), sampled.size());
    // The sampled pages share a single font, however far apart they are.
    QCOMPARE(contents.fonts.size(), 1);
    QCOMPARE(contents.fonts.first().name, QStringLiteral("Helvetica"));
    QVERIFY(contents.fonts.first().type1 && !contents.fonts.first().embedded);
    for (qsizetype i = 0; i < sampled.size(); ++i) {
        const PdfWord& word = contents.words[i];
        QCOMPARE(word.page, sampled[i]);
        QCOMPARE(word.text, QString::number(sampled[i]));
        QVERIFY(qAbs(word.box.left() - 11.0) < Tolerance);
        QVERIFY(qAbs(word.baseline - 15.693) < Tolerance);
    }

    // No node of the page tree holds more than 64 kids, so no array in the file grows with the pages.
    const QJsonObject objects = qpdfObjects(file);
    int nodes = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // An object without a "value", as a stream is, gives an empty object here and is passed
        // over like one of another type.
        const QJsonObject value = it.value().toObject().value(QStringLiteral("value")).toObject();
        if (value.value(QStringLiteral("/Type")).toString() != QStringLiteral("/Pages"))
            continue;
        ++nodes;
        QVERIFY(value.value(QStringLiteral("/Kids")).toArray().size() <= 64);
    }
    // 33000 pages at 64 to a node need at least 516 nodes, and pages / 64 is 515 in whole numbers.
    // This also fails when no node was found, in which case the loop above would have checked
    // nothing.
    QVERIFY(nodes > pages / 64);
}

void TestPdfDocument::pageContentsAsBefore_data()
{
    QTest::addColumn<bool>("numbered"); // else every kind of cell
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QByteArray>("digest");

    // The digest is the same for each number of threads, so it also shows that the pages keep
    // their order. It depends on the cells the two helpers draw as much as on PdfDocument: a
    // change to a text or size there needs a new digest here.
    for (const int threads : {1, 2, 4}) {
        QTest::addRow("every kind of cell, %d thread(s)", threads)
            << false << 400 << threads << 30
            << QByteArray("a0a44795fac46b1495de05857ac96cfb0f0db56dfe6cc73502e539681cd31f90");
        QTest::addRow("152 pages of numbers, %d thread(s)", threads)
            << true << 5000 << threads << 152
            << QByteArray("a088d0507ece5a44c9c31e901444890b4c795eeaf82ee1512c431b4f1109c3bc");
    }
}

// The pages' operators byte for byte as they have always been, in order, however many threads pack them.
void TestPdfDocument::pageContentsAsBefore()
{
    QFETCH(bool, numbered);
    QFETCH(int, rows);
    QFETCH(int, threads);
    QFETCH(int, pages);
    QFETCH(QByteArray, digest);

    const QString file = path(QStringLiteral("contents.pdf"));
    PdfDocument pdf(file, threads);
    if (numbered)
        writeNumberedRows(pdf, rows);
    else
        writeEveryKindOfCell(pdf, rows);
    QVERIFY(pdf.save());
    const QList<QByteArray> contents = pdfPageContents(file);
    // Compared before the digest, so that a lost or added page fails with a number; a digest that
    // differs does not tell where.
    QCOMPARE(contents.size(), pages);
    QCOMPARE(pageContentsDigest(contents), digest);
    // The digest covers the page contents and not the file around them, so the structure is
    // checked as well.
    QString problems;
    QVERIFY2(qpdfCheck(file, &problems), qPrintable(problems));
}

// Starts a QCoreApplication rather than a GUI one, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPdfDocument)
#include "tst_pdfdocument.moc"
