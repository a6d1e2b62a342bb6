/*
 * Works out where a window's frame should go so that its title bar can be grabbed, and converts
 * between a live window and the rectangle kept for it. That rectangle mixes two measures, the
 * frame's corner and the size without the frame, so placeWindow adds an assumed title bar height
 * before asking reachablePosition for the corner. The geometry works on plain rectangles and
 * touches no window.
 */
#include "ui/desktop/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace ui {

namespace {
// Enough of a title bar to take hold of with the mouse.
constexpr int grabbableWidth = 40;

qint64 distanceSquared(const QRect& area, const QPoint& p)
{
    // right() is the last column inside the area: with an area 1920 wide starting at 0, x 2000 is
    // 2000 - 1919 = 81 away. Between the edges the distance is 0.
    const qint64 dx = p.x() < area.left() ? area.left() - p.x() : p.x() > area.right() ? p.x() - area.right() : 0;
    const qint64 dy = p.y() < area.top() ? area.top() - p.y() : p.y() > area.bottom() ? p.y() - area.bottom() : 0;
    return dx * dx + dy * dy;
}
} // namespace

QPoint reachablePosition(const QRect& frame, int titleHeight, const QList<QRect>& screens)
{
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), std::max(titleHeight, 1)));
    const int neededWidth = std::min(grabbableWidth, titleBar.width());
    for (const QRect& screen : screens) {
        const QRect onScreen = titleBar.intersected(screen);
        // One screen alone must show enough: of a title bar 30 high, 15 rows do. A window narrower
        // than grabbableWidth must show its whole width.
        if (onScreen.width() >= neededWidth && onScreen.height() * 2 >= titleBar.height())
            return frame.topLeft();
    }
    const QRect* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 d = distanceSquared(screen, titleBar.center());
        // At equal distances the screen earlier in the list wins.
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    if (!nearest)
        return frame.topLeft();
    // Inside the screen as far as the window fits; a window larger than the screen keeps its top left on it.
    const int x = std::max(nearest->left(), std::min(frame.left(), nearest->right() + 1 - frame.width()));
    // On a screen with rows 0 to 1079, a frame 630 high at 900 moves up to 1080 - 630 = 450. The
    // outer max comes last so that the top edge wins when the frame is too tall.
    const int y = std::max(nearest->top(), std::min(frame.top(), nearest->bottom() + 1 - frame.height()));
    return {x, y};
}

void placeWindow(QWidget& window, const std::optional<QRect>& kept)
{
    if (!kept) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window.size() + QSize(0, assumedTitleHeight));
            frame.moveCenter(screen->availableGeometry().center());
            window.move(frame.topLeft());
        }
        return;
    }
    window.resize(kept->size());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect frame(kept->topLeft(), kept->size() + QSize(0, assumedTitleHeight));
    window.move(reachablePosition(frame, assumedTitleHeight, screens));
}

QRect keptPlaceOf(const QWidget& window)
{
    // QWidget::move() places the frame while resize() sets the size without it, so keeping
    // frameGeometry().size() here would make the window grow at each restore.
    return QRect(window.frameGeometry().topLeft(), window.size());
}

} // namespace ui
