/*
 * Lays out cells and wrapped paragraphs in millimetres from the page's top-left corner and hands
 * them to PdfWriter as operators in points from the bottom-left. Text is first encoded into one
 * shared buffer in State, then each line goes through writeCell(), which breaks the page, draws
 * edges and text, and moves the position. Position, font and page count also live in State and
 * keep changing when nothing can be drawn, so callers can go on without checking for failure.
 * save() ends the drawing.
 */
#include "report/pdfdocument.h"

#include "report/fontwidths.h"
#include "report/pdfwriter.h"
#include "report/winansi.h"

#include <QDateTime>

#include <array>

namespace report {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
// Has to agree with the page height PdfWriter puts in the MediaBox, since vertical positions are
// subtracted from it.
constexpr double PageHeightPoints = 841.89;
constexpr double Margin = 10.0;
constexpr double CellMargin = Margin / 10.0;
constexpr double BreakLine = 277.0;
constexpr double BorderWidth = 0.2;
// Positions are sums of millimetre steps; this keeps a cell that ends exactly on the break line from
// moving on through rounding alone.
constexpr double Tolerance = 1e-9;

// Sums in 1/1000 em, independent of the font size. The cast matters: bytes above 0x7F would be
// negative indexes where char is signed.
int widthOf(const GlyphWidths& widths, const char* text, qsizetype length)
{
    int sum = 0;
    for (qsizetype i = 0; i < length; ++i)
        sum += widths[static_cast<unsigned char>(text[i])];
    return sum;
}

// Points from the page's bottom edge, as the file's operators take them, for mm from its left or top edge.
float fromLeft(double mm)
{
    return static_cast<float>(mm * PointsPerMm);
}

// The vertical axis flips here: 10 mm from the top is 841.89 - 28.35 = 813.54 points from the
// bottom.
float fromTop(double mm)
{
    return static_cast<float>(PageHeightPoints - mm * PointsPerMm);
}

} // namespace

struct PdfDocument::State {
    State(const QString& fileName, int packingThreads) : writer(fileName, QDateTime::currentDateTime(), packingThreads)
    {
    }

    PdfWriter writer;
    Style style = Style::Regular;
    double sizePoints = 12.0;
    bool pageHasFont = false;
    bool saved = false;
    double x = Margin;
    double y = Margin;
    int pages = 0;

    // The text of the cell being written, in WinAnsi; kept, so that a cell costs no allocation.
    QByteArray text;

    bool drawing() const { return pages > 0 && !saved && writer.isValid(); }
    // The result refers to the shared buffer, so it holds only until the next call.
    const QByteArray& encoded(const QString& from);
    double sizeMm() const { return sizePoints / PointsPerMm; }
    const GlyphWidths& currentWidths() const { return glyphWidths(style == Style::Bold); }

    void addPage();
    void writeCell(double w, double h, const char* bytes, qsizetype length, Edges edges, Then then, Align align);
    void strokeEdges(double w, double h, Edges edges);
    void showText(double left, double baseline, const char* bytes, qsizetype length);
    void writeParagraph(double w, double h, const char* bytes, qsizetype length);
};

const QByteArray& PdfDocument::State::encoded(const QString& from)
{
    toWinAnsi(from, text);
    return text;
}

void PdfDocument::State::addPage()
{
    ++pages;
    x = Margin;
    y = Margin;
    // A font chosen in one page's content does not carry over to the next, so the first text here
    // must select it again.
    pageHasFont = false;
    if (!saved)
        writer.beginPage(static_cast<float>(BorderWidth * PointsPerMm));
}

void PdfDocument::State::writeCell(double w, double h, const char* bytes, qsizetype length, Edges edges, Then then,
                                   Align align)
{
    if (pages == 0)
        addPage();
    // With h = 8, a cell at y = 269 ends on 277 and stays; one at y = 270 moves to a new page.
    if (y + h > BreakLine + Tolerance) {
        // addPage() puts x at the margin, but the cell must stay in its column.
        const double keptX = x;
        addPage();
        x = keptX;
    }
    // Trimmed before measuring, so that line ends do not shift centred text. The line feed goes
    // first, so "\r\n" loses both characters.
    if (length > 0 && bytes[length - 1] == '\n')
        --length;
    if (length > 0 && bytes[length - 1] == '\r')
        --length;

    if (drawing()) {
        if (edges)
            strokeEdges(w, h, edges);
        if (length > 0) {
            // At 16 pt (5.64 mm) a width sum of 5000 is 28.22 mm, so in a 142 mm cell the text
            // starts 56.89 mm in. Text wider than the cell sticks out equally on both sides.
            const double left = align == Align::Centre
                                    ? x + (w - widthOf(currentWidths(), bytes, length) * sizeMm() / 1000.0) / 2.0
                                    : x + CellMargin;
            // The baseline lies 0.3 of the font size below the cell's middle: for h = 8 at 16 pt,
            // 4 + 1.69 = 5.69 mm below its top.
            showText(left, y + h / 2.0 + 0.3 * sizeMm(), bytes, length);
        }
    }

    if (then == Then::NextLine) {
        x = Margin;
        y += h;
    } else {
        x += w;
    }
}

void PdfDocument::State::strokeEdges(double w, double h, Edges edges)
{
    const float left = fromLeft(x);
    const float right = fromLeft(x + w);
    const float top = fromTop(y);
    const float bottom = fromTop(y + h);
    if (edges & Edge::Left) {
        writer.moveTo(left, top);
        writer.lineTo(left, bottom);
    }
    if (edges & Edge::Top) {
        writer.moveTo(left, top);
        writer.lineTo(right, top);
    }
    if (edges & Edge::Right) {
        writer.moveTo(right, top);
        writer.lineTo(right, bottom);
    }
    if (edges & Edge::Bottom) {
        writer.moveTo(left, bottom);
        writer.lineTo(right, bottom);
    }
    writer.stroke();
}

void PdfDocument::State::showText(double left, double baseline, const char* bytes, qsizetype length)
{
    writer.beginText();
    // The text state outlives the text object, so each page needs the font only once.
    if (!pageHasFont) {
        writer.setFont(style == Style::Bold ? PdfWriter::Font::HelveticaBold : PdfWriter::Font::Helvetica,
                       static_cast<float>(sizePoints));
        pageHasFont = true;
    }
    // Td moves relative to the current line start, which BT resets to the origin; absolute
    // coordinates work because each text has its own text object.
    writer.moveTextPos(fromLeft(left), fromTop(baseline));
    writer.showText(bytes, length);
    writer.endText();
}

// Greedy wrapping: widths add up until a character passes the limit, then the line is cut at the
// last space seen. For w = 142 at 16 pt the limit is 140 * 1000 / 5.644, about 24803.
void PdfDocument::State::writeParagraph(double w, double h, const char* bytes, qsizetype length)
{
    const double startX = x;
    const auto writeLine = [&](qsizetype from, qsizetype to) {
        writeCell(w, h, bytes + from, to - from, {}, Then::NextLine, Align::Left);
        // NextLine left x at the margin; the following line belongs under the first.
        x = startX;
    };
    // Widths are summed in 1/1000 em, so the limit is the printable width in those units.
    const double limit = (w - 2.0 * CellMargin) * 1000.0 / sizeMm();
    const GlyphWidths& glyphs = currentWidths();
    qsizetype start = 0;
    qsizetype lastSpace = -1;
    int lineWidth = 0;
    qsizetype i = 0;
    while (i < length) {
        const char c = bytes[i];
        // Noted before the width test, so a space that itself overflows can still be the break.
        if (c == ' ')
            lastSpace = i;
        lineWidth += glyphs[static_cast<unsigned char>(c)];
        if (lineWidth <= limit) {
            ++i;
            continue;
        }
        if (lastSpace < 0) {
            // A word wider than the cell: break before the character that no longer fits, but take at
            // least one so that the text always advances.
            if (i == start)
                ++i;
            writeLine(start, i);
            start = i;
        } else {
            writeLine(start, lastSpace);
            // The space at the break is dropped, and the characters after it are measured again as
            // part of the new line.
            start = i = lastSpace + 1;
        }
        // The old index lies before the new start; kept, it would send the next break backwards.
        lastSpace = -1;
        lineWidth = 0;
    }
    // Runs for empty text too, which is how a blank line still takes up its height.
    writeLine(start, length);
}

PdfDocument::PdfDocument(const QString& fileName, int packingThreads)
    : m_state(std::make_unique<State>(fileName, packingThreads))
{
}

PdfDocument::~PdfDocument() = default;

PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;

PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

bool PdfDocument::isValid() const
{
    return m_state->writer.isValid();
}

void PdfDocument::addPage()
{
    m_state->addPage();
}

void PdfDocument::setFont(Style style, double sizePoints)
{
    State& s = *m_state;
    // Only marks the font as unset; the operator is written with the next text, so a change
    // followed by no text adds nothing to the page.
    if (s.style != style || s.sizePoints != sizePoints)
        s.pageHasFont = false;
    s.style = style;
    s.sizePoints = sizePoints;
}

void PdfDocument::cell(double w, double h, const QString& text, Edges edges, Then then, Align align)
{
    State& s = *m_state;
    const QByteArray& bytes = s.encoded(text);
    s.writeCell(w, h, bytes.constData(), bytes.size(), edges, then, align);
}

void PdfDocument::multiCell(double w, double h, const QString& text)
{
    State& s = *m_state;
    const QByteArray& bytes = s.encoded(text);
    qsizetype size = bytes.size();
    // One final line feed ends the last line rather than starting another: "a\n" gives one line,
    // "a\n\n" gives two.
    if (size > 0 && bytes[size - 1] == '\n')
        --size;
    qsizetype start = 0;
    while (true) {
        qsizetype end = bytes.indexOf('\n', start);
        // The search covers the whole buffer and can find the line feed just cut off, which must
        // count as the end.
        if (end >= size)
            end = -1;
        qsizetype length = (end < 0 ? size : end) - start;
        // The cell would drop it anyway; dropping it first keeps it out of the line's width.
        if (length > 0 && bytes[start + length - 1] == '\r')
            --length;
        s.writeParagraph(w, h, bytes.constData() + start, length);
        if (end < 0)
            break;
        start = end + 1;
    }
    s.x = Margin;
}

void PdfDocument::lineBreak(double h)
{
    m_state->x = Margin;
    m_state->y += h;
}

bool PdfDocument::save()
{
    State& s = *m_state;
    if (s.saved)
        return false;
    // Set before the commit, so a second call returns false and nothing more is drawn, whatever
    // the outcome.
    s.saved = true;
    return s.writer.commit();
}

double PdfDocument::x() const
{
    return m_state->x;
}

double PdfDocument::y() const
{
    return m_state->y;
}

int PdfDocument::pageCount() const
{
    return m_state->pages;
}

} // namespace report
