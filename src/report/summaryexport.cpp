/*
 * Turns a finished Summary into CSV bytes, tab-separated text or a PDF, without reading the
 * database or adding up any time or money itself. The CSV gives times as whole minutes, while the
 * text table and the PDF tables format them through summaryDuration. For the PDF, Sheet takes
 * millimetres from the page's top-left corner and passes points to the PdfWriter it owns. The
 * chart is drawn first, then the tables, each step returning the height at which the next may
 * start. Lines and hatching gather in the writer's path and need a stroke() before any text
 * follows.
 */
#include "report/summaryexport.h"

#include "report/currency.h"
#include "report/fontwidths.h"
#include "report/pdfwriter.h"
#include "report/summarylayout.h"
#include "report/winansi.h"
#include "store/datetext.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace report {

QString bucketName(const Bucket& bucket, BucketKind kind)
{
    // A week is named by its first day in the same form as a day, so only the month form drops the
    // day.
    return bucket.first.toString(kind == BucketKind::Month ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
}

QString summaryDuration(qint64 ms)
{
    // The first character of store's duration text is cut off, so a change to that text's format
    // reaches every duration in the text table and the PDF tables. The CSV and the chart's bar
    // totals do not pass through here.
    return store::durationText(ms).mid(1);
}

namespace {
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// As the Csv report writes a text: in double quotes, each double quote inside written twice.
void appendText(QByteArray& out, const QString& text)
{
    out += '"';
    // replace() works in place, so it is given a copy and the caller's text stays as it was. The
    // bytes are in the system's local encoding, so characters that encoding cannot hold do not
    // survive.
    out += QString(text).replace(u'"', QStringLiteral("\"\"")).toLocal8Bit();
    out += '"';
}

void appendNumber(QByteArray& out, qint64 value)
{
    out += QByteArray::number(value);
}

qint64 minutesOf(qint64 ms)
{
    // Part minutes are dropped from each value on its own, so cells need not add up to their
    // total: two buckets of 90000 ms give 1 and 1, but their total of 180000 ms gives 3.
    return ms / 60000;
}
} // namespace

// The heading, the rows and the closing total are built separately, so a column added to or moved
// in one of them must be changed in the other two as well.
QByteArray summaryCsv(const Summary& summary, BucketKind kind)
{
    QByteArray out;
    appendText(out, QStringLiteral("Reference"));
    out += ',';
    // By person, who saved a row's jobs has a column of its own, so a spreadsheet can sum by it.
    if (summary.byPerson) {
        appendText(out, QStringLiteral("Saved by"));
        out += ',';
    }
    appendText(out, QStringLiteral("Rate"));
    for (const Bucket& bucket : summary.buckets) {
        out += ',';
        appendText(out, bucketName(bucket, kind));
    }
    for (const char* name : {"Total", "Amount", "Unreported", "Unreported amount"}) {
        out += ',';
        appendText(out, QString::fromLatin1(name));
    }
    out += lineEnd;
    // Writes the four closing cells for the rows and the total row alike, in the order of the four
    // heading names above. Each cell brings its own leading comma, so whatever was written before
    // must not end with one.
    const auto appendTail = [&out](qint64 totalMs, qint64 amount, qint64 unreportedMs, qint64 unreportedAmount) {
        for (const qint64 value : {minutesOf(totalMs), amount, minutesOf(unreportedMs), unreportedAmount}) {
            out += ',';
            appendNumber(out, value);
        }
        out += lineEnd;
    };
    for (const SummaryRow& row : summary.rows) {
        appendText(out, row.name);
        out += ',';
        if (summary.byPerson) {
            appendText(out, row.author);
            out += ',';
        }
        appendNumber(out, row.rate);
        for (const qint64 ms : row.bucketMs) {
            out += ',';
            appendNumber(out, minutesOf(ms));
        }
        appendTail(row.totalMs, row.amount, row.unreportedMs, row.unreportedAmount);
    }
    appendText(out, QStringLiteral("Total"));
    out += ',';
    // The total row has no person and no rate, but their cells must stay, empty, to keep the
    // buckets under their headings. A first bucket of 5 minutes gives "Total",,5 and by person
    // "Total",,,5.
    if (summary.byPerson)
        out += ',';
    for (const qint64 ms : summary.bucketMs) {
        out += ',';
        appendNumber(out, minutesOf(ms));
    }
    appendTail(summary.totalMs, summary.amount, summary.unreportedMs, summary.unreportedAmount);
    return out;
}

QString summaryTable(const Summary& summary, BucketKind kind)
{
    QString out;
    QStringList fields{QStringLiteral("Reference")};
    for (const Bucket& bucket : summary.buckets)
        fields << bucketName(bucket, kind);
    // The text table has no rate, unreported amount or person column; by person, the name goes
    // into the first cell through rowLabel.
    fields << QStringLiteral("Total") << QStringLiteral("Amount") << QStringLiteral("Unreported");
    out += fields.join(u'\t') + u'\n';
    const auto line = [&out](const QString& name, const std::vector<qint64>& bucketMs, qint64 totalMs, qint64 amount,
                             qint64 unreportedMs) {
        // A tab or line break in a name would shift the columns: it is written as a space.
        QString shown = name;
        for (QChar& c : shown)
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        QStringList cells{shown};
        for (const qint64 ms : bucketMs)
            cells << summaryDuration(ms);
        cells << summaryDuration(totalMs) << QString::number(amount) << summaryDuration(unreportedMs);
        out += cells.join(u'\t') + u'\n';
    };
    for (const SummaryRow& row : summary.rows)
        line(rowLabel(row, summary.byPerson), row.bucketMs, row.totalMs, row.amount, row.unreportedMs);
    line(QStringLiteral("Total"), summary.bucketMs, summary.totalMs, summary.amount, summary.unreportedMs);
    return out;
}

namespace {
// A point is 1/72 inch and an inch is 25.4 mm, so a millimetre is about 2.83 points.
constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double pageHeightMm = 297.0;
constexpr double marginMm = 10.0;
// The lowest edge a table row may reach: the page height less the margin, 297 - 10. It has to
// follow if either of them changes.
constexpr double bottomMm = 287.0;
constexpr double lineWidthMm = 0.2;

// A page drawn in millimetres from its top-left corner, as the report's cells are placed.
class Sheet {
public:
    Sheet(const QString& path, const QDateTime& created) : m_writer(path, created) {}

    PdfWriter& writer() { return m_writer; }

    void newPage() { m_writer.beginPage(float(lineWidthMm * pointsPerMm)); }

    static double width(const QString& text, bool bold, double sizePoints)
    {
        // Measures the same bytes that text() draws, so right-aligned and centred text lands where
        // it was reckoned. The widths are in thousandths of the font size: 500 units at 7 points
        // are 3.5 points, or about 1.23 mm.
        const QByteArray bytes = toWinAnsi(text);
        const GlyphWidths& glyphs = glyphWidths(bold);
        double units = 0;
        // The cast matters where char is signed: a byte above 127, such as an accented letter,
        // would otherwise be a negative index.
        for (const char c : bytes)
            units += glyphs[static_cast<unsigned char>(c)];
        return units / 1000.0 * sizePoints / pointsPerMm;
    }

    /// Text whose left end is at x, on the baseline y.
    void text(double x, double baseline, const QString& text, bool bold, double sizePoints)
    {
        const QByteArray bytes = toWinAnsi(text);
        m_writer.beginText();
        m_writer.setFont(bold ? PdfWriter::Font::HelveticaBold : PdfWriter::Font::Helvetica, float(sizePoints));
        m_writer.moveTextPos(px(x), py(baseline));
        m_writer.showText(bytes.constData(), bytes.size());
        m_writer.endText();
    }

    void rightText(double right, double baseline, const QString& shown, bool bold, double sizePoints)
    {
        text(right - width(shown, bold, sizePoints), baseline, shown, bold, sizePoints);
    }

    // Only adds to the path; the caller strokes it, once for as many lines as it likes. That must
    // happen before the next text(), since a PDF text object may not begin inside an unfinished
    // path.
    void line(double x1, double y1, double x2, double y2)
    {
        m_writer.moveTo(px(x1), py(y1));
        m_writer.lineTo(px(x2), py(y2));
    }

    void outline(const QRectF& r)
    {
        // line() leaves the pen at the top right corner, and the three lineTo() calls go on from
        // there, round the rectangle and back to the top left.
        line(r.left(), r.top(), r.right(), r.top());
        m_writer.lineTo(px(r.right()), py(r.bottom()));
        m_writer.lineTo(px(r.left()), py(r.bottom()));
        m_writer.lineTo(px(r.left()), py(r.top()));
    }

    /// The rectangle outlined and hatched in the pattern of series index (the PDF has black lines only, so
    /// the stacks are told apart by their hatching; Others is left plain).
    void hatched(const QRectF& r, std::size_t pattern, bool plain)
    {
        outline(r);
        // A sliver of 0.3 mm or less gets its outline only.
        if (!plain && r.height() > 0.3) {
            // The step looks at the whole index, the pattern only at its remainder by 6. The two
            // crossed patterns are spaced wider as they draw two sets of lines, and index 6, back
            // at the first pattern, differs from index 0 by its 2.0 mm step against 1.2.
            const double step = pattern >= 4 ? 2.0 : 1.2;
            switch (pattern % 6) {
            case 0:
                rising(r, step);
                break;
            case 1:
                across(r, step);
                break;
            case 2:
                falling(r, step);
                break;
            case 3:
                upright(r, step);
                break;
            case 4:
                across(r, step);
                upright(r, step);
                break;
            default:
                rising(r, step);
                falling(r, step);
                break;
            }
        }
        m_writer.stroke();
    }

private:
    static float px(double mm) { return float(mm * pointsPerMm); }
    // PDF measures upwards from the bottom of the page, so the height is turned round: 10 mm from
    // the top is 287 mm from the bottom, about 813.5 points.
    static float py(double mm) { return float((pageHeightMm - mm) * pointsPerMm); }

    void across(const QRectF& r, double step)
    {
        // Starts one step inside the edge and stops short of the other, so the outline is not
        // drawn twice.
        for (double y = r.bottom() - step; y > r.top(); y -= step)
            line(r.left(), y, r.right(), y);
    }
    void upright(const QRectF& r, double step)
    {
        for (double x = r.left() + step; x < r.right(); x += step)
            line(x, r.top(), x, r.bottom());
    }
    // Lines x + y = c going up to the right, cut to the rectangle.
    void rising(const QRectF& r, double step)
    {
        // The sum c is smallest at the top left corner and largest at the bottom right. In a
        // rectangle from (0, 0) to (10, 5), c = 6 gives x1 = 1 and x2 = 6: a line from (1, 5) on
        // the bottom edge to (6, 0) on the top edge.
        for (double c = r.left() + r.top() + step; c < r.right() + r.bottom(); c += step) {
            const double x1 = std::max(r.left(), c - r.bottom());
            const double x2 = std::min(r.right(), c - r.top());
            line(x1, c - x1, x2, c - x2);
        }
    }
    // Lines x - y = c going down to the right.
    void falling(const QRectF& r, double step)
    {
        // Here c runs from the bottom left corner to the top right. In the same rectangle, c = -3
        // enters at the left edge, (0, 3), and leaves through the bottom at (2, 5).
        for (double c = r.left() - r.bottom() + step; c < r.right() - r.top(); c += step) {
            const double x1 = std::max(r.left(), c + r.top());
            const double x2 = std::min(r.right(), c + r.bottom());
            line(x1, x1 - c, x2, x2 - c);
        }
    }

    PdfWriter m_writer;
};

QString fitted(const QString& text, double room, bool bold, double sizePoints)
{
    if (Sheet::width(text, bold, sizePoints) <= room)
        return text;
    QString cut = text;
    // Each try is measured with the dots added, so the result fits as a whole. When not even the
    // dots fit, they are returned alone and are wider than room.
    while (!cut.isEmpty() && Sheet::width(cut + QStringLiteral("..."), bold, sizePoints) > room)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

// One column of numbers in the table: a bucket, the total or the unreported time.
struct Column {
    QString name;
    std::vector<qint64> ms, amounts; // per reference, then the total row
};

constexpr double chartHeightMm = 60.0;
constexpr double axisRoomMm = 14.0;
constexpr double nameWidthMm = 46.0;
constexpr double valueWidthMm = 18.0;
constexpr double headerHeightMm = 6.0;
constexpr double rowHeightMm = 8.0;
constexpr double tableSize = 7.0;

double drawChart(Sheet& sheet, const Summary& summary, BucketKind kind, double top)
{
    // Leaves room for the hour labels on the left and ends at 200 mm, the right edge that the key
    // below also keeps to.
    const QRectF area(marginMm + axisRoomMm, top + 4, 190 - axisRoomMm, chartHeightMm);
    const ChartLayout layout = chartLayout(summary, area);
    constexpr double small = 6.0;
    sheet.rightText(area.left() - 1.5, area.top() + 1.5, QString::number(layout.scaleMs / 3600000) + u'h', false,
                    small);
    sheet.rightText(area.left() - 1.5, area.bottom() + 1, QStringLiteral("0h"), false, small);
    sheet.line(area.left(), area.top(), area.left() - 1, area.top());
    sheet.line(area.left(), area.bottom(), area.right(), area.bottom());
    sheet.line(area.left(), area.top(), area.left(), area.bottom());
    sheet.writer().stroke();
    // Every bucket's name below its bar where the names fit, else every second, third... one.
    const double slot = area.width() / double(std::max<std::size_t>(summary.buckets.size(), 1));
    double widest = 0;
    for (const Bucket& bucket : summary.buckets)
        widest = std::max(widest, Sheet::width(bucketName(bucket, kind), false, small));
    // With 31 buckets a slot is 176 / 31 = 5.68 mm; names 10 mm wide need 11.5 mm with their gap,
    // 2.03 slots, so every third bucket is named. The lower bound of 1 keeps the remainder below
    // from dividing by zero.
    const std::size_t every = std::size_t(std::max(1.0, std::ceil((widest + 1.5) / slot)));
    for (const ChartBar& bar : layout.bars) {
        for (const ChartSegment& segment : bar.segments)
            sheet.hatched(segment.rect, segment.series, layout.series[segment.series].others);
        const double middle = bar.rect.center().x();
        if (bar.totalMs > 0) {
            // "3:20": the hours and minutes, where they fit their slot with room to spare.
            const qint64 minutes = bar.totalMs / 60000;
            // The minutes are padded to two digits: 185 minutes read "3:05".
            const QString total = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
            if (Sheet::width(total, false, small) + 1 <= slot)
                sheet.text(middle - Sheet::width(total, false, small) / 2, bar.rect.top() - 1, total, false, small);
        }
        if (bar.bucket % every == 0) {
            const QString name = bucketName(summary.buckets[bar.bucket], kind);
            sheet.text(middle - Sheet::width(name, false, small) / 2, area.bottom() + 3.5, name, false, small);
        }
    }
    // The key: a swatch and a name for each stack, in rows.
    double x = marginMm;
    double y = area.bottom() + 7;
    for (std::size_t s = 0; s < layout.series.size(); ++s) {
        const ChartSeries& series = layout.series[s];
        const QString name = fitted(series.name, 50, false, tableSize);
        const double width = 5 + Sheet::width(name, false, tableSize) + 5;
        // A name is cut to 50 mm, so an entry takes at most 60 mm with its swatch and gaps. Three
        // such entries end at 190 mm; a fourth would pass 200 and starts the next row.
        if (x + width > 200) {
            x = marginMm;
            y += 5;
        }
        // The pattern is the stack's index in layout.series, the same number the bars' segments
        // carry, which is what ties a swatch to its stack.
        sheet.hatched(QRectF(x, y, 3.5, 3.5), s, series.others);
        sheet.text(x + 5, y + 3, name, false, tableSize);
        x += width;
    }
    return y + 10;
}

// Draws one table of the columns from first to first + count, starting at top on the current page.
double drawTable(Sheet& sheet, const Summary& summary, const std::vector<Column>& columns, std::size_t first,
                 std::size_t count, double top, const QString& currency)
{
    // Draws the headings on the current page and returns the height just below them. It serves the
    // table's start and each page the table runs on to.
    const auto header = [&](double y) {
        sheet.text(marginMm + 1, y + 4.2, QStringLiteral("Reference"), true, tableSize);
        for (std::size_t c = 0; c < count; ++c)
            sheet.rightText(marginMm + nameWidthMm + valueWidthMm * double(c + 1) - 1, y + 4.2, columns[first + c].name,
                            true, tableSize);
        const double right = marginMm + nameWidthMm + valueWidthMm * double(count);
        sheet.line(marginMm, y + headerHeightMm, right, y + headerHeightMm);
        sheet.writer().stroke();
        return y + headerHeightMm;
    };
    double y = top;
    // The headings need room for one row beneath them, 6 + 8 mm, so a table that would start lower
    // than 273 mm begins on a new page.
    if (y + headerHeightMm + rowHeightMm > bottomMm) {
        sheet.newPage();
        y = marginMm;
    }
    y = header(y);
    // One more than the references: the last index is the total row. It exists in each Column but
    // not in summary.rows, which must not be read at that index.
    const std::size_t rows = summary.rows.size() + 1;
    for (std::size_t r = 0; r < rows; ++r) {
        const bool total = r == summary.rows.size();
        if (y + rowHeightMm > bottomMm) {
            sheet.newPage();
            y = header(marginMm);
        }
        if (total) {
            sheet.line(marginMm, y, marginMm + nameWidthMm + valueWidthMm * double(count), y);
            sheet.writer().stroke();
        }
        const QString name = total ? QStringLiteral("Total") : rowLabel(summary.rows[r], summary.byPerson);
        sheet.text(marginMm + 1, y + 3.4, fitted(name, nameWidthMm - 2, total, tableSize), total, tableSize);
        // The total row covers references with different rates, so it shows none.
        if (!total)
            sheet.text(marginMm + 1, y + 6.8,
                       QStringLiteral("@ ") + currency + QString::number(summary.rows[r].rate) +
                           QStringLiteral(" per hour"),
                       false, tableSize - 1);
        for (std::size_t c = 0; c < count; ++c) {
            const Column& column = columns[first + c];
            const double right = marginMm + nameWidthMm + valueWidthMm * double(c + 1) - 1;
            sheet.rightText(right, y + 3.4, summaryDuration(column.ms[r]), total, tableSize);
            sheet.rightText(right, y + 6.8, currency + QString::number(column.amounts[r]), total, tableSize);
        }
        y += rowHeightMm;
    }
    return y;
}
} // namespace

bool writeSummaryPdf(const QString& path, const Summary& summary, const Period& period, BucketKind kind,
                     const QString& currency, const QDateTime& created)
{
    Sheet sheet(path, created);
    sheet.newPage();
    const QString byWhat = kind == BucketKind::Day    ? QStringLiteral("day")
                           : kind == BucketKind::Week ? QStringLiteral("week")
                                                      : QStringLiteral("month");
    sheet.text(marginMm, marginMm + 5, QStringLiteral("Summary"), true, 14);
    sheet.text(marginMm, marginMm + 11,
               period.from.toString(Qt::ISODate) + QStringLiteral(" to ") + period.to.toString(Qt::ISODate) +
                   QStringLiteral(", by ") + byWhat,
               false, 10);
    double y = drawChart(sheet, summary, kind, marginMm + 14);

    const QString money = pdfCurrencyText(currency);
    // Each column takes its values in the order of summary.rows with the total last, because
    // drawTable reads them by row index.
    std::vector<Column> columns;
    for (std::size_t b = 0; b < summary.buckets.size(); ++b) {
        Column column{bucketName(summary.buckets[b], kind), {}, {}};
        for (const SummaryRow& row : summary.rows) {
            column.ms.push_back(row.bucketMs[b]);
            column.amounts.push_back(row.bucketAmounts[b]);
        }
        column.ms.push_back(summary.bucketMs[b]);
        column.amounts.push_back(summary.bucketAmounts[b]);
        columns.push_back(std::move(column));
    }
    Column total{QStringLiteral("Total"), {}, {}};
    Column unreported{QStringLiteral("Unreported"), {}, {}};
    for (const SummaryRow& row : summary.rows) {
        total.ms.push_back(row.totalMs);
        total.amounts.push_back(row.amount);
        unreported.ms.push_back(row.unreportedMs);
        unreported.amounts.push_back(row.unreportedAmount);
    }
    total.ms.push_back(summary.totalMs);
    total.amounts.push_back(summary.amount);
    unreported.ms.push_back(summary.unreportedMs);
    unreported.amounts.push_back(summary.unreportedAmount);
    columns.push_back(std::move(total));
    columns.push_back(std::move(unreported));

    // As many columns side by side as the width holds; the rest continue in a table of their own below.
    const std::size_t perTable = std::size_t((190 - nameWidthMm) / valueWidthMm);
    // (190 - 46) / 18 gives 8 columns to a table. A month of 31 days has 33 columns with Total and
    // Unreported, so it takes five tables, the last with a single column.
    for (std::size_t first = 0; first < columns.size(); first += perTable) {
        // The returned height belongs to the page the table ended on, which is still the current
        // one, so the next table carries on from there.
        y = drawTable(sheet, summary, columns, first, std::min(perTable, columns.size() - first), y, money);
        y += 6;
    }
    // The drawing steps report no failure of their own; the caller learns of one only from this
    // result.
    return sheet.writer().commit();
}

} // namespace report
