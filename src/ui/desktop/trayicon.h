#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace ui {

class TrayMenu;

/// How the desktop's tray is found: whether one is there now, and a watch that calls mayHaveAppeared when
/// one may have come (the watch ends when the object it gave is deleted).
struct TrayFinder {
    std::function<bool()> present;
    std::function<std::unique_ptr<QObject>(std::function<void()> mayHaveAppeared)> watch;
};

/// The desktop's trays: a StatusNotifier tray (org.kde.StatusNotifierWatcher on the session bus) or, on
/// X11, an XEmbed tray (the owner of _NET_SYSTEM_TRAY_S<screen>). Watched without polling: the bus says
/// when the watcher's name is taken, and a new XEmbed tray announces itself to every X client (its MANAGER
/// message on the root window).
TrayFinder desktopTrayFinder();

/// The tray icon: shows what the tray menu says (icon, tooltip, menu) and follows its changes; a click on
/// the icon asks for the window like Show Verdalo. It is made when the desktop has a tray, at start or as
/// soon as one appears; until then a tray is watched for, and once made the icon follows its tray by itself
/// (Qt puts it back into a tray that restarts and takes it out of one that goes), so nothing is watched.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(TrayMenu& menu, TrayFinder finder = desktopTrayFinder());
    ~TrayIcon() override;

    /// The icon in the tray; nullptr while the desktop has shown no tray.
    QSystemTrayIcon* icon() const { return m_icon.get(); }
    /// Whether a tray is being watched for.
    bool watching() const { return m_watch != nullptr; }

private:
    void lookForTray();

    TrayMenu& m_menu;
    TrayFinder m_finder;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QObject> m_watch;
};

} // namespace ui
