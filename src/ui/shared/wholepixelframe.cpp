#include "ui/shared/wholepixelframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

namespace ui {

namespace {
// How far (in device pixels) to move the frame along one axis so that each of its two lines, drawn at the
// device coordinates first and last, lands on a pixel of its own: the first line on the first pixel the
// field has (its edge rounded to the nearest pixel), the last line on the first pixel after its viewport,
// which rounds its end the same way. The smallest such move, kept a little inside the range that works,
// so that a line is not drawn on a pixel's edge; the last line's when no move suits both.
qreal lineShift(qreal first, qreal last)
{
    const qreal firstFrom = std::round(first) - first;
    const qreal lastFrom = std::round(last) - last;
    qreal from = std::max(firstFrom, lastFrom);
    qreal to = std::min(firstFrom, lastFrom) + 1;
    if (from >= to) {
        from = lastFrom;
        to = lastFrom + 1;
    }
    const qreal margin = std::min(0.125, (to - from) / 2);
    return std::clamp(qreal(0), from + margin, to - margin);
}
} // namespace

void WholePixelFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (element != PE_Frame || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QTransform device = painter->deviceTransform();
    const qreal scale = device.m11();
    if (device.type() > QTransform::TxScale || scale <= 0 || scale == std::floor(scale) || device.m22() != scale) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The lines sit on the frame rectangle's first and last columns and rows.
    const QPointF first = device.map(QPointF(option->rect.topLeft()));
    const QPointF last = device.map(QPointF(option->rect.bottomRight()));
    painter->save();
    painter->translate(lineShift(first.x(), last.x()) / scale, lineShift(first.y(), last.y()) / scale);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    painter->restore();
}

void keepFrameOnWholePixels(QAbstractScrollArea* field)
{
    // Over the style that really draws: a proxy over another proxy (qt6ct's) is not asked by the style
    // underneath.
    QStyle* drawing = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(drawing); proxy && proxy->baseStyle())
        drawing = proxy->baseStyle();
    auto* style = new WholePixelFrameStyle(drawing->name());
    style->setParent(field);
    field->setStyle(style);
}

} // namespace ui
