/*
 * Checks where a window ends up when its remembered position may no longer be on any screen. The
 * table rows give reachablePosition a frame, a list of screens and the expected top left corner,
 * so they need no real monitors. The last test sends stored settings through MainWindow::place and
 * compares with the real primary screen.
 */
#include "ui/desktop/windowplacement.h"

#include "store/settings.h"
#include "ui/mainwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using ui::reachablePosition;

class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleBarMustBeReachable_data();
    void titleBarMustBeReachable();
    void farOffScreenWindowComesBack();
};

void TestWindowPlacement::titleBarMustBeReachable_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("expected");

    const QRect left(0, 0, 1920, 1050); // a panel below takes the last 30 rows
    const QRect right(1920, 0, 1280, 1024);
    const QSize size(356, 290);
    QTest::newRow("on a screen: exactly as stored") << QRect(QPoint(412, 300), size) << QList{left} << QPoint(412, 300);
    QTest::newRow("on the second screen") << QRect(QPoint(2500, 10), size) << QList{left, right} << QPoint(2500, 10);
    // From 1860 to the screen's end at 1920, 60 columns stay in view and the position is kept; the
    // sliver case below, at 1900, leaves 20 and is moved. The limit lies between the two.
    QTest::newRow("partly off the right edge, title still grabbable")
        << QRect(QPoint(1860, 100), size) << QList{left} << QPoint(1860, 100);
    QTest::newRow("second screen unplugged: back onto the first")
        << QRect(QPoint(2500, 10), size) << QList{left} << QPoint(1920 - 356, 10);
    QTest::newRow("far off to the top left") << QRect(QPoint(-5000, -5000), size) << QList{left, right} << QPoint(0, 0);
    // The corner is on the screen, but only 10 of the title bar's 30 rows lie above 1050, so the
    // whole frame is lifted to y 760.
    QTest::newRow("title bar under the panel at the bottom")
        << QRect(QPoint(100, 1040), size) << QList{left} << QPoint(100, 1050 - 290);
    QTest::newRow("only a sliver of the title bar showing")
        << QRect(QPoint(1900, 100), size) << QList{left} << QPoint(1920 - 356, 100);
    // The second screen ends at 1920 + 1280 = 3200, so x becomes 2844, while y 500 already fits
    // and stays.
    QTest::newRow("nearest of two screens")
        << QRect(QPoint(3400, 500), size) << QList{left, right} << QPoint(3200 - 356, 500);
    QTest::newRow("no screens at all: left alone")
        << QRect(QPoint(-5000, 7), size) << QList<QRect>{} << QPoint(-5000, 7);
}

void TestWindowPlacement::titleBarMustBeReachable()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, expected);
    QCOMPARE(reachablePosition(frame, 30, screens), expected);
}

// A position remembered from a monitor that is gone: the window opens where it can be seen.
void TestWindowPlacement::farOffScreenWindowComesBack()
{
    store::Settings settings;
    settings.windowLeft = -40000.0F;
    settings.windowTop = 90000.0F;
    ui::MainWindow window(settings);
    window.place(settings);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the window's top left corner is checked here, not its whole frame.
    QVERIFY2(screen.contains(window.pos()), qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));

    // The same window is placed again: a reachable position is taken exactly, whatever the earlier
    // correction did.
    settings.windowLeft = 20.0F;
    settings.windowTop = 30.0F;
    window.place(settings);
    QCOMPARE(window.pos(), QPoint(20, 30));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
