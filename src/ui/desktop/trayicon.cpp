#include "ui/desktop/trayicon.h"

#include "store/trace.h"
#include "ui/desktop/traymenu.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, Status, ...) would clash with Qt's names, so it comes last.
#include <X11/Xlib.h>
#include <xcb/xproto.h>

#include <utility>

namespace ui {

namespace {
const QString statusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

Display* x11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The selection an XEmbed tray of the default screen owns (the freedesktop system tray protocol).
Atom traySelection(Display* display)
{
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
    return XInternAtom(display, name.constData(), False);
}

bool statusNotifierTrayRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(statusNotifierWatcher).value();
}

bool xembedTrayRuns()
{
    Display* display = x11Display();
    return display && XGetSelectionOwner(display, traySelection(display)) != None;
}

// Calls back when a tray may have come: the StatusNotifier watcher's name taken on the bus, or, on X11, a
// new tray's MANAGER message. Qt already selects the root window's structure events for that message,
// so filtering costs a comparison per X event and wakes the program for nothing else.
class DesktopTrayWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit DesktopTrayWatch(std::function<void()> mayHaveAppeared)
        : m_mayHaveAppeared(std::move(mayHaveAppeared)),
          m_statusNotifier(statusNotifierWatcher, QDBusConnection::sessionBus(),
                           QDBusServiceWatcher::WatchForRegistration)
    {
        connect(&m_statusNotifier, &QDBusServiceWatcher::serviceRegistered, this, [this] { m_mayHaveAppeared(); });
        if (Display* display = x11Display()) {
            m_manager = static_cast<xcb_atom_t>(XInternAtom(display, "MANAGER", False));
            m_selection = static_cast<xcb_atom_t>(traySelection(display));
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
    ~DesktopTrayWatch() override
    {
        if (m_manager != 0)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    DesktopTrayWatch(const DesktopTrayWatch&) = delete;
    DesktopTrayWatch& operator=(const DesktopTrayWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* announced = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // After the event, so the tray is asked about outside Qt's own handling of it.
        if (announced->type == m_manager && announced->format == 32 && announced->data.data32[1] == m_selection)
            QMetaObject::invokeMethod(
                this, [this] { m_mayHaveAppeared(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> m_mayHaveAppeared;
    QDBusServiceWatcher m_statusNotifier;
    xcb_atom_t m_manager = 0;
    xcb_atom_t m_selection = 0;
};
} // namespace

TrayFinder desktopTrayFinder()
{
    return {[] {
                // Qt decides once a run, at its first ask, whether its icon goes to a StatusNotifier tray,
                // so it is asked only once a tray of either kind is there.
                return (statusNotifierTrayRuns() || xembedTrayRuns()) && QSystemTrayIcon::isSystemTrayAvailable();
            },
            [](std::function<void()> mayHaveAppeared) -> std::unique_ptr<QObject> {
                return std::make_unique<DesktopTrayWatch>(std::move(mayHaveAppeared));
            }};
}

TrayIcon::TrayIcon(TrayMenu& menu, TrayFinder finder) : m_menu(menu), m_finder(std::move(finder))
{
    lookForTray();
    if (m_icon || !m_finder.watch)
        return;
    store::trace(QStringLiteral("No system tray: the icon is shown when one appears"));
    // Queued: the look may end the watch, which must not be deleted from inside its own call.
    m_watch = m_finder.watch([this] { QMetaObject::invokeMethod(this, &TrayIcon::lookForTray, Qt::QueuedConnection); });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::lookForTray()
{
    if (m_icon || !m_finder.present || !m_finder.present())
        return;
    if (m_watch) {
        m_watch.reset();
        store::trace(QStringLiteral("System tray found: the icon is shown"));
    }
    m_icon = std::make_unique<QSystemTrayIcon>(m_menu.icon());
    QSystemTrayIcon& icon = *m_icon;
    TrayMenu& menu = m_menu;
    icon.setContextMenu(menu.menu());
    icon.setToolTip(menu.toolTip());
    connect(&menu, &TrayMenu::toolTipChanged, &icon, [&icon, &menu] { icon.setToolTip(menu.toolTip()); });
    connect(&menu, &TrayMenu::runningChanged, &icon, [&icon, &menu] { icon.setIcon(menu.icon()); });
    connect(&icon, &QSystemTrayIcon::activated, &menu, [&menu](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT menu.showRequested();
    });
    icon.show();
}

} // namespace ui
