#include "ui/about/aboutpage.h"
#include "ui/desktop/artwork.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>

// The one artwork behind the application icon and the About page's logo. The tests run once as they are
// and once with QT_SCALE_FACTOR=2, where the logo must be drawn at twice the pixels, not scaled up.
class TestArtwork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void artworkFitsItsCanvas();
    void logoIsDrawnForTheScreensPixels();
    void logoIsDrawnAgainForAnotherScale();
    void applicationIconHasEverySize();
};

namespace {
// The artwork as a plain SVG renderer draws it at pixels by pixels, apart from the program's own code,
// marked for a screen of the given device pixel ratio.
QImage rendered(int pixels, qreal ratio = 1.0)
{
    QSvgRenderer renderer(ui::artworkResource);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    image.setDevicePixelRatio(ratio);
    return image;
}

QLabel* logoOf(const QWidget& page)
{
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->accessibleName() == QLatin1String("Verdalo logo"))
            return label;
    }
    return nullptr;
}

qreal expectedRatio()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}
} // namespace

// A picture cut off at an edge leaves drawn pixels on that edge; one that fills too little of its square
// looks small beside other icons. Drawn large, every edge has a clear margin and the stopwatch reaches
// close to the top and the bottom.
void TestArtwork::artworkFitsItsCanvas()
{
    constexpr int pixels = 256;
    constexpr int margin = 2;
    const QImage image = ui::artworkImage(pixels);
    QVERIFY(!image.isNull());
    int top = pixels;
    int bottom = -1;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            const bool onEdge = x < margin || y < margin || x >= pixels - margin || y >= pixels - margin;
            QVERIFY2(!onEdge, qPrintable(QStringLiteral("drawn at the canvas edge at %1,%2").arg(x).arg(y)));
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    QVERIFY2(top <= pixels / 16, qPrintable(QStringLiteral("the artwork starts at row %1").arg(top)));
    QVERIFY2(bottom >= pixels - 1 - pixels / 16, qPrintable(QStringLiteral("the artwork ends at row %1").arg(bottom)));
}

void TestArtwork::logoIsDrawnForTheScreensPixels()
{
    const ui::AboutPage page{QFont()};
    QLabel* logo = logoOf(page);
    QVERIFY(logo);
    // Drawn when first painted, so that the window's first paint does not wait for it.
    (void)logo->grab();
    const qreal ratio = expectedRatio();
    QCOMPARE(qApp->devicePixelRatio(), ratio);
    const QPixmap picture = logo->pixmap();
    QCOMPARE(picture.devicePixelRatio(), ratio);
    const int pixels = static_cast<int>(std::lround(48 * ratio));
    QCOMPARE(picture.size(), QSize(pixels, pixels));
    QCOMPARE(logo->size(), QSize(48, 48));
    QCOMPARE(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), rendered(pixels, ratio));
}

// A window moved to a screen of another scale paints its logo at that scale: the picture of the old
// screen is replaced when the logo is next painted.
void TestArtwork::logoIsDrawnAgainForAnotherScale()
{
    const ui::AboutPage page{QFont()};
    QLabel* logo = logoOf(page);
    QVERIFY(logo);
    logo->setPixmap(ui::artworkPixmap(48, expectedRatio() * 1.5));
    (void)logo->grab();
    QCOMPARE(logo->pixmap().devicePixelRatio(), expectedRatio());
    const int pixels = static_cast<int>(std::lround(48 * expectedRatio()));
    QCOMPARE(logo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             rendered(pixels, expectedRatio()));
}

// Desktops pick the size they show (a 16 pixel title bar, a 48 pixel task switcher); each is drawn for its
// size rather than scaled from another.
void TestArtwork::applicationIconHasEverySize()
{
    const QIcon icon = ui::applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QStringLiteral("no %1 pixel icon").arg(size)));
        const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), rendered(size));
    }
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
