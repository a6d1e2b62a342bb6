#pragma once

#include <QSystemTrayIcon>

#include <memory>

namespace ui {

class TrayMenu;

/// The tray icon itself: shows what the tray menu says (icon, tooltip, menu) and follows its changes;
/// a click on the icon asks for the window like Show Verdalo.
class TrayIcon {
public:
    /// The icon, shown; nothing where the desktop has no tray.
    static std::unique_ptr<TrayIcon> showIfAvailable(TrayMenu& menu);

    explicit TrayIcon(TrayMenu& menu);

private:
    QSystemTrayIcon m_icon;
};

} // namespace ui
