/*
 * Renders the program's SVG artwork afresh at each pixel size asked for, as a pixmap for a
 * screen's scale or as the sizes of an icon; artwork that cannot be loaded gives a null image,
 * which the pixmap passes on and the icon leaves out.
 */
#include "ui/artwork.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace ui {

QImage artworkImage(int pixels, const QString& svgPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid() || pixels <= 0)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QPixmap artworkPixmap(int size, qreal ratio)
{
    // Size 48 at ratio 1.25 gives 60 pixels; the ratio set on the image below makes them take up
    // 48 again on the page.
    const int pixels = static_cast<int>(std::lround(size * ratio));
    QImage image = artworkImage(pixels);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage image = artworkImage(size);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace ui
