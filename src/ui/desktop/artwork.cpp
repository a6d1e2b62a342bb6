#include "ui/desktop/artwork.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace ui {

namespace {
constexpr std::array<int, 8> iconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The SVG is drawn through Qt's image plugin for it rather than by linking QtSvg: the plugin, and QtSvg
// with it, is loaded only when the artwork is first drawn, after the window's first paint, instead of
// before main at every start. The plugin draws with QtSvg's renderer onto a transparent ground, so the
// pixels are those the renderer gives.
bool canDraw(const QString& svgPath)
{
    QImageReader reader(svgPath, "svg");
    return reader.canRead();
}

QImage drawn(const QString& svgPath, int pixels)
{
    if (pixels <= 0)
        return {};
    QImageReader reader(svgPath, "svg");
    reader.setScaledSize(QSize(pixels, pixels));
    QImage image = reader.read();
    if (image.isNull() || image.size() != QSize(pixels, pixels))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The application icon, drawn at one of its sizes only when that size is first asked for: a window
// shown offscreen never asks, a tray asks for one or two. What it answers is what an icon holding all
// eight drawings answers (Qt's own engine behind it does the choosing, scaling and disabled look), as
// the drawing it picks is always among those made before it answers.
class ArtworkIconEngine : public QIconEngine {
public:
    ArtworkIconEngine() = default;
    ArtworkIconEngine(const ArtworkIconEngine&) = default;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize pixmapSize = rect.size() * painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        drawFor(size);
        return m_drawn.actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        drawFor(size);
        return m_drawn.pixmap(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off || !drawable())
            return sizes;
        for (const int size : iconSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    bool isNull() override { return !drawable(); }
    QString key() const override { return QStringLiteral("ArtworkIconEngine"); }
    QIconEngine* clone() const override { return new ArtworkIconEngine(*this); }

private:
    bool drawable()
    {
        if (!m_drawable)
            m_drawable = std::make_shared<bool>(canDraw(artworkResource));
        return *m_drawable;
    }

    // The size Qt's engine would choose among all eight for the size asked: the smallest that is at
    // least as large, else the largest.
    void drawFor(const QSize& asked)
    {
        if (!drawable())
            return;
        const qint64 area = qint64(asked.width()) * asked.height();
        const auto fits =
            std::find_if(iconSizes.begin(), iconSizes.end(), [area](int size) { return qint64(size) * size >= area; });
        const std::size_t index =
            fits == iconSizes.end() ? iconSizes.size() - 1 : static_cast<std::size_t>(fits - iconSizes.begin());
        if (m_made[index])
            return;
        m_made[index] = true;
        const QImage image = drawn(artworkResource, iconSizes[index]);
        if (!image.isNull())
            m_drawn.addPixmap(QPixmap::fromImage(image));
    }

    // Shared by clones, as the renderer it stands for was: the artwork is looked at once.
    std::shared_ptr<bool> m_drawable;
    QIcon m_drawn;
    std::array<bool, iconSizes.size()> m_made{};
};
} // namespace

QImage artworkImage(int pixels, const QString& svgPath)
{
    return drawn(svgPath, pixels);
}

QPixmap artworkPixmap(int size, qreal ratio)
{
    const int pixels = static_cast<int>(std::lround(size * ratio));
    QImage image = artworkImage(pixels);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

QIcon applicationIcon()
{
    return QIcon(new ArtworkIconEngine);
}

} // namespace ui
