#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace ui {

/// How tall a title bar is taken to be before the window manager has framed the window.
inline constexpr int assumedTitleHeight = 30;

/// Where a window whose outer frame is frame goes, given the screens' available areas: exactly where
/// frame is when enough of its title bar (the top titleHeight pixels) lies on one screen to be grabbed,
/// otherwise inside the screen nearest to it, as far as it fits. With no screens, frame's own place.
QPoint reachablePosition(const QRect& frame, int titleHeight, const QList<QRect>& screens);

} // namespace ui
