#include "ui/about/hyperlink.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace {
// A palette from its colours for the page, its text, its buttons and its links.
QPalette paletteOf(const QColor& window, const QColor& text, const QColor& button, const QColor& link)
{
    QPalette p(button, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Link, link);
    return p;
}
} // namespace

class TestHyperlink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrastIsMeasuredAsTheGuidelinesDo_data();
    void contrastIsMeasuredAsTheGuidelinesDo();
    void linkIsReadableOnItsPage_data();
    void linkIsReadableOnItsPage();
};

void TestHyperlink::contrastIsMeasuredAsTheGuidelinesDo_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");

    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, the same") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself") << QColor(9, 134, 211) << QColor(9, 134, 211) << 1.0;
    QTest::newRow("grey 118 on white, just above") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    QTest::newRow("pure blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    QTest::newRow("a dark theme's link blue on its page") << QColor(9, 134, 211) << QColor(83, 83, 85) << 1.96;
}

void TestHyperlink::contrastIsMeasuredAsTheGuidelinesDo()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ui::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ui::contrastRatio(a, b))));
}

void TestHyperlink::linkIsReadableOnItsPage_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("linkKept"); // the palette's link colour is readable as it is

    QTest::newRow("light: Qt's own") << QPalette(QColor(239, 239, 239)) << true;
    QTest::newRow("light, a pale link") << paletteOf(QColor(239, 239, 239), Qt::black, QColor(239, 239, 239),
                                                     QColor(120, 190, 255))
                                        << false;
    // qt6ct's "darker" colours.
    QTest::newRow("dark: qt6ct darker") << paletteOf(QColor(34, 32, 32), Qt::white, QColor(66, 66, 69),
                                                     QColor(9, 134, 211))
                                        << false;
    QTest::newRow("dark, a pure blue link")
        << paletteOf(QColor(30, 30, 30), QColor(230, 230, 230), QColor(50, 50, 50), QColor(Qt::blue)) << false;
    QTest::newRow("dark, a light link") << paletteOf(QColor(30, 30, 30), QColor(230, 230, 230), QColor(50, 50, 50),
                                                     QColor(140, 190, 255))
                                        << true;
}

// On the page the style paints, in the palette given, the link reads at 4.5:1 at least, at rest and while
// highlighted; a link colour that reads keeps its colour, one that does not keeps its hue.
void TestHyperlink::linkIsReadableOnItsPage()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, linkKept);

    QTabWidget tabs;
    tabs.setPalette(palette);
    auto* page = new QWidget;
    tabs.addTab(page, QStringLiteral("About"));
    auto* link = new ui::Hyperlink(QStringLiteral("www.verdalo.org/help"), page);
    link->setGeometry(10, 10, 190, 15);
    tabs.resize(300, 100);
    tabs.show();
    tabs.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&tabs));

    // What the page is painted in, beside the text.
    const QImage shown = tabs.grab().toImage();
    const QPoint beside = link->mapTo(&tabs, QPoint(link->width() - 2, link->height() / 2));
    const QColor pageColour = shown.pixelColor(beside * shown.devicePixelRatio());
    QCOMPARE(link->background(), pageColour);

    link->clearFocus();
    QVERIFY(ui::contrastRatio(link->textColour(), pageColour) >= 4.5);
    link->setFocus(Qt::TabFocusReason);
    const QColor highlighted = link->textColour();
    QVERIFY(ui::contrastRatio(highlighted, pageColour) >= 4.5);
    const QColor wanted = palette.color(QPalette::Link);
    QCOMPARE(highlighted == wanted, linkKept);
    if (!linkKept) {
        // Only as much lighter or darker as it takes, and still the link's blue.
        QVERIFY(ui::contrastRatio(highlighted, pageColour) < 4.6);
        QVERIFY(qAbs(highlighted.toHsl().hslHue() - wanted.toHsl().hslHue()) <= 2);
    }
}

QTEST_MAIN(TestHyperlink)
#include "tst_hyperlink.moc"
