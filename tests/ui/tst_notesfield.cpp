#include "ui/timer/notesfield.h"

#include "timing/timerslot.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolTip>

namespace {
// One unbroken line of length characters: no space, no line break, as a paste of a long file can be.
QString unbrokenLine(qsizetype length, char16_t letter = u'x')
{
    return QString(length, QChar(letter));
}

constexpr qsizetype megabyte = 1 << 20;
// U+1F600: two UTF-16 code units, of which one alone is no character.
const QString smile = QStringLiteral("\U0001F600");

QString hintFor(qsizetype longest, bool pasted)
{
    return pasted
               ? QStringLiteral("The notes hold at most %L1 characters: the pasted text was cut to fit.").arg(longest)
               : QStringLiteral("The notes hold at most %L1 characters.").arg(longest);
}

QString shownHint()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

struct Field {
    explicit Field(qsizetype longest) : field(longest, QStringLiteral("Notes"))
    {
        field.resize(297, 100);
        field.show();
        if (!QTest::qWaitForWindowExposed(&field))
            QTest::qFail("the field is not shown", __FILE__, __LINE__);
        field.setFocus();
        QToolTip::hideText();
    }
    QString text() const { return field.toPlainText(); }
    ui::NotesField field;
};
} // namespace

// A notes field takes no more than a timer saves, and says so when it refuses or cuts what comes in.
class TestNotesField : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPasteIsCutToFit_data();
    void aPasteIsCutToFit();
    void typingStopsAtTheLongest();
    void anInputMethodsTextIsCutToFit();
    void longWordsAreBrokenAnywhere();
};

void TestNotesField::aPasteIsCutToFit_data()
{
    QTest::addColumn<qsizetype>("longest");
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("allSelected");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("one unbroken 1 MB line into an empty field")
        << timing::longestNotes << QString() << false << unbrokenLine(megabyte) << unbrokenLine(timing::longestNotes);
    QTest::newRow("after what the field holds") << qsizetype(10) << "abc" << false << "defghijklmn"
                                                << "abcdefghij";
    QTest::newRow("in place of the selection") << qsizetype(10) << "abcdefghij" << true << "xyz"
                                               << "xyz";
    QTest::newRow("a paste that fits is taken whole") << qsizetype(10) << "abc" << false << "def"
                                                      << "abcdef";
    QTest::newRow("the cut never splits a character") << qsizetype(4) << "ab" << false << "c" + smile << "abc";
    QTest::newRow("a full field takes nothing") << qsizetype(3) << "abc" << false << "d"
                                                << "abc";
}

void TestNotesField::aPasteIsCutToFit()
{
    QFETCH(qsizetype, longest);
    QFETCH(QString, held);
    QFETCH(bool, allSelected);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    Field f(longest);
    f.field.setNotes(held);
    f.field.moveCursor(QTextCursor::End);
    if (allSelected)
        f.field.selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&f.field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.text().size(), after.size());
    QCOMPARE(f.text(), after);
    const bool cut = held.size() + pasted.size() - (allSelected ? held.size() : 0) > longest;
    QCOMPARE(shownHint(), cut ? hintFor(longest, true) : QString());
}

void TestNotesField::typingStopsAtTheLongest()
{
    Field f(5);
    QTest::keyClicks(&f.field, QStringLiteral("abcdefg"));
    QCOMPARE(f.text(), QStringLiteral("abcde"));
    QCOMPARE(shownHint(), hintFor(5, false));
    QToolTip::hideText();
    QTest::keyClick(&f.field, Qt::Key_Return);
    QCOMPARE(f.text(), QStringLiteral("abcde"));
    QCOMPARE(shownHint(), hintFor(5, false));
    // Room again: what was refused is taken.
    QTest::keyClick(&f.field, Qt::Key_Backspace);
    QTest::keyClick(&f.field, Qt::Key_Return);
    QCOMPARE(f.text(), QStringLiteral("abcd\n"));
    // A key typed over a selection replaces it.
    f.field.selectAll();
    QTest::keyClicks(&f.field, QStringLiteral("q"));
    QCOMPARE(f.text(), QStringLiteral("q"));
    // Given more than it takes, the field still lets the user shorten it.
    f.field.setNotes(QStringLiteral("abcdefgh"));
    f.field.moveCursor(QTextCursor::End);
    QTest::keyClick(&f.field, Qt::Key_Backspace);
    QCOMPARE(f.text(), QStringLiteral("abcdefg"));
}

void TestNotesField::anInputMethodsTextIsCutToFit()
{
    Field f(5);
    f.field.setNotes(QStringLiteral("abc"));
    f.field.moveCursor(QTextCursor::End);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("defgh"));
    QApplication::sendEvent(&f.field, &composed);
    QCOMPARE(f.text(), QStringLiteral("abcde"));
    QCOMPARE(shownHint(), hintFor(5, false));
}

// An unbroken line is laid out broken anywhere, which takes time in proportion to its length (at a word
// boundary where possible, it takes time in proportion to its square); ordinary words wrap at their ends.
void TestNotesField::longWordsAreBrokenAnywhere()
{
    Field f(timing::longestNotes);
    f.field.setNotes(unbrokenLine(timing::longestNotes));
    QCOMPARE(f.field.wordWrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(f.text().size(), timing::longestNotes);
    f.field.setNotes(QStringLiteral("call back on Monday"));
    QCOMPARE(f.field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QApplication::clipboard()->setText(unbrokenLine(megabyte));
    QTest::keyClick(&f.field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.field.wordWrapMode(), QTextOption::WrapAnywhere);
    f.field.selectAll();
    QTest::keyClick(&f.field, Qt::Key_Delete);
    QCOMPARE(f.field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QTEST_MAIN(TestNotesField)
#include "tst_notesfield.moc"
