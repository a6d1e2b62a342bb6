/*
 * Presents the listing to assistive technology as read-only, multi-line text. Nothing is cached
 * here: each query goes through view() to the widget, so answers follow what it shows at that
 * moment. Offsets count characters in the whole text, and the row queries meet in rowOf(), which
 * clamps the offset and asks the view for the row as wrapped on screen. Selection and cursor are
 * the view's own single pair, so changing one through this interface changes what the user sees.
 */
#include "ui/reports/listingaccessible.h"

#include "ui/reports/listingview.h"

#include <algorithm>

namespace ui {

// The role is EditableText even though nothing can be edited; state() adds readOnly to tell the
// two apart.
ListingAccessible::ListingAccessible(ListingView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

void* ListingAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast comes before the conversion to void*, because the text interface is a second base
    // and its address may differ from this.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ListingAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString ListingAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return view()->text();
    return QAccessibleWidget::text(t);
}

void ListingAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // Any other index, or no selection, leaves both offsets at 0.
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = int(view()->selectionStart());
        *endOffset = int(view()->selectionEnd());
    }
}

int ListingAccessible::selectionCount() const
{
    return view()->selectionStart() != view()->selectionEnd() ? 1 : 0;
}

// With one selection at most, adding replaces the one there is.
void ListingAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

// Collapses the selection onto the cursor, so the cursor stays where it is.
void ListingAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
}

void ListingAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        view()->setSelection(startOffset, endOffset);
}

int ListingAccessible::cursorPosition() const
{
    return int(view()->cursorPosition());
}

void ListingAccessible::setCursorPosition(int position)
{
    view()->setSelection(position, position);
}

QString ListingAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype size = view()->textLength();
    // Start is clamped first and then bounds the end, so a reversed range gives empty text: with
    // 10 characters, 8 to 3 becomes 8 to 8.
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, size);
    return view()->m_text.textBetween(start, std::clamp<qsizetype>(endOffset, start, size));
}

QString ListingAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    return rowText(offset, startOffset, endOffset);
}

QString ListingAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    // The character just before this row's start belongs to the row above, so its offset finds
    // that row; the first row has none, told by -1 offsets.
    const qsizetype start = rowOf(offset).first;
    if (start == 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return rowText(int(start) - 1, startOffset, endOffset);
}

QString ListingAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    const auto [start, end] = rowOf(offset);
    // Past the space a row wraps at, or the line break that ends it.
    const bool lineBreak = end < characterCount() && view()->m_text.at(end) == u'\n';
    // The row's end is asked again without leaving out the wrap space, so next lands on a new row.
    // In "abc\ndef", offset 1 gives end 3, a line break, so next is 4 and the row is "def".
    const int next = int(view()->rowAt(start).second) + (lineBreak ? 1 : 0);
    if (next >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return rowText(next, startOffset, endOffset);
}

int ListingAccessible::characterCount() const
{
    return int(view()->textLength());
}

QRect ListingAccessible::characterRect(int offset) const
{
    const QRect r = view()->characterRect(offset);
    // An empty rectangle is returned unmapped, so it does not gain a screen position.
    if (r.isEmpty())
        return {};
    return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int ListingAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local))
        return -1;
    return int(view()->offsetAt(local));
}

void ListingAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end goes first, so the start has the last word when both do not fit.
    view()->ensureVisible(endIndex);
    view()->ensureVisible(startIndex);
}

QString ListingAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The whole text is one run without attributes, whatever the offset.
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

ListingView* ListingAccessible::view() const
{
    return static_cast<ListingView*>(widget());
}

// The row on screen holding offset, ending before the space it wraps at.
std::pair<qsizetype, qsizetype> ListingAccessible::rowOf(int offset) const
{
    return view()->rowAt(std::clamp<qsizetype>(offset, 0, view()->textLength()), true);
}

QString ListingAccessible::rowText(int offset, int* startOffset, int* endOffset) const
{
    const auto [start, end] = rowOf(offset);
    *startOffset = int(start);
    *endOffset = int(end);
    return view()->m_text.textBetween(start, end);
}

QAccessibleInterface* accessibleListing(const QString& className, QObject* object)
{
    // The static_cast checks nothing at run time, so the exact class name guards it; nullptr
    // leaves other objects to Qt's other factories.
    if (className == QLatin1String("ui::ListingView") && object && object->isWidgetType())
        return new ListingAccessible(static_cast<ListingView*>(object));
    return nullptr;
}

} // namespace ui
