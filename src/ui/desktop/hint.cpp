/*
 * Anchors a tool tip to the middle of a widget's lower edge; a null widget is ignored.
 */
#include "ui/desktop/hint.h"

#include <QString>
#include <QToolTip>
#include <QWidget>

namespace ui {

void showHint(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    // For a widget 80 by 24 the local point is (40, 24).
    QToolTip::showText(widget->mapToGlobal(QPoint(widget->width() / 2, widget->height())), text, widget);
}

} // namespace ui
