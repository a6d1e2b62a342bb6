/*
 * Makes a label look like a link through its font, cursor and palette, recolours it as the mouse
 * enters and leaves, and turns a left-button release into clicked().
 */
#include "ui/hyperlink.h"

#include <QMouseEvent>

namespace ui {

Hyperlink::Hyperlink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setTextColour(Qt::black);
}

void Hyperlink::enterEvent(QEnterEvent* event)
{
    setTextColour(QColor(0, 0, 255));
    QLabel::enterEvent(event);
}

void Hyperlink::leaveEvent(QEvent* event)
{
    setTextColour(Qt::black);
    QLabel::leaveEvent(event);
}

void Hyperlink::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed even when the mouse has since left it,
    // so dragging off the text before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void Hyperlink::setTextColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

} // namespace ui
