#pragma once

#include <QAccessibleWidget>

#include <utility>

namespace ui {

class ListingView;

/// The report listing as assistive technology sees a read-only text field: its role and states, its
/// text, the caret and the selection, its rows as the screen wraps them and the rectangles of its
/// characters. Offsets are the listing's text offsets; rectangles and points are in screen coordinates.
class ListingAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ListingAccessible(ListingView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString text(int startOffset, int endOffset) const override;
    /// A LineBoundary is a row as the screen shows it, read with its line break as a text field reads it;
    /// a row wrapped at a space ends before that space. Other boundaries are Qt's own.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    int characterCount() const override;

    /// Empty for a character out of sight.
    QRect characterRect(int offset) const override;
    /// -1 for a point outside the listing's viewport.
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    /// Plain text throughout: one run without attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    ListingView* view() const;
    std::pair<qsizetype, qsizetype> rowOf(int offset) const;
    QString rowText(int offset, int* startOffset, int* endOffset) const;
};

/// Qt's accessibility factory for ui::ListingView; the first listing made installs it.
QAccessibleInterface* accessibleListing(const QString& className, QObject* object);

} // namespace ui
