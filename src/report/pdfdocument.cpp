#include "report/pdfdocument.h"

#include "report/winansi.h"
#include "store/filewrite.h"

#include <QDateTime>

#include <hpdf.h>

#include <array>
#include <cstdlib>

namespace report {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double PageWidthPoints = 595.28;
constexpr double PageHeightPoints = 841.89;
constexpr double Margin = 10.0;
constexpr double CellMargin = Margin / 10.0;
constexpr double BreakLine = 277.0;
constexpr double BorderWidth = 0.2;
// Positions are sums of millimetre steps; this keeps a cell that ends exactly on the break line from
// moving on through rounding alone.
constexpr double Tolerance = 1e-9;

constexpr std::array<const char*, 2> FontNames = {"Helvetica", "Helvetica-Bold"};

using Widths = std::array<int, 256>;

extern "C" void onHaruError(HPDF_STATUS, HPDF_STATUS, void* failed)
{
    // Returning lets libharu hand the error back as the call's result; it keeps the document marked as
    // failed and refuses every later call on it.
    *static_cast<bool*>(failed) = true;
}

int widthOf(const Widths& widths, const char* text, qsizetype length)
{
    int sum = 0;
    for (qsizetype i = 0; i < length; ++i)
        sum += widths[static_cast<unsigned char>(text[i])];
    return sum;
}

} // namespace

struct PdfDocument::State {
    bool failed = false;
    HPDF_Doc pdf = nullptr;
    HPDF_Page page = nullptr;
    std::array<HPDF_Font, 2> fonts{};
    // Glyph widths in 1/1000 em, per face and WinAnsi byte, so measuring never calls into libharu.
    std::array<Widths, 2> widths{};
    Style style = Style::Regular;
    double sizePoints = 12.0;
    bool pageHasFont = false;
    double x = Margin;
    double y = Margin;
    int pages = 0;
    // Reused for every piece of text, since libharu takes it zero-terminated.
    QByteArray text;

    bool drawing() const { return !failed && page != nullptr; }
    double sizeMm() const { return sizePoints / PointsPerMm; }
    const Widths& currentWidths() const { return widths[static_cast<std::size_t>(style)]; }

    void addPage();
    void writeCell(double w, double h, const char* bytes, qsizetype length, Edges edges, Then then, Align align);
    void strokeEdges(double w, double h, Edges edges);
    void showText(double left, double baseline);
    void writeParagraph(double w, double h, const char* bytes, qsizetype length);
};

void PdfDocument::State::addPage()
{
    ++pages;
    x = Margin;
    y = Margin;
    pageHasFont = false;
    if (failed)
        return;
    page = HPDF_AddPage(pdf);
    // libharu holds at most 32,767 pages; past that it gives no page, and the document has failed
    // (saving it then fails, and the user is told) rather than writing through a null page.
    if (!page) {
        failed = true;
        return;
    }
    HPDF_Page_SetWidth(page, PageWidthPoints);
    HPDF_Page_SetHeight(page, PageHeightPoints);
    HPDF_Page_SetLineWidth(page, BorderWidth * PointsPerMm);
    if (pages == 1) {
        HPDF_Destination start = HPDF_Page_CreateDestination(page);
        HPDF_Destination_SetFitH(start, PageHeightPoints);
        HPDF_SetOpenAction(pdf, start);
    }
}

void PdfDocument::State::writeCell(double w, double h, const char* bytes, qsizetype length, Edges edges, Then then,
                                   Align align)
{
    if (pages == 0)
        addPage();
    if (y + h > BreakLine + Tolerance) {
        const double keptX = x;
        addPage();
        x = keptX;
    }
    if (length > 0 && bytes[length - 1] == '\n')
        --length;
    if (length > 0 && bytes[length - 1] == '\r')
        --length;

    if (drawing()) {
        if (edges)
            strokeEdges(w, h, edges);
        if (length > 0) {
            text.resize(0);
            text.append(bytes, length);
            const double left = align == Align::Centre
                                    ? x + (w - widthOf(currentWidths(), bytes, length) * sizeMm() / 1000.0) / 2.0
                                    : x + CellMargin;
            showText(left, y + h / 2.0 + 0.3 * sizeMm());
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
    const HPDF_REAL left = static_cast<HPDF_REAL>(x * PointsPerMm);
    const HPDF_REAL right = static_cast<HPDF_REAL>((x + w) * PointsPerMm);
    const HPDF_REAL top = static_cast<HPDF_REAL>(PageHeightPoints - y * PointsPerMm);
    const HPDF_REAL bottom = static_cast<HPDF_REAL>(PageHeightPoints - (y + h) * PointsPerMm);
    if (edges & Edge::Left) {
        HPDF_Page_MoveTo(page, left, top);
        HPDF_Page_LineTo(page, left, bottom);
    }
    if (edges & Edge::Top) {
        HPDF_Page_MoveTo(page, left, top);
        HPDF_Page_LineTo(page, right, top);
    }
    if (edges & Edge::Right) {
        HPDF_Page_MoveTo(page, right, top);
        HPDF_Page_LineTo(page, right, bottom);
    }
    if (edges & Edge::Bottom) {
        HPDF_Page_MoveTo(page, left, bottom);
        HPDF_Page_LineTo(page, right, bottom);
    }
    HPDF_Page_Stroke(page);
}

void PdfDocument::State::showText(double left, double baseline)
{
    HPDF_Page_BeginText(page);
    // The text state outlives the text object, so each page needs the font only once.
    if (!pageHasFont) {
        HPDF_Page_SetFontAndSize(page, fonts[static_cast<std::size_t>(style)], static_cast<HPDF_REAL>(sizePoints));
        pageHasFont = true;
    }
    HPDF_Page_MoveTextPos(page, static_cast<HPDF_REAL>(left * PointsPerMm),
                          static_cast<HPDF_REAL>(PageHeightPoints - baseline * PointsPerMm));
    HPDF_Page_ShowText(page, text.constData());
    HPDF_Page_EndText(page);
}

void PdfDocument::State::writeParagraph(double w, double h, const char* bytes, qsizetype length)
{
    const double startX = x;
    const auto writeLine = [&](qsizetype from, qsizetype to) {
        writeCell(w, h, bytes + from, to - from, {}, Then::NextLine, Align::Left);
        x = startX;
    };
    // Widths are summed in 1/1000 em, so the limit is the printable width in those units.
    const double limit = (w - 2.0 * CellMargin) * 1000.0 / sizeMm();
    const Widths& glyphs = currentWidths();
    qsizetype start = 0;
    qsizetype lastSpace = -1;
    int lineWidth = 0;
    qsizetype i = 0;
    while (i < length) {
        const char c = bytes[i];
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
            start = i = lastSpace + 1;
        }
        lastSpace = -1;
        lineWidth = 0;
    }
    writeLine(start, length);
}

PdfDocument::PdfDocument() : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.pdf = HPDF_New(onHaruError, &s.failed);
    if (s.pdf == nullptr) {
        s.failed = true;
        return;
    }
    if (HPDF_SetCompressionMode(s.pdf, HPDF_COMP_ALL) != HPDF_OK) {
        // A libharu built without zlib refuses; uncompressed content is just as valid.
        HPDF_ResetError(s.pdf);
        s.failed = false;
    }
    HPDF_SetPageLayout(s.pdf, HPDF_PAGE_LAYOUT_ONE_COLUMN);
    for (std::size_t face = 0; face < FontNames.size(); ++face) {
        s.fonts[face] = HPDF_GetFont(s.pdf, FontNames[face], "WinAnsiEncoding");
        for (int byte = 1; byte < 256; ++byte) {
            const HPDF_BYTE one = static_cast<HPDF_BYTE>(byte);
            s.widths[face][static_cast<std::size_t>(byte)] =
                static_cast<int>(HPDF_Font_TextWidth(s.fonts[face], &one, 1).width);
        }
    }

    const QDateTime now = QDateTime::currentDateTime();
    const int offsetMinutes = now.offsetFromUtc() / 60;
    HPDF_Date created{};
    created.year = now.date().year();
    created.month = now.date().month();
    created.day = now.date().day();
    created.hour = now.time().hour();
    created.minutes = now.time().minute();
    created.seconds = now.time().second();
    created.ind = offsetMinutes < 0 ? '-' : '+';
    created.off_hour = std::abs(offsetMinutes) / 60;
    created.off_minutes = std::abs(offsetMinutes) % 60;
    HPDF_SetInfoDateAttr(s.pdf, HPDF_INFO_CREATION_DATE, created);
}

PdfDocument::~PdfDocument()
{
    if (m_state != nullptr && m_state->pdf != nullptr)
        HPDF_Free(m_state->pdf);
}

PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;

PdfDocument& PdfDocument::operator=(PdfDocument&& other) noexcept
{
    if (this != &other) {
        if (m_state != nullptr && m_state->pdf != nullptr)
            HPDF_Free(m_state->pdf);
        m_state = std::move(other.m_state);
    }
    return *this;
}

bool PdfDocument::isValid() const
{
    return !m_state->failed;
}

void PdfDocument::addPage()
{
    m_state->addPage();
}

void PdfDocument::setFont(Style style, double sizePoints)
{
    State& s = *m_state;
    if (s.style != style || s.sizePoints != sizePoints)
        s.pageHasFont = false;
    s.style = style;
    s.sizePoints = sizePoints;
}

void PdfDocument::cell(double w, double h, const QString& text, Edges edges, Then then, Align align)
{
    const QByteArray bytes = toWinAnsi(text);
    m_state->writeCell(w, h, bytes.constData(), bytes.size(), edges, then, align);
}

void PdfDocument::multiCell(double w, double h, const QString& text)
{
    State& s = *m_state;
    QByteArray bytes = toWinAnsi(text);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = bytes.indexOf('\n', start);
        qsizetype length = (end < 0 ? bytes.size() : end) - start;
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

bool PdfDocument::save(const QString& fileName)
{
    State& s = *m_state;
    if (s.failed || HPDF_SaveToStream(s.pdf) != HPDF_OK)
        return false;
    HPDF_UINT32 size = HPDF_GetStreamSize(s.pdf);
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (HPDF_ResetStream(s.pdf) != HPDF_OK ||
        HPDF_ReadFromStream(s.pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size) != HPDF_OK ||
        size != static_cast<HPDF_UINT32>(bytes.size()))
        return false;

    return store::writeFileWhole(fileName, bytes);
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
