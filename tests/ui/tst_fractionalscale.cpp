#include "store/datetext.h"
#include "store/settings.h"
#include "ui/about/about.h"
#include "ui/about/aboutpage.h"
#include "ui/mainwindow.h"
#include "ui/shared/control.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

using ui::Control;

namespace {
// The window painted at a scale (device pixels per pixel of the layout); 0 for the screen's own, as the
// screen shows it.
QImage painted(ui::MainWindow& window, qreal ratio)
{
    if (ratio == 0)
        return window.grab().toImage();
    QImage image((QSizeF(window.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    window.render(&image);
    return image;
}

// The darkest of the device pixels from..to (inclusive) of a row or a column: where a frame line is.
int darkest(const QImage& image, int fixed, int from, int to, Qt::Orientation along)
{
    int value = 256;
    for (int i = from; i <= to; ++i) {
        const QPoint p = along == Qt::Vertical ? QPoint(fixed, i) : QPoint(i, fixed);
        if (image.rect().contains(p))
            value = std::min(value, qGray(image.pixel(p)));
    }
    return value;
}
} // namespace

class TestFractionalScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesKeepAllFourLines_data();
    void framesKeepAllFourLines();
    void datesStayClearOfTheArrow_data();
    void datesStayClearOfTheArrow();
    void makerLineKeepsItsMargin();
};

void TestFractionalScale::framesKeepAllFourLines_data()
{
    QTest::addColumn<Control>("field");
    QTest::addColumn<qreal>("ratio");

    const struct {
        const char* name;
        Control control;
    } fields[] = {{"Timer 1 notes", Control::Notes1},
                  {"Timer 2 notes", Control::Notes2},
                  {"Reports listing", Control::ReportListing},
                  {"Data list", Control::ReferenceTable}};
    for (const auto& f : fields) {
        QTest::addRow("%s, as the screen shows it", f.name) << f.control << qreal(0);
        for (qreal ratio : {1.0, 1.25, 1.33, 1.5, 1.75, 2.0, 2.5})
            QTest::addRow("%s at %g", f.name, ratio) << f.control << ratio;
    }
}

// A framed field shows its right and bottom line as it shows its left and top one, at whole and at
// fractional scales: its viewport does not paint over them.
void TestFractionalScale::framesKeepAllFourLines()
{
    QFETCH(Control, field);
    QFETCH(qreal, ratio);

    store::Settings settings;
    ui::MainWindow window(settings);
    auto* tabs = window.control<QTabWidget>(Control::TabPanel);
    QWidget* control = window.widget(field);
    tabs->setCurrentWidget(control->parentWidget());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = painted(window, ratio);
    const qreal r = image.devicePixelRatio();
    const QRectF area(QPointF(control->mapTo(&window, QPoint(0, 0))) * r, QSizeF(control->size()) * r);
    const int middleX = int(area.center().x());
    const int middleY = int(area.center().y());
    const int top = int(std::floor(area.top()));
    const int bottom = int(std::ceil(area.bottom())) - 1; // the last device pixel the field reaches
    const int left = int(std::floor(area.left()));
    const int right = int(std::ceil(area.right())) - 1;

    const int topLine = darkest(image, middleX, top, top + 2, Qt::Vertical);
    const int leftLine = darkest(image, middleY, left, left + 2, Qt::Horizontal);
    QVERIFY2(topLine < 220, "the top line is missing");
    QCOMPARE(darkest(image, middleX, bottom - 2, bottom, Qt::Vertical), topLine);
    QCOMPARE(darkest(image, middleY, right - 2, right, Qt::Horizontal), leftLine);
}

void TestFractionalScale::datesStayClearOfTheArrow_data()
{
    QTest::addColumn<Control>("picker");
    QTest::addColumn<QString>("dateFormat");

    for (const QString& format : {store::dayFirstFormat, QStringLiteral("mm/dd/yy")}) {
        const char* order = format == store::dayFirstFormat ? "day first" : "month first";
        QTest::addRow("Reports Date from, %s", order) << Control::DateFrom << format;
        QTest::addRow("Reports Date to, %s", order) << Control::DateTo << format;
        QTest::addRow("Data Before, %s", order) << Control::BeforeDate << format;
    }
}

// The widest date a picker shows fits its field, short of the drop-down arrow, without scrolling.
void TestFractionalScale::datesStayClearOfTheArrow()
{
    QFETCH(Control, picker);
    QFETCH(QString, dateFormat);

    store::Settings settings;
    settings.dateFormat = dateFormat;
    ui::MainWindow window(settings);
    window.control<QRadioButton>(Control::DateRange)->setChecked(true);
    auto* tabs = window.control<QTabWidget>(Control::TabPanel);
    auto* dates = window.control<QDateEdit>(picker);
    tabs->setCurrentWidget(dates->parentWidget());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit* field = dates->findChild<QLineEdit*>();
    QVERIFY(field);
    QCOMPARE(dates->geometry().width(), 82);
    for (const QDate& day : {QDate(2088, 8, 28), QDate(2000, 10, 10), QDate::currentDate()}) {
        dates->setDate(day);
        // A line edit keeps 2 pixels each side of its text and one for the caret.
        const qreal room = field->width() - 2 * 2 - 1;
        QVERIFY2(QFontMetricsF(field->font()).horizontalAdvance(field->text()) <= room, qPrintable(field->text()));
        QVERIFY(field->geometry().right() < dates->width() - 10); // the arrow has its room
    }
}

// The maker line on the About page ends where the lines below may end, clear of the panel's edge.
void TestFractionalScale::makerLineKeepsItsMargin()
{
    store::Settings settings;
    ui::MainWindow window(settings);
    window.selectPage(ui::Page::About);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString line = ui::makerLine(QDate::currentDate());
    QLabel* maker = nullptr;
    for (QLabel* label : window.aboutPage().findChildren<QLabel*>()) {
        if (label->text() == line)
            maker = label;
    }
    QVERIFY(maker);
    QCOMPARE(maker->pos(), QPoint(102, 50));
    const qreal end = maker->x() + QFontMetricsF(maker->font()).horizontalAdvance(line);
    QVERIFY2(end <= 310, qPrintable(QString::number(end)));
    QVERIFY(maker->parentWidget()->width() - end >= 10);
}

QTEST_MAIN(TestFractionalScale)
#include "tst_fractionalscale.moc"
