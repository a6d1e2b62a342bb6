#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace ui {

/// Says how long the desktop session has had no input from the user.
class IdleSource {
public:
    /// Milliseconds since the user's last input; nothing when the desktop does not say.
    using Answer = std::function<void(std::optional<qint64> idleMs)>;

    virtual ~IdleSource() = default;
    /// Asks for the idle time; answer is called once, at once or later from the event loop, never after
    /// the source is gone. One ask at a time: the next waits for the answer.
    virtual void askIdleMs(Answer answer) = 0;
};

/// The desktop's own idle time: GNOME's org.gnome.Mutter.IdleMonitor, then org.freedesktop.ScreenSaver
/// (Plasma), then a Wayland compositor's ext-idle-notify-v1 where WAYLAND_DISPLAY is set (KWin, sway,
/// Hyprland; `waylandidle.h`), then the X11 MIT-SCREEN-SAVER extension where the window is on X11; the
/// first that answers is asked from then on, and a trace line names it. A D-Bus ask, and the first
/// Wayland one, is answered within half a second (nothing after that) and never blocks; the X11 one, and
/// later Wayland ones, at once.
std::unique_ptr<IdleSource> desktopIdleSource();

} // namespace ui
