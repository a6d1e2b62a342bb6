#include "ui/about/hyperlink.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A link to assistive technology: its own role, its text as its name, and a press action.
class HyperlinkAccessible : public QAccessibleWidget {
public:
    explicit HyperlinkAccessible(QWidget* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Hyperlink*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            Q_EMIT static_cast<Hyperlink*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A colour's relative luminance: its sRGB channels made linear and weighed as the eye weighs them.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QAccessibleInterface* accessibleHyperlink(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::Hyperlink") && object && object->isWidgetType())
        return new HyperlinkAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    // Towards white or black, whichever can reach further from the background; the hue stays.
    const bool lighter = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    const QColor hsl = colour.toHsl();
    const auto withLightness = [&hsl](double l) {
        return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(l), hsl.alphaF());
    };
    // The lightness between the colour's own and the far end that just reaches the ratio.
    double near = hsl.lightnessF();
    double far = lighter ? 1.0 : 0.0;
    if (contrastRatio(withLightness(far), background) < ratio)
        return withLightness(far);
    for (int step = 0; step < 20; ++step) {
        const double middle = (near + far) / 2;
        if (contrastRatio(withLightness(middle), background) >= ratio)
            far = middle;
        else
            near = middle;
    }
    return withLightness(far);
}

Hyperlink::Hyperlink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleHyperlink);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab like any other control.
    setFocusPolicy(Qt::StrongFocus);
}

void Hyperlink::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    showHighlighted(true);
    QLabel::enterEvent(event);
}

void Hyperlink::leaveEvent(QEvent* event)
{
    m_hovered = false;
    showHighlighted(hasFocus());
    QLabel::leaveEvent(event);
}

void Hyperlink::focusInEvent(QFocusEvent* event)
{
    showHighlighted(true);
    QLabel::focusInEvent(event);
}

void Hyperlink::focusOutEvent(QFocusEvent* event)
{
    showHighlighted(m_hovered);
    QLabel::focusOutEvent(event);
}

void Hyperlink::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void Hyperlink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void Hyperlink::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(textColour());
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), text(), QPalette::NoRole);
}

QColor Hyperlink::textColour() const
{
    // Taken from the palette at each paint, so a change of theme is followed.
    const QColor wanted = palette().color(m_highlighted ? QPalette::Link : QPalette::WindowText);
    return readableOn(wanted, background());
}

QColor Hyperlink::background() const
{
    const QTabWidget* tabs = nullptr;
    for (const QWidget* w = parentWidget(); w && !tabs; w = w->parentWidget())
        tabs = qobject_cast<const QTabWidget*>(w);
    if (!tabs)
        return palette().color(QPalette::Window);
    // The style paints the page (Fusion lightens the button colour for it); a small piece of the page,
    // painted in this palette, says which colour that is.
    QImage piece(16, 16, QImage::Format_ARGB32_Premultiplied);
    piece.fill(palette().color(QPalette::Window));
    QPainter painter(&piece);
    QStyleOptionTabWidgetFrame page;
    page.initFrom(tabs);
    page.palette = palette();
    page.rect = piece.rect();
    tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &page, &painter, tabs);
    painter.end();
    return piece.pixelColor(8, 8);
}

void Hyperlink::showHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

} // namespace ui
