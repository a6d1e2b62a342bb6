#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;

namespace ui {

/// The desktop's style with a field's frame kept on pixels of its own at a fractional scale (1.25, 1.5 and
/// the like). There a frame line can fall on a pixel that the field's viewport also covers, which paints
/// over it, or outside the pixels the field is given, so the line is gone; the frame is then drawn a
/// fraction of a pixel aside, so each line has a pixel between the field's edge and its viewport. At
/// whole scales it draws as the style does.
class WholePixelFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

/// Gives a framed field (a text field, a list) the WholePixelFrameStyle over the style that draws the
/// window; the style belongs to the field.
void keepFrameOnWholePixels(QAbstractScrollArea* field);

} // namespace ui
