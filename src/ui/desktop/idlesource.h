#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

namespace ui {

/// Says how long the desktop session has had no input from the user.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    /// Milliseconds since the user's last input; nothing when the desktop does not say.
    virtual std::optional<qint64> idleMs() = 0;
};

/// The desktop's own idle time: GNOME's org.gnome.Mutter.IdleMonitor, then org.freedesktop.ScreenSaver
/// (Plasma), then the X11 MIT-SCREEN-SAVER extension where the window is on X11; the first that
/// answers is asked from then on, and a trace line names it. Each D-Bus ask waits half a second at most.
std::unique_ptr<IdleSource> desktopIdleSource();

} // namespace ui
