#include "ui/desktop/trayicon.h"

#include "ui/desktop/traymenu.h"

namespace ui {

std::unique_ptr<TrayIcon> TrayIcon::showIfAvailable(TrayMenu& menu)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    return std::make_unique<TrayIcon>(menu);
}

TrayIcon::TrayIcon(TrayMenu& menu) : m_icon(menu.icon())
{
    m_icon.setContextMenu(menu.menu());
    m_icon.setToolTip(menu.toolTip());
    QObject::connect(&menu, &TrayMenu::toolTipChanged, &m_icon, [this, &menu] { m_icon.setToolTip(menu.toolTip()); });
    QObject::connect(&menu, &TrayMenu::runningChanged, &m_icon, [this, &menu] { m_icon.setIcon(menu.icon()); });
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, &menu, [&menu](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT menu.showRequested();
    });
    m_icon.show();
}

} // namespace ui
