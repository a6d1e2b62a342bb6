#include "ui/reports/listingtext.h"
#include "ui/reports/listingview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <utility>

using ui::ListingView;

namespace {
const QString longLine = QStringLiteral("12/03/24 - 01:15:00 checkout page layout fixed for the mobile menu, then a "
                                        "call with the client about the invoice template and shipping rates");
const QString unbroken = QStringLiteral("https://example.com/a/very/long/address/without/any/space/in/it/at/all/"
                                        "that/must/break/somewhere/inside/a/word");
// Notes as they come: accents Latin-1 holds, scripts and signs beyond it, a character beyond the Basic
// Multilingual Plane (two UTF-16 units), a note of several lines, one that wraps, and an empty one.
const QStringList mixedLines = {
    QStringLiteral("12/03/24 - 01:15:00 Café crème für Jürgen, 3½ Std."),
    QStringLiteral("13/03/24 - 00:30:00 Встреча с клиентом: 50 € netto"),
    QStringLiteral("14/03/24 - 00:05:00 会議 🙂 done\nsecond line ñ\nтретья строка"),
    QStringLiteral("15/03/24 - 02:00:00 ") + QStringLiteral("Überarbeitung der Seite — «ÄÖÜ» ").repeated(4),
    QString(),
    QStringLiteral("16/03/24 - 00:01:00 ok"),
};
const QString mixedText = mixedLines.join(u'\n');

// Where things are on screen, read as assistive technology reads them: the listing keeps its layout to
// itself and its accessible text interface.
QAccessibleTextInterface* textOf(const ListingView& view)
{
    return QAccessible::queryAccessibleInterface(const_cast<ListingView*>(&view))->textInterface();
}

// The rectangle of the character at offset in the viewport; empty when out of sight.
QRect characterRect(const ListingView& view, qsizetype offset)
{
    const QRect onScreen = textOf(view)->characterRect(int(offset));
    if (onScreen.isEmpty())
        return {};
    return QRect(view.viewport()->mapFromGlobal(onScreen.topLeft()), onScreen.size());
}

// The text offset nearest to a point of the viewport.
qsizetype offsetAt(const ListingView& view, QPoint point)
{
    return textOf(view)->offsetAtPoint(view.viewport()->mapToGlobal(point));
}

// Where the row on screen holding offset starts, and where it ends (before the space it wraps at).
std::pair<qsizetype, qsizetype> rowAt(const ListingView& view, qsizetype offset)
{
    int start = 0;
    int end = 0;
    textOf(view)->textAtOffset(int(offset), QAccessible::LineBoundary, &start, &end);
    return {start, end};
}

// A listing and a read-only QPlainTextEdit of the same size and font, side by side, as the listing was.
struct Pair {
    explicit Pair(const QStringList& lines, QSize size = {297, 125})
    {
        QFont font = QApplication::font();
        font.setPixelSize(10);
        for (QAbstractScrollArea* w :
             {static_cast<QAbstractScrollArea*>(&view), static_cast<QAbstractScrollArea*>(&edit)}) {
            w->setFont(font);
            w->resize(size);
            w->show();
        }
        edit.setReadOnly(true);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        for (const QString& line : lines) {
            view.appendLine(line);
            edit.appendPlainText(line);
        }
        // The listing settles, then the scroll area shows or hides its scroll bar.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Where each row on screen begins, as text offsets.
    QList<qsizetype> viewRows() const
    {
        QList<qsizetype> starts;
        for (qsizetype offset = 0; offset <= view.text().size(); ++offset) {
            const qsizetype start = rowAt(view, offset).first;
            if (starts.isEmpty() || starts.last() != start)
                starts << start;
        }
        return starts;
    }
    QList<qsizetype> editRows() const
    {
        QList<qsizetype> starts;
        for (QTextBlock b = edit.document()->firstBlock(); b.isValid(); b = b.next()) {
            edit.document()->documentLayout()->blockBoundingRect(b); // lays the block out
            for (int i = 0; i < b.layout()->lineCount(); ++i)
                starts << b.position() + b.layout()->lineAt(i).textStart();
        }
        return starts;
    }

    ListingView view;
    QPlainTextEdit edit;
};

// The desktop's style, counting the focus frames it draws and keeping where the last one went.
class FocusFrames : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect) {
            ++count;
            last = option->rect;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable int count = 0;
    mutable QRect last;
};

// The point in the viewport at the middle of the character at offset.
QPoint pointOf(const ListingView& view, qsizetype offset)
{
    return characterRect(view, offset).center();
}

void drag(ListingView& view, qsizetype from, qsizetype to)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, characterRect(view, from).topLeft() + QPoint(0, 2));
    QTest::mouseMove(view.viewport(), characterRect(view, to).topLeft() + QPoint(0, 2));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, characterRect(view, to).topLeft() + QPoint(0, 2));
}
} // namespace

class TestListingView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAsThePlainTextEdit_data();
    void readsAsThePlainTextEdit();
    void lineBreaksInsideAddedTextStartLines_data();
    void lineBreaksInsideAddedTextStartLines();
    void mouseSelectsAndCtrlCCopies();
    void keyboardSelects();
    void contextMenuCopiesAndSelectsAll();
    void scrollsToTheEndAndBack();
    void mixedTextSelectsCopiesAndReadsOutAsTheTextField_data();
    void mixedTextSelectsCopiesAndReadsOutAsTheTextField();
    void keysAndDoubleClickBeyondLatin1();
    void offsetsPastFourGibibytes();
    void aLineOfOneUnbrokenMegabyteIsShown();
    void clearEmptiesTheListing();
    void keysOnAnEmptyListingMoveNothing();
    void keyboardFocusIsFramed_data();
    void keyboardFocusIsFramed();
    void assistiveTechnologyReadsTheText();
};

void TestListingView::readsAsThePlainTextEdit_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QSize>("size");

    QTest::newRow("one line") << QStringList{"No Records Found"} << QSize(297, 125);
    QTest::newRow("wrapped lines") << QStringList{longLine, QStringLiteral("13/03/24 - 00:01:00 short"), longLine}
                                   << QSize(297, 125);
    QTest::newRow("a word longer than the row") << QStringList{unbroken, QStringLiteral("after")} << QSize(297, 125);
    QTest::newRow("narrow") << QStringList{longLine, QString(), QStringLiteral("Jane\"s (again)")} << QSize(120, 125);
    // Tall enough for every line: the text field scrolls to its end as lines are appended.
    QTest::newRow("beyond Latin-1, several lines") << mixedLines << QSize(297, 300);
    QTest::newRow("beyond Latin-1, narrow") << mixedLines << QSize(150, 600);
}

// The same rows, and the same pixels: the listing reads exactly as the read-only text field did.
void TestListingView::readsAsThePlainTextEdit()
{
    QFETCH(QStringList, lines);
    QFETCH(QSize, size);

    Pair pair(lines, size);
    QCOMPARE(pair.view.text(), pair.edit.toPlainText());
    QCOMPARE(pair.view.lineCount(), pair.edit.blockCount());
    QCOMPARE(pair.viewRows(), pair.editRows());
    QCOMPARE(pair.view.viewport()->width(), pair.edit.viewport()->width());
    QCOMPARE(pair.view.grab().toImage(), pair.edit.grab().toImage());
}

void TestListingView::lineBreaksInsideAddedTextStartLines_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    QTest::newRow("plain") << "a b"
                           << "a b" << 1;
    QTest::newRow("line feed") << "a\nb"
                               << "a\nb" << 2;
    QTest::newRow("carriage return and line feed") << "a\r\nb"
                                                   << "a\nb" << 2;
    QTest::newRow("carriage return") << "a\rb"
                                     << "a\nb" << 2;
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a\nb" << 2;
    QTest::newRow("ends with a break") << "a\n"
                                       << "a\n"
                                       << 2;
    QTest::newRow("empty") << ""
                           << "" << 1;
    QTest::newRow("beyond Latin-1") << QStringLiteral("ü\r\nж\u2028🙂") << QStringLiteral("ü\nж\n🙂") << 3;
}

void TestListingView::lineBreaksInsideAddedTextStartLines()
{
    QFETCH(QString, added);
    QFETCH(QString, text);
    QFETCH(int, lines);

    ListingView view;
    view.appendLine(added);
    QCOMPARE(view.text(), text);
    QCOMPARE(view.lineCount(), lines);
    view.appendLine(QStringLiteral("next"));
    QCOMPARE(view.text(), text + QStringLiteral("\nnext"));
    QCOMPARE(view.lineCount(), lines + 1);
}

void TestListingView::mouseSelectsAndCtrlCCopies()
{
    Pair pair({QStringLiteral("15/03/24 - 00:20:00 Design review"), QStringLiteral("16/03/24 - 00:01:01 call")});
    ListingView& view = pair.view;
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    const qsizetype design = view.text().indexOf(QStringLiteral("Design"));
    const qsizetype call = view.text().indexOf(QStringLiteral("call"));

    drag(view, design, call);
    QCOMPARE(view.selectedText(), QStringLiteral("Design review\n16/03/24 - 00:01:01 "));
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Design review\n16/03/24 - 00:01:01 "));

    // Shift and a click take the selection on from where it began.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, characterRect(view, call + 2).topLeft());
    QCOMPARE(view.selectedText(), QStringLiteral("Design review\n16/03/24 - 00:01:01 ca"));

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, pointOf(view, design + 2));
    QCOMPARE(view.selectedText(), QStringLiteral("Design"));

    // A plain click drops the selection; Ctrl+C then leaves the clipboard as it was.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(view, 1));
    QCOMPARE(view.selectedText(), QString());
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Design review\n16/03/24 - 00:01:01 "));
}

void TestListingView::keyboardSelects()
{
    Pair pair({longLine, QStringLiteral("second"), QStringLiteral("third")});
    ListingView& view = pair.view;
    view.setFocus();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    const qsizetype firstEnd = rowAt(view, 0).second;
    QVERIFY(firstEnd < longLine.size()); // the first line wraps

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view.selectedText(), view.text());

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.selectedText(), QString());
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), longLine.left(firstEnd)); // before the space the row wraps at

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("12"));
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("12/"));

    // Down the rows to the last line, then to its end.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), view.text());
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("second\n"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("second\n"));
}

void TestListingView::contextMenuCopiesAndSelectsAll()
{
    Pair pair({QStringLiteral("one"), QStringLiteral("two")});
    ListingView& view = pair.view;
    std::unique_ptr<QMenu> menu(view.createContextMenu(nullptr));
    QStringList captions;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            captions << a->text().section(u'\t', 0, 0);
    }
    QCOMPARE(captions, (QStringList{"&Copy", "Select All"}));
    auto* copyAction = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
    auto* all = menu->findChild<QAction*>(QStringLiteral("select-all"));
    QVERIFY(copyAction && all);
    QVERIFY(!copyAction->isEnabled()); // nothing selected yet
    QVERIFY(all->isEnabled());
    all->trigger();
    QCOMPARE(view.selectedText(), QStringLiteral("one\ntwo"));

    menu.reset(view.createContextMenu(nullptr));
    copyAction = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
    QVERIFY(copyAction->isEnabled());
    QApplication::clipboard()->clear();
    copyAction->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));

    ListingView empty;
    menu.reset(empty.createContextMenu(nullptr));
    QVERIFY(!menu->findChild<QAction*>(QStringLiteral("select-all"))->isEnabled());
}

void TestListingView::scrollsToTheEndAndBack()
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("%1/03/24 - 00:20:00 line %2").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(i);
    lines << longLine;
    Pair pair(lines);
    ListingView& view = pair.view;
    QVERIFY(view.verticalScrollBar()->isVisible());
    QCOMPARE(view.viewport()->width(), pair.edit.viewport()->width());
    QVERIFY(characterRect(view, view.text().size()).isEmpty()); // the end is out of sight

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    const QRect end = characterRect(view, view.text().size());
    QVERIFY(!end.isEmpty());
    QVERIFY(view.viewport()->rect().contains(end));
    QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    // What is in sight at the end is what the text field shows at its end.
    pair.edit.verticalScrollBar()->setValue(pair.edit.verticalScrollBar()->maximum());
    view.clearFocus();
    QCOMPARE(view.grab().toImage(), pair.edit.grab().toImage());

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QVERIFY(!characterRect(view, 0).isEmpty());

    // The scroll bar dragged to the middle shows the lines there.
    view.verticalScrollBar()->setValue(1000);
    QCOMPARE(offsetAt(view, QPoint(5, 1)), view.text().indexOf(QStringLiteral("line 1000")) - 20);
}

void TestListingView::mixedTextSelectsCopiesAndReadsOutAsTheTextField_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    const auto at = [](const QString& part) { return int(mixedText.indexOf(part)); };
    const auto through = [&](const QString& part) { return int(at(part) + part.size()); };
    QTest::newRow("Latin-1 accents") << at("Café") << through("für");
    QTest::newRow("beyond Latin-1") << at("Встреча") << through("€");
    QTest::newRow("across lines of both") << at("Jürgen") << through("клиентом");
    QTest::newRow("a character of two units") << at("🙂") << through("🙂");
    QTest::newRow("half of it") << at("🙂") + 1 << through("done");
    QTest::newRow("a line with its break") << at("second") << at("третья");
    QTest::newRow("from a line break") << through("done") << through("ñ");
    QTest::newRow("over the empty line") << at("«ÄÖÜ» \n") << through("ok") - 2;
    QTest::newRow("a wrapped line whole") << at("Überarbeitung") << at("\n\n16/03");
    QTest::newRow("the whole text") << 0 << int(mixedText.size());
}

// Selected, copied and read out as the read-only text field does the same text: the same UTF-16 offsets.
void TestListingView::mixedTextSelectsCopiesAndReadsOutAsTheTextField()
{
    QFETCH(int, from);
    QFETCH(int, to);

    Pair pair(mixedLines);
    ListingView& view = pair.view;
    const QString expected = pair.edit.toPlainText().mid(from, to - from);
    view.setSelection(from, to);
    QCOMPARE(view.selectedText(), expected);
    QApplication::clipboard()->clear();
    view.copy();
    QCOMPARE(QApplication::clipboard()->text(), expected);

    QAccessibleTextInterface* text = textOf(view);
    QAccessibleTextInterface* fieldText = QAccessible::queryAccessibleInterface(&pair.edit)->textInterface();
    QCOMPARE(text->characterCount(), fieldText->characterCount());
    QCOMPARE(text->text(from, to), expected);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(start, from);
    QCOMPARE(end, to);
    for (const int offset : {from, to - 1, to}) {
        int fieldStart = 0;
        int fieldEnd = 0;
        const QString row = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(row, fieldText->textAtOffset(offset, QAccessible::LineBoundary, &fieldStart, &fieldEnd));
        QCOMPARE(start, fieldStart);
        QCOMPARE(end, fieldEnd);
    }
}

void TestListingView::keysAndDoubleClickBeyondLatin1()
{
    Pair pair(mixedLines);
    ListingView& view = pair.view;
    view.setFocus();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    const qsizetype smiley = view.text().indexOf(QStringLiteral("🙂"));

    // The caret steps over a character of two units whole.
    view.setSelection(smiley, smiley);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("🙂"));
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), QStringLiteral("🙂 done"));

    const qsizetype word = view.text().indexOf(QStringLiteral("клиентом"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, pointOf(view, word + 3));
    QCOMPARE(view.selectedText(), QStringLiteral("клиентом"));
    const qsizetype accent = view.text().indexOf(QStringLiteral("crème"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, pointOf(view, accent + 3));
    QCOMPARE(view.selectedText(), QStringLiteral("crème"));
}

// The listing keeps its offsets in 32 bits and where they pass each 4 GiB: read back whole either side.
void TestListingView::offsetsPastFourGibibytes()
{
    const qint64 four = qint64(1) << 32;
    const QList<qint64> values{0, 10, four - 1, four, four + 7, four + 7, 2 * four + 1, 3 * four - 1, 3 * four};
    ui::RisingOffsets offsets;
    for (const qint64 value : values)
        offsets.append(value);
    QCOMPARE(offsets.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        QCOMPARE(offsets.at(i), values[i]);
        const qsizetype last = values.lastIndexOf(values[i]);
        QCOMPARE(offsets.lastAtMost(values[i]), last);
        QCOMPARE(offsets.lastAtMost(values[i] + 1),
                 last + 1 < values.size() && values[last + 1] == values[i] + 1 ? last + 1 : last);
    }
    QCOMPARE(offsets.lastAtMost(5 * four), values.size() - 1);
}

// A report of a job whose notes are one unbroken megabyte (as Save took them before notes had a limit):
// the line wraps into rows the width of the listing, and the listing is drawn and moves to its end.
void TestListingView::aLineOfOneUnbrokenMegabyteIsShown()
{
    const QString line = QStringLiteral("12/03/24 - 01:15:00 ") + QString(1 << 20, u'x');
    ListingView view;
    view.resize(297, 125);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.appendLine(line);
    view.appendLine(QStringLiteral("after"));
    QCOMPARE(view.lineCount(), 2);
    // The listing settles, then the scroll area shows its scroll bar.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    (void)view.grab();
    // Wrapped: the row holding the last x starts far into the line, and short of its end.
    const qsizetype lastRowStart = rowAt(view, line.size() - 1).first;
    QVERIFY(lastRowStart > 1000);
    QVERIFY(line.size() - lastRowStart < 200);
    QVERIFY(characterRect(view, view.text().size()).isEmpty()); // the end is out of sight
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    (void)view.grab();
    QVERIFY(view.viewport()->rect().contains(characterRect(view, view.text().size())));
}

void TestListingView::clearEmptiesTheListing()
{
    ListingView view;
    view.appendLine(QStringLiteral("one"));
    view.selectAll();
    view.clear();
    QCOMPARE(view.text(), QString());
    QCOMPARE(view.lineCount(), 0);
    QCOMPARE(view.selectedText(), QString());
    QCOMPARE(view.cursorPosition(), 0);
    view.appendLine(QStringLiteral("two"));
    QCOMPARE(view.text(), QStringLiteral("two"));
}

void TestListingView::keysOnAnEmptyListingMoveNothing()
{
    ListingView view;
    view.resize(200, 100);
    for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_End}) {
        QTest::keyClick(&view, Qt::Key(key));
        QTest::keyClick(&view, Qt::Key(key), Qt::ShiftModifier);
    }
    QCOMPARE(view.cursorPosition(), 0);
    QCOMPARE(view.selectedText(), QString());
}

void TestListingView::keyboardFocusIsFramed_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("a line") << QStringList{"No Records Found"};
    QTest::newRow("scrolling") << QStringList(200, longLine);
}

// The listing shows where the keyboard is with the style's focus frame around its text, and only then.
void TestListingView::keyboardFocusIsFramed()
{
    QFETCH(QStringList, lines);
    Pair pair(lines);
    ListingView& view = pair.view;
    FocusFrames style;
    view.setStyle(&style);
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.clearFocus();
    const QImage unfocused = view.grab().toImage();
    QCOMPARE(style.count, 0);

    view.setFocus(Qt::TabFocusReason);
    QVERIFY(view.hasFocus());
    const QImage focused = view.grab().toImage();
    QVERIFY(style.count > 0);
    QCOMPARE(style.last, view.viewport()->rect());
    QVERIFY(focused != unfocused);

    view.clearFocus();
    style.count = 0;
    QCOMPARE(view.grab().toImage(), unfocused);
    QCOMPARE(style.count, 0);
}

void TestListingView::assistiveTechnologyReadsTheText()
{
    Pair pair({longLine, QStringLiteral("second")});
    ListingView& view = pair.view;
    view.setAccessibleName(QStringLiteral("Report"));
    QAccessibleInterface* listing = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&pair.edit);
    QVERIFY(listing && field);
    QCOMPARE(listing->role(), field->role());
    QCOMPARE(listing->role(), QAccessible::EditableText);
    QVERIFY(listing->state().readOnly);
    QVERIFY(listing->state().multiLine);
    QVERIFY(listing->state().focusable);
    QCOMPARE(listing->text(QAccessible::Name), QStringLiteral("Report"));
    QCOMPARE(listing->text(QAccessible::Value), view.text());

    QAccessibleTextInterface* text = listing->textInterface();
    QAccessibleTextInterface* fieldText = field->textInterface();
    QVERIFY(text && fieldText);
    QCOMPARE(text->characterCount(), fieldText->characterCount());
    QCOMPARE(text->text(0, text->characterCount()), fieldText->text(0, fieldText->characterCount()));
    QCOMPARE(text->text(3, 8), longLine.mid(3, 5));

    // Rows as the screen shows them, each read with its line break, as the text field reads them.
    for (int offset : {0, 5, int(longLine.size()) - 2, int(longLine.size()) + 3}) {
        int start = 0;
        int end = 0;
        int fieldStart = 0;
        int fieldEnd = 0;
        const QString row = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        const QString fieldRow = fieldText->textAtOffset(offset, QAccessible::LineBoundary, &fieldStart, &fieldEnd);
        QCOMPARE(row, fieldRow);
        QCOMPARE(start, fieldStart);
        QCOMPARE(end, fieldEnd);
    }
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end), QStringLiteral("12"));

    text->setSelection(0, 3, 8);
    QCOMPARE(view.selectedText(), longLine.mid(3, 5));
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 3);
    QCOMPARE(end, 8);
    text->setCursorPosition(4);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 4);

    // A character's place on screen and back.
    const QRect rect = text->characterRect(2);
    QVERIFY(!rect.isEmpty());
    QCOMPARE(text->offsetAtPoint(QPoint(rect.left() + 1, rect.center().y())), 2);
}

QTEST_MAIN(TestListingView)
#include "tst_listingview.moc"
