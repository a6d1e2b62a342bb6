#pragma once

#include "ui/reports/listingtext.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QTextLayout;

namespace ui {

/// A read-only listing of many lines, word-wrapped at its width as a read-only QPlainTextEdit wraps them.
/// It holds its text as bytes (ListingText) and where each line starts; only the lines in sight are made
/// UTF-16, laid out and drawn, so a listing of a million lines fills in the time it takes to copy its
/// text. Every offset counts UTF-16 units, as in a QString of the whole text. It selects with the mouse
/// and the keyboard, copies (Ctrl+C, its context menu), and gives assistive technology its text through
/// an accessible text interface (ListingAccessible), as a read-only text field does.
class ListingView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ListingView(QWidget* parent = nullptr);
    ~ListingView() override;

    /// Removes every line and the selection.
    void clear();
    /// Adds text at the end as a line of its own; each line break in it ("\n", "\r\n", "\r", U+2028,
    /// U+2029) starts another line.
    void appendLine(QStringView line);
    /// The whole listing, its lines joined by "\n".
    QString text() const { return m_text.text(); }
    /// The length of text() in UTF-16 units.
    qsizetype textLength() const { return m_text.size(); }
    /// How many lines the listing holds.
    qsizetype lineCount() const { return m_text.lineCount(); }

    /// The caret's text offset; keyboard selection moves it.
    qsizetype cursorPosition() const { return m_cursor; }
    /// Where the selection begins and ends, as text offsets; equal when nothing is selected.
    qsizetype selectionStart() const { return std::min(m_anchor, m_cursor); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_cursor); }
    /// Selects from anchor to position (clamped to the text); the caret goes to position.
    void setSelection(qsizetype anchor, qsizetype position);
    /// The selected text, lines joined by "\n".
    QString selectedText() const;
    /// Selects the whole listing.
    void selectAll();
    /// Puts the selected text on the clipboard; does nothing without a selection.
    void copy() const;
    /// The menu a right click opens: Copy (while something is selected) and Select All.
    QMenu* createContextMenu(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The accessible interface reads the layout: where characters and rows are on screen.
    friend class ListingAccessible;

    // The text offset nearest to a point of the viewport.
    qsizetype offsetAt(QPointF point) const;
    // The rectangle of the character at offset in viewport coordinates; empty when out of sight.
    QRect characterRect(qsizetype offset) const;
    // Scrolls the least needed to bring the character at offset into sight.
    void ensureVisible(qsizetype offset);
    // The start and end offsets of the row (the wrapped line on screen) holding offset; beforeWrapSpace
    // ends a row that wraps at a space before that space, where End puts the caret.
    std::pair<qsizetype, qsizetype> rowAt(qsizetype offset, bool beforeWrapSpace = false) const;

    // A place in the scrolled listing: a line and the row of it at the top of the viewport.
    struct Place {
        qsizetype line = 0;
        int row = 0;
        auto operator<=>(const Place&) const = default;
    };

    qsizetype lineStart(qsizetype line) const { return m_text.lineStart(line); }
    qsizetype lineEnd(qsizetype line) const { return m_text.lineEnd(line); }
    qsizetype lineOf(qsizetype offset) const { return m_text.lineOf(offset); }
    std::unique_ptr<QTextLayout> layoutOf(qsizetype line) const;
    qreal wrapWidth() const;
    qreal topY() const;
    void settleSoon();
    void settle();
    void updateScrollRange();
    void scrollTo(Place place);
    void scrollRows(int rows);
    // One row on or back from place, layout kept as the layout of place's line; false at either end.
    bool nextRow(Place& place, std::unique_ptr<QTextLayout>& layout) const;
    bool previousRow(Place& place, std::unique_ptr<QTextLayout>& layout) const;
    void moveCursor(qsizetype position, bool extend);
    qsizetype rowMove(qsizetype offset, int rows) const;
    void selectionChanged();

    ListingText m_text;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    Place m_top;
    Place m_maxTop;
    qsizetype m_announced = 0; ///< how much of m_text assistive technology has been told of
    bool m_settlePending = false;
    bool m_dragging = false;
    bool m_settingScrollBar = false;
    QPointF m_dragPoint;
    QBasicTimer m_dragScroll;
};

} // namespace ui
