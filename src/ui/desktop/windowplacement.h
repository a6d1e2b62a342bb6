#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace ui {

/// How tall a title bar is taken to be before the window manager has framed the window.
inline constexpr int assumedTitleHeight = 30;

/// Where a window whose outer frame is frame goes, given the screens' available areas: exactly where
/// frame is when enough of its title bar (the top titleHeight pixels) lies on one screen to be grabbed,
/// otherwise inside the screen nearest to it, as far as it fits. With no screens, frame's own place.
QPoint reachablePosition(const QRect& frame, int titleHeight, const QList<QRect>& screens);

/// Puts a window of its own (the Jobs or Summary window) where it was kept: its size, and its frame's
/// top-left corner, moved back onto a screen when its title bar would be on none; with nothing kept, in the
/// middle of the primary screen.
void placeWindow(QWidget& window, const std::optional<QRect>& kept);

/// Where such a window is, as it is kept: its frame's top-left corner and its own size.
QRect keptPlaceOf(const QWidget& window);

} // namespace ui
