/*
 * Shows a long text in wrapped rows without keeping any layout: painting, hit testing and caret
 * moves lay out the lines they need afresh through layoutOf. The view hangs on m_top, a line and a
 * row within it, which scrollTo keeps between the start and m_maxTop. Appended lines wait for one
 * queued settle(), which measures the scroll range again and announces the new text. The caret and
 * the selection are two text offsets, m_cursor and m_anchor, and input handlers change them
 * through setSelection. The scroll bar counts lines rather than rows, and m_settingScrollBar keeps
 * the view's own writes to it from coming back as scrolling.
 */
#include "ui/reports/listingview.h"

#include "ui/reports/listingaccessible.h"
#include "ui/shared/pagebuilder.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {
// A text document's margin around its text: the listing sits where a QPlainTextEdit puts it.
constexpr qreal margin = 4;
constexpr int dragScrollMs = 50;

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// Needs a layout with at least one row. Row positions start at 0 within the line, so the bottom of
// the last row is the height of the whole line.
qreal heightOf(const QTextLayout& layout)
{
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

// The caret moves the keyboard offers, each with its plain and its selecting shortcut.
enum class Motion {
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextRow,
    PreviousRow,
    NextPage,
    PreviousPage,
    RowStart,
    RowEnd,
    Start,
    End
};
struct KeyMotion {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Motion motion;
};
constexpr KeyMotion keyMotions[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Motion::NextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Motion::PreviousChar},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Motion::NextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Motion::PreviousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Motion::NextRow},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Motion::PreviousRow},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Motion::NextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Motion::PreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Motion::RowStart},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Motion::RowEnd},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Motion::Start},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Motion::End},
};

// The first table entry that matches wins. extend is written only on a match, so callers set it to
// false beforehand.
const KeyMotion* motionOf(const QKeyEvent* event, bool* extend)
{
    for (const KeyMotion& m : keyMotions) {
        if (event->matches(m.move) || event->matches(m.select)) {
            *extend = event->matches(m.select);
            return &m;
        }
    }
    return nullptr;
}
} // namespace

ListingView::ListingView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A static local is initialised once, so the factory is installed once however many listings
    // are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleListing);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setFocusPolicy(Qt::StrongFocus);
    // Lines are wrapped to the viewport's width, so there is nothing to scroll to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // The viewport is filled with the Base colour before each paint, which lets paintEvent draw
    // the text without clearing anything first.
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_settingScrollBar)
            return;
        scrollTo(value > m_maxTop.line ? m_maxTop : Place{value, 0});
    });
}

ListingView::~ListingView() = default;

void ListingView::clear()
{
    // Read before the text is dropped, and only as far as it was announced: lines still waiting
    // for settle() were never reported, so their removal must not be either.
    const QString old = m_announced > 0 && QAccessible::isActive() ? m_text.textBetween(0, m_announced) : QString();
    // Every page of the text goes back at once.
    m_text.clear();
    m_anchor = m_cursor = 0;
    m_top = m_maxTop = Place{};
    m_dragging = false;
    m_dragScroll.stop();
    if (!old.isEmpty()) {
        QAccessibleTextRemoveEvent removed(this, 0, old);
        QAccessible::updateAccessibility(&removed);
    }
    // A settle() already queued still runs after this, and then announces only what was appended
    // since the clear.
    m_announced = 0;
    updateScrollRange();
    viewport()->update();
}

void ListingView::appendLine(QStringView line)
{
    // Splits at every break, so that each piece meets ListingText's rule that a line holds none.
    // "a\r\nb" gives "a" and "b"; "a\n" gives "a" and an empty line; empty input gives one empty
    // line.
    for (;;) {
        const auto breakAt = std::find_if(line.begin(), line.end(), [](QChar c) { return isLineBreak(c.unicode()); });
        const qsizetype length = breakAt - line.begin();
        m_text.appendLine(line.first(length));
        if (breakAt == line.end())
            break;
        // "\r\n" is one break of two units. Taken as two breaks, it would put an empty line after
        // each line.
        const bool crlf = *breakAt == u'\r' && length + 1 < line.size() && line[length + 1] == u'\n';
        line = line.sliced(length + (crlf ? 2 : 1));
    }
    settleSoon();
}

qreal ListingView::wrapWidth() const
{
    // A viewport without a width would give a negative wrap width, so the width is then as good as
    // unlimited.
    const int width = viewport()->width();
    return (width > 0 ? qreal(width) : qreal(INT_MAX)) - 2 * margin;
}

// Laid out as a plain text document lays out a block: word wrap (anywhere when a word is too long), the
// leading included in each row's height. A line with a word of thousands of characters (notes of one
// unbroken line) is broken anywhere, which lays it out in one pass.
std::unique_ptr<QTextLayout> ListingView::layoutOf(qsizetype line) const
{
    auto layout = std::make_unique<QTextLayout>(m_text.line(line), font(), viewport());
    QTextOption option;
    option.setWrapMode(wrapModeFor(layout->text()));
    layout->setTextOption(option);
    const qreal width = wrapWidth();
    qreal y = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine row = layout->createLine();
        // createLine() returns an invalid row once the text is used up.
        if (!row.isValid())
            break;
        // Set before the row's height is read below, since the leading changes that height.
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        // The margin is part of each row's position. Callers therefore draw at x 0 and pass
        // viewport x coordinates to the rows as they are; adding the margin again would shift the
        // text or the caret.
        row.setPosition(QPointF(margin, y));
        y += row.height();
        // Negative leading pulls the next row up by whole pixels, rounded towards zero: a leading
        // of -1.5 takes back 1.
        if (row.leading() < 0)
            y += std::ceil(row.leading());
    }
    layout->endLayout();
    return layout;
}

// Gives the y at which the whole line m_top.line begins, not its first visible row. With rows 15
// high and m_top at row 2, this is -30, which puts row 2 at the viewport's upper edge. The margin
// shows only at the very start of the text.
qreal ListingView::topY() const
{
    if (m_top == Place{})
        return margin;
    return -layoutOf(m_top.line)->lineAt(m_top.row).y();
}

void ListingView::settleSoon()
{
    // Many lines appended in one go share a single settle(), so the scroll range is not measured
    // again for each.
    if (m_settlePending)
        return;
    m_settlePending = true;
    QMetaObject::invokeMethod(this, &ListingView::settle, Qt::QueuedConnection);
}

// Once the lines have come: the scroll bar takes the new length, and assistive technology hears of the
// text added.
void ListingView::settle()
{
    // Reset first, so that a line appended while this runs queues another settle().
    m_settlePending = false;
    updateScrollRange();
    viewport()->update();
    if (m_announced < m_text.size() && QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, int(m_announced), m_text.textBetween(m_announced, m_text.size()));
        QAccessible::updateAccessibility(&inserted);
    }
    // Moved on even when no assistive technology is listening; one that starts later is then told
    // only of lines added from there on.
    m_announced = m_text.size();
}

void ListingView::updateScrollRange()
{
    // The furthest the listing scrolls: as many whole rows at the end as fit the viewport less its margin,
    // as a plain text field counts them.
    Place top;
    if (m_text.lineCount() > 0) {
        const qreal room = viewport()->height() - margin - 1;
        auto layout = layoutOf(lineCount() - 1);
        Place place{lineCount() - 1, layout->lineCount() - 1};
        // The last row counts even when it is taller than the room, so a listing with lines always
        // has a valid furthest top. In a viewport 100 high the room is 95: six rows of 15 make 90,
        // a seventh would make 105, so the sixth row from the end becomes the top.
        qreal used = layout->lineAt(place.row).height();
        top = place;
        while (previousRow(place, layout)) {
            const qreal height = layout->lineAt(place.row).height();
            if (used + height > room)
                break;
            used += height;
            top = place;
        }
    }
    m_maxTop = top;
    const QFontMetricsF metrics(font());
    // A smaller range can change the bar's value by itself. The flag stops that change from being
    // taken for the user's scrolling.
    m_settingScrollBar = true;
    // When the furthest top lies inside a wrapped line, the bar gets one more step, since the
    // line's own number already stands for its first row.
    verticalScrollBar()->setRange(0, int(std::min<qsizetype>(m_maxTop.line + (m_maxTop.row > 0 ? 1 : 0), INT_MAX)));
    verticalScrollBar()->setPageStep(std::max(1, int(viewport()->height() / metrics.lineSpacing())));
    m_settingScrollBar = false;
    // Pulls the old top back if the range has shrunk, and writes the bar's value to match.
    scrollTo(m_top);
}

void ListingView::scrollTo(Place place)
{
    place = std::clamp(place, Place{}, m_maxTop);
    const bool moved = place != m_top;
    m_top = place;
    m_settingScrollBar = true;
    const qsizetype value = m_top.line + (m_top == m_maxTop && m_top.row > 0 ? 1 : 0);
    verticalScrollBar()->setValue(int(std::min<qsizetype>(value, INT_MAX)));
    m_settingScrollBar = false;
    if (moved)
        viewport()->update();
}

// On entry layout must be the layout of place.line. Crossing into another line replaces it, so the
// two stay in step and a walk lays out each line once. At the end of the text it returns false and
// leaves both as they were.
bool ListingView::nextRow(Place& place, std::unique_ptr<QTextLayout>& layout) const
{
    if (place.row + 1 < layout->lineCount()) {
        ++place.row;
    } else if (place.line + 1 < lineCount()) {
        layout = layoutOf(++place.line);
        place.row = 0;
    } else {
        return false;
    }
    return true;
}

bool ListingView::previousRow(Place& place, std::unique_ptr<QTextLayout>& layout) const
{
    if (place.row > 0) {
        --place.row;
    } else if (place.line > 0) {
        // Going up enters the line before at its last row, which is known only after that line is
        // laid out.
        layout = layoutOf(--place.line);
        place.row = layout->lineCount() - 1;
    } else {
        return false;
    }
    return true;
}

void ListingView::scrollRows(int rows)
{
    Place place = m_top;
    auto layout = layoutOf(place.line);
    // Stops at m_maxTop instead of leaving it to the clamp in scrollTo, so a large step lays out
    // no lines beyond it.
    for (; rows > 0 && place < m_maxTop && nextRow(place, layout); --rows) {
    }
    for (; rows < 0 && previousRow(place, layout); ++rows) {
    }
    scrollTo(place);
}

qsizetype ListingView::offsetAt(QPointF point) const
{
    if (m_text.lineCount() == 0)
        return 0;
    const qreal bottom = viewport()->height();
    // A point above or below the viewport counts as one on its edge. A drag that leaves the
    // listing thus selects up to the first or last row in view.
    point.setY(std::clamp(point.y(), qreal(0), bottom));
    qreal y = topY();
    for (qsizetype line = m_top.line; line < lineCount(); ++line) {
        const auto layout = layoutOf(line);
        const qreal height = heightOf(*layout);
        if (point.y() < y + height || line + 1 == lineCount() || y + height > bottom) {
            int row = 0;
            // Picks the last row whose top is at or above the point.
            while (row + 1 < layout->lineCount() && point.y() >= y + layout->lineAt(row + 1).y())
                ++row;
            // Rows of the top line before m_top.row are scrolled out of sight, so a point never
            // lands in them.
            if (line == m_top.line)
                row = std::max(row, m_top.row);
            // Gives the gap between characters nearest to x, counted from the start of the line
            // rather than of the row.
            const int inLine = layout->lineAt(row).xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
            return lineStart(line) + inLine;
        }
        y += height;
    }
    return m_text.size();
}

QRect ListingView::characterRect(qsizetype offset) const
{
    if (m_text.lineCount() == 0 || offset < 0 || offset > m_text.size())
        return {};
    const qsizetype target = lineOf(offset);
    if (target < m_top.line)
        return {};
    qreal y = topY();
    // Stops at the viewport's lower edge, so an offset far below costs no more layouts than the
    // lines in view.
    for (qsizetype line = m_top.line; line <= target && y < viewport()->height(); ++line) {
        const auto layout = layoutOf(line);
        if (line == target) {
            const int inLine = int(offset - lineStart(line));
            const QTextLine row = layout->lineForTextPosition(inLine);
            if (!row.isValid())
                return {};
            const qreal x = row.cursorToX(inLine);
            // At the row's end no character follows, so the rectangle is one pixel wide, enough to
            // place a caret.
            const qreal next = inLine < row.textStart() + row.textLength() ? row.cursorToX(inLine + 1) : x + 1;
            // In right-to-left text the next position lies to the left, hence the smaller x and
            // the absolute width.
            const QRectF r(std::min(x, next), y + row.y(), std::max<qreal>(std::abs(next - x), 1), row.height());
            return r.toAlignedRect();
        }
        y += heightOf(*layout);
    }
    return {};
}

// Returns text offsets, not offsets in the line. For "hello world" wrapped after the space, an
// offset in the first row gives 0 and 6, or 0 and 5 with beforeWrapSpace. Offset 6 already belongs
// to the second row, so a caret sent there would leave the row it was meant to end.
std::pair<qsizetype, qsizetype> ListingView::rowAt(qsizetype offset, bool beforeWrapSpace) const
{
    if (m_text.lineCount() == 0)
        return {0, 0};
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const qsizetype line = lineOf(offset);
    const auto layout = layoutOf(line);
    const QTextLine row = layout->lineForTextPosition(int(offset - lineStart(line)));
    const qsizetype start = lineStart(line) + (row.isValid() ? row.textStart() : 0);
    qsizetype end = std::min(row.isValid() ? start + row.textLength() : lineEnd(line), lineEnd(line));
    // A row the line wraps after ends, for the caret, before the space it wrapped at.
    if (beforeWrapSpace && end < lineEnd(line) && end > start && m_text.at(end - 1).isSpace())
        --end;
    return {start, end};
}

void ListingView::ensureVisible(qsizetype offset)
{
    if (m_text.lineCount() == 0)
        return;
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const qsizetype line = lineOf(offset);
    auto layout = layoutOf(line);
    const int row = std::max(0, layout->lineForTextPosition(int(offset - lineStart(line))).lineNumber());
    const Place wanted{line, row};
    // A row above the view becomes the top row.
    if (wanted < m_top) {
        scrollTo(wanted);
        return;
    }
    // The highest top that still shows the row whole at the bottom, in the room the scroll range counts.
    const qreal room = viewport()->height() - margin - 1;
    Place top = wanted;
    qreal used = layout->lineAt(row).height();
    Place place = wanted;
    while (m_top < top && previousRow(place, layout)) {
        used += layout->lineAt(place.row).height();
        if (used > room)
            break;
        top = place;
    }
    if (m_top < top)
        scrollTo(top);
}

// Either end may come first: anchor stays put while position is where the caret goes. Both are
// clamped to the text. Does not scroll; moveCursor adds that.
void ListingView::setSelection(qsizetype anchor, qsizetype position)
{
    const qsizetype oldStart = selectionStart();
    const qsizetype oldEnd = selectionEnd();
    const qsizetype oldCursor = m_cursor;
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    m_cursor = std::clamp<qsizetype>(position, 0, m_text.size());
    // A drag within the same character changes nothing, and so causes neither a repaint nor
    // accessibility events.
    if (oldStart != selectionStart() || oldEnd != selectionEnd() || oldCursor != m_cursor)
        selectionChanged();
}

void ListingView::selectionChanged()
{
    viewport()->update();
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(this, int(m_cursor));
    QAccessible::updateAccessibility(&moved);
    QAccessibleTextSelectionEvent selected(this, int(selectionStart()), int(selectionEnd()));
    selected.setCursorPosition(int(m_cursor));
    QAccessible::updateAccessibility(&selected);
}

QString ListingView::selectedText() const
{
    return m_text.textBetween(selectionStart(), selectionEnd());
}

void ListingView::selectAll()
{
    setSelection(0, m_text.size());
}

void ListingView::copy() const
{
    // Without a selection the clipboard keeps what it holds.
    if (selectionStart() == selectionEnd())
        return;
    QGuiApplication::clipboard()->setText(selectedText());
}

// The actions call back into this view, so the menu must not outlive it. A caller that passes no
// parent owns the menu.
QMenu* ListingView::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // QMenu shows what follows a tab in its shortcut column without binding the key; keyPressEvent
    // handles the keys themselves.
    const auto shortcut = [](QKeySequence::StandardKey key) {
        const QString text = QKeySequence(key).toString(QKeySequence::NativeText);
        return text.isEmpty() ? QString() : u'\t' + text;
    };
    QAction* copyAction = menu->addAction(tr("&Copy") + shortcut(QKeySequence::Copy), this, [this] { copy(); });
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    copyAction->setEnabled(selectionStart() != selectionEnd());
    menu->addSeparator();
    QAction* all = menu->addAction(tr("Select All") + shortcut(QKeySequence::SelectAll), this, [this] { selectAll(); });
    all->setObjectName(QStringLiteral("select-all"));
    all->setEnabled(m_text.size() > 0);
    return menu;
}

qsizetype ListingView::rowMove(qsizetype offset, int rows) const
{
    Place place{lineOf(offset), 0};
    auto layout = layoutOf(place.line);
    const int inLine = int(offset - lineStart(place.line));
    place.row = std::max(0, layout->lineForTextPosition(inLine).lineNumber());
    // The column is kept as a pixel position, so the caret stays under the same spot even where
    // characters differ in width.
    const qreal x = layout->lineAt(place.row).cursorToX(inLine);
    for (; rows > 0; --rows) {
        // Running out of rows goes to the very end of the text, or to its very start on the way
        // up, rather than staying in the row.
        if (!nextRow(place, layout))
            return m_text.size();
    }
    for (; rows < 0; ++rows) {
        if (!previousRow(place, layout))
            return 0;
    }
    return lineStart(place.line) + layout->lineAt(place.row).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

void ListingView::moveCursor(qsizetype position, bool extend)
{
    // Without extend the anchor follows the caret, which drops the selection.
    setSelection(extend ? m_anchor : position, position);
    ensureVisible(position);
}

bool ListingView::event(QEvent* event)
{
    // The listing's own keys win over any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool extend = false;
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent then handles. Both use motionOf, so the keys claimed here are the ones
        // handled there.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) || motionOf(key, &extend)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ListingView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(viewport());
    // The frame says where the keyboard is, over an empty listing too: its keys select and copy. As a text
    // field shows its focus, it shows however the focus came, by a click too. Drawn first: a style that
    // fills its focus frame tints the background, never the text.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.rect = viewport()->rect();
        focus.backgroundColor = palette().color(QPalette::Base);
        // Saved and restored so that pen or brush changes made by the style don't reach the text
        // drawn below.
        painter.save();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        painter.restore();
    }
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : (hasFocus() ? QPalette::Active : QPalette::Inactive);
    painter.setPen(palette().color(group, QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const qreal bottom = viewport()->height();
    qreal y = topY();
    // Starts at the top line even when its first rows lie above the viewport; y is then negative
    // and the painter clips them.
    for (qsizetype line = m_top.line; line < lineCount() && y < bottom; ++line) {
        const auto layout = layoutOf(line);
        const qsizetype start = lineStart(line);
        const qsizetype end = lineEnd(line);
        QList<QTextLayout::FormatRange> ranges;
        // A selection running on past the line's end shows its line break too.
        const qsizetype from = std::max(selectionStart(), start);
        // The one past end stands for the line break. For a line from 10 to 14 and a selection
        // from 12 to 20, this gives a range from 2 with length 3: two characters and the break.
        const qsizetype to = std::min(selectionEnd(), end + 1);
        if (from < to)
            ranges.append({int(from - start), int(to - from), selected});
        layout->draw(&painter, QPointF(0, y), ranges);
        // The line's end is included because the caret can stand before the break. The next line
        // starts at end + 1, so no two lines draw the caret.
        if (hasFocus() && m_cursor >= start && m_cursor <= end)
            layout->drawCursor(&painter, QPointF(0, y), int(m_cursor - start));
        y += heightOf(*layout);
    }
}

void ListingView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width wraps the lines differently and a new height fits another number of rows; either
    // can move the furthest top.
    updateScrollRange();
}

void ListingView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Both can change row heights and wrapping, so the range is measured again; a change of
    // colours needs only a repaint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateScrollRange();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        viewport()->update();
}

void ListingView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame, the caret and the selection's colours all depend on the focus.
    viewport()->update();
}

void ListingView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ListingView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    bool extend = false;
    const KeyMotion* m = motionOf(event, &extend);
    if (!m) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // An empty listing has no line for the caret to move in.
    if (m_text.lineCount() == 0)
        return;
    const qsizetype at = m_cursor;
    const qsizetype line = lineOf(at);
    // One row less than a page, so that a row of the old page stays in view: a page step of 20
    // moves 19 rows.
    const int pageRows = std::max(1, verticalScrollBar()->pageStep() - 1);
    qsizetype to = at;
    switch (m->motion) {
    case Motion::NextChar:
        // A surrogate pair is stepped over whole, so the caret never stops inside a character.
        // With "a" at 0, a pair at 1 and 2 and "b" at 3, the caret goes from 1 to 3, and
        // PreviousChar takes it from 3 back to 1.
        to = at < m_text.size() ? at + (at + 1 < m_text.size() && m_text.at(at).isHighSurrogate() ? 2 : 1) : at;
        break;
    case Motion::PreviousChar:
        to = at > 0 ? at - (at > 1 && m_text.at(at - 1).isLowSurrogate() ? 2 : 1) : at;
        break;
    case Motion::NextWord:
    case Motion::PreviousWord: {
        const bool forward = m->motion == Motion::NextWord;
        const qsizetype start = lineStart(line);
        const int inLine = int(at - start);
        // The layout knows only its own line, so crossing a line break is done here, as one step
        // of its own. At the end of the text std::min holds the caret still.
        if (forward && at == lineEnd(line)) {
            to = std::min(at + 1, m_text.size());
        } else if (!forward && inLine == 0) {
            to = std::max<qsizetype>(at - 1, 0);
        } else {
            const auto layout = layoutOf(line);
            to = start + (forward ? layout->nextCursorPosition(inLine, QTextLayout::SkipWords)
                                  : layout->previousCursorPosition(inLine, QTextLayout::SkipWords));
        }
        break;
    }
    case Motion::NextRow:
        to = rowMove(at, 1);
        break;
    case Motion::PreviousRow:
        to = rowMove(at, -1);
        break;
    case Motion::NextPage:
        // The view scrolls by as many rows as the caret moves, which keeps the caret at about the
        // same height on screen. ensureVisible in moveCursor then corrects the view only if the
        // caret's row is not in it.
        scrollRows(pageRows);
        to = rowMove(at, pageRows);
        break;
    case Motion::PreviousPage:
        scrollRows(-pageRows);
        to = rowMove(at, -pageRows);
        break;
    case Motion::RowStart:
        to = rowAt(at).first;
        break;
    case Motion::RowEnd:
        // Asks for the end before the wrap space; the plain end would put the caret on the next
        // row.
        to = rowAt(at, true).second;
        break;
    case Motion::Start:
        to = 0;
        break;
    case Motion::End:
        to = m_text.size();
        break;
    }
    moveCursor(to, extend);
}

void ListingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const qsizetype at = offsetAt(event->position());
    // With Shift the old anchor stays, so a click extends the selection.
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : at, at);
    m_dragging = true;
}

void ListingView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // Kept for timerEvent, since a mouse held still outside the listing sends no further move
    // events.
    m_dragPoint = event->position();
    setSelection(m_anchor, offsetAt(m_dragPoint));
    // Held above or below the listing, the selection scrolls on.
    const bool outside = m_dragPoint.y() < 0 || m_dragPoint.y() > viewport()->height();
    // Started only when idle: restarting at each move would put off the next tick for as long as
    // the mouse keeps moving.
    if (outside && !m_dragScroll.isActive())
        m_dragScroll.start(dragScrollMs, this);
    else if (!outside)
        m_dragScroll.stop();
}

void ListingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_dragScroll.stop();
    // Where the desktop has a selection clipboard, a selection made with the mouse goes there.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (selectionStart() != selectionEnd() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void ListingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_text.lineCount() == 0)
        return;
    const qsizetype at = offsetAt(event->position());
    const qsizetype line = lineOf(at);
    const qsizetype start = lineStart(line);
    const qsizetype end = lineEnd(line);
    const QString text = m_text.line(line);
    // Takes an offset in the whole text. The loops below check the line's bounds before calling
    // it, so the index always lies within the line.
    const auto isWordChar = [&](qsizetype i) {
        const QChar c = text.at(i - start);
        return c.isLetterOrNumber() || c == u'_';
    };
    qsizetype from = at;
    qsizetype to = at;
    while (from > start && isWordChar(from - 1))
        --from;
    while (to < end && isWordChar(to))
        ++to;
    // Between two characters that belong to no word, the one after the click is selected. In "foo,
    // bar" a click at 1 selects 0 to 3, one at 4 selects just the space; at the line's end nothing
    // is selected.
    if (from == to && to < end)
        ++to;
    setSelection(from, to);
    // Moving the mouse before the button is released then leaves the word selected.
    m_dragging = false;
}

void ListingView::wheelEvent(QWheelEvent* event)
{
    // Integer division: a delta of 240 gives two steps, while one of 60 gives none and goes to the
    // base class.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A positive delta means towards the start, hence the minus: two steps at three lines each
    // scroll by -6 rows.
    scrollRows(-steps * QApplication::wheelScrollLines());
    event->accept();
}

void ListingView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createContextMenu(this));
    // exec() returns only when the menu has closed, so the menu is destroyed after its action has
    // run.
    menu->exec(event->globalPos());
}

void ListingView::timerEvent(QTimerEvent* event)
{
    // Other timers belong to the base class.
    if (event->timerId() != m_dragScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // Scrolls first, so that offsetAt, which holds the point to the viewport's edge, finds the row
    // that has just come into view and the selection grows with each tick.
    scrollRows(m_dragPoint.y() < 0 ? -1 : 1);
    setSelection(m_anchor, offsetAt(m_dragPoint));
}

} // namespace ui
