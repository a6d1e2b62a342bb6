#include "ui/shared/pagebuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {
// A rate field on a window of its own, with the keyboard focus, holding text.
struct RateField {
    explicit RateField(const QString& text = QStringLiteral("60"))
        : field(ui::digitsOnlyField(text, QStringLiteral("Rate $")))
    {
        field->setParent(&window);
        field->setGeometry(10, 10, 60, 20);
        other = new QLineEdit(&window); // somewhere for the focus to go
        other->setGeometry(10, 40, 60, 20);
        window.resize(100, 80);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        field->setFocus();
        field->selectAll(); // typed over, as a user replaces a rate
    }
    void paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // The hint at the field, or nothing when none is shown.
    static QString hint() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

    QWidget window;
    QLineEdit* field;
    QLineEdit* other = nullptr;
};

const QString hint8550 = QStringLiteral("Rates are whole amounts per hour: 85, not 85.50");
} // namespace

class TestWholeAmountValidator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void typedAndPasted_data();
    void typedAndPasted();
    void fractionEnds_data();
    void fractionEnds();
    void editInTheMiddle();
};

void TestWholeAmountValidator::init()
{
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible()); // a tip goes a moment after it is told to
}

// The field keeps what the user meant: the whole amount before a separator. A letter is no separator: it is
// refused as before and the digits after it are fresh typing, so "1e3" typed gives 13; pasted, "1e3" is no
// amount at all and is refused whole.
void TestWholeAmountValidator::typedAndPasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("hint");
    QTest::newRow("85 typed") << "85" << false << "85"
                              << "";
    QTest::newRow("85 pasted") << "85" << true << "85"
                               << "";
    QTest::newRow("85.50 typed") << "85.50" << false << "85" << hint8550;
    QTest::newRow("85,50 typed") << "85,50" << false << "85"
                                 << "Rates are whole amounts per hour: 85, not 85,50";
    QTest::newRow("85.50 pasted") << "85.50" << true << "85" << hint8550;
    QTest::newRow("85,50 pasted with spaces") << " 85,50 " << true << "85"
                                              << "Rates are whole amounts per hour: 85, not 85,50";
    QTest::newRow("85. typed") << "85." << false << "85"
                               << "Rates are whole amounts per hour: 85, not 85.";
    QTest::newRow(".5 typed") << ".5" << false << ""
                              << "Rates are whole amounts per hour: 0, not .5";
    QTest::newRow("1e3 typed") << "1e3" << false << "13"
                               << "";
    QTest::newRow("1e3 pasted") << "1e3" << true << "60"
                                << "";
    QTest::newRow("1,234.50 pasted") << "1,234.50" << true << "60"
                                     << "";
}

void TestWholeAmountValidator::typedAndPasted()
{
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, field);
    QFETCH(QString, hint);
    RateField f;
    if (pasted)
        f.paste(text);
    else
        QTest::keyClicks(f.field, text);
    QCOMPARE(f.field->text(), field);
    QCOMPARE(RateField::hint(), hint);
}

// The digits after a separator are not taken until the fraction ends: the field losing the focus, a click
// in it, or a key other than a digit. A paste goes on with what was typed.
void TestWholeAmountValidator::fractionEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("field");
    QTest::newRow("still typing the fraction") << "digit"
                                               << "85";
    QTest::newRow("a paste goes on with it") << "paste"
                                             << "85";
    QTest::newRow("the focus left and came back") << "focus"
                                                  << "857";
    QTest::newRow("a click in the field") << "click"
                                          << "857";
    QTest::newRow("Backspace") << "backspace"
                               << "87";
    QTest::newRow("an arrow key") << "left"
                                  << "875";
}

void TestWholeAmountValidator::fractionEnds()
{
    QFETCH(QString, how);
    QFETCH(QString, field);
    RateField f;
    QTest::keyClicks(f.field, QStringLiteral("85.5"));
    if (how == QLatin1String("focus")) {
        f.other->setFocus();
        QVERIFY(!f.field->hasFocus());
        f.field->setFocus();
        f.field->end(false);
    } else if (how == QLatin1String("click")) {
        QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(f.field->width() - 3, f.field->height() / 2));
    } else if (how == QLatin1String("backspace")) {
        QTest::keyClick(f.field, Qt::Key_Backspace);
    } else if (how == QLatin1String("left")) {
        QTest::keyClick(f.field, Qt::Key_Left);
    }
    if (how == QLatin1String("paste"))
        f.paste(QStringLiteral("7"));
    else
        QTest::keyClick(f.field, Qt::Key_7);
    QCOMPARE(f.field->text(), field);
}

// A separator typed inside the amount keeps the digits after the caret that were there; only what is typed
// after the separator is left out.
void TestWholeAmountValidator::editInTheMiddle()
{
    RateField f(QStringLiteral("8599"));
    f.field->setCursorPosition(2);
    QTest::keyClicks(f.field, QStringLiteral(".50"));
    QCOMPARE(f.field->text(), QStringLiteral("8599"));
    QCOMPARE(f.field->cursorPosition(), 2);
    QCOMPARE(RateField::hint(), QStringLiteral("Rates are whole amounts per hour: 8599, not 85.5099"));

    f.field->setSelection(1, 2); // "59" pasted over by "7.5"
    f.paste(QStringLiteral("7.5"));
    QCOMPARE(f.field->text(), QStringLiteral("879"));
    QCOMPARE(f.field->cursorPosition(), 2);
}

QTEST_MAIN(TestWholeAmountValidator)
#include "tst_wholeamountvalidator.moc"
