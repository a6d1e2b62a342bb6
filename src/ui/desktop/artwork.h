#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace ui {

/// The Qt resource that holds the program's artwork, the stopwatch of the application icon and the logo.
inline const QString artworkResource = QStringLiteral(":/verdalo/verdalo.svg");

/// The artwork read from svgPath, drawn square at pixels by pixels on a transparent ground; a null image
/// when the file cannot be read or is no SVG Qt can draw.
QImage artworkImage(int pixels, const QString& svgPath = artworkResource);

/// The artwork at size by size logical pixels, drawn at ratio device pixels each (the screen's device
/// pixel ratio) and marked with that ratio, so it is sharp at any scale factor; null when it cannot be drawn.
QPixmap artworkPixmap(int size, qreal ratio);

/// The application icon: the artwork at each size a desktop asks for (16 to 256 pixels), so no size is
/// scaled from another, each drawn when first asked for. Empty when the artwork cannot be drawn.
QIcon applicationIcon();

} // namespace ui
