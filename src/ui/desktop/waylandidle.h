#pragma once

#include "ui/desktop/idlesource.h"

#include <memory>

namespace ui {

/// The idle time a Wayland compositor gives through ext-idle-notify-v1, over a connection of its own to
/// the compositor WAYLAND_DISPLAY names. Nothing when WAYLAND_DISPLAY is not set or the connection
/// cannot be made (with a trace line then).
///
/// The protocol only notifies: a notification made with a timeout says "idled" after that much time
/// without input and "resumed" at the next input. So one notification with a short timeout is kept
/// for the source's life, and the idle time is the time since "idled" plus that timeout, 0 while not
/// idle. The first ask is answered once the compositor has listed what it offers (0 when it has
/// ext_idle_notifier_v1 and a wl_seat; nothing when it lacks either or takes longer than half a
/// second); every later ask at once. The connection is read from the event loop and never waited on;
/// a compositor that goes away leaves a source that answers nothing.
std::unique_ptr<IdleSource> waylandIdleSource();

} // namespace ui
