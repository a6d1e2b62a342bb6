#include "ui/desktop/idlesource.h"

#include "store/trace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QString>
#include <QVariant>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, Status, ...) would clash with Qt's names, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <array>
#include <limits>

namespace ui {

namespace {
// The user waits on the window while an ask is out: a desktop that takes longer than this has no answer.
constexpr int dbusTimeoutMs = 500;

struct DBusIdleMethod {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
};

constexpr std::array<DBusIdleMethod, 2> dbusMethods{{
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
     "GetIdletime"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
     "GetSessionIdleTime"},
}};

std::optional<qint64> askDBus(const DBusIdleMethod& m)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(m.service), QString::fromLatin1(m.path),
                                                       QString::fromLatin1(m.interface), QString::fromLatin1(m.method));
    // Only a desktop that already runs knows the session's idle time; one started for the ask would not.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, dbusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    bool ok = false;
    const qulonglong ms = reply.arguments().constFirst().toULongLong(&ok);
    if (!ok || ms > qulonglong(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(ms);
}

Display* x11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

std::optional<qint64> askX11()
{
    Display* display = x11Display();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    const std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
    if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info.get()))
        return std::nullopt;
    return qint64(info->idle);
}

enum class Backend { NotChosen, Mutter, ScreenSaver, X11, NoneAnswers };

class DesktopIdleSource : public IdleSource {
public:
    std::optional<qint64> idleMs() override
    {
        if (m_backend == Backend::NotChosen)
            return choose();
        switch (m_backend) {
        case Backend::Mutter:
            return askDBus(dbusMethods[0]);
        case Backend::ScreenSaver:
            return askDBus(dbusMethods[1]);
        case Backend::X11:
            return askX11();
        case Backend::NotChosen:
        case Backend::NoneAnswers:
            break;
        }
        return std::nullopt;
    }

private:
    std::optional<qint64> choose()
    {
        const struct {
            Backend backend;
            const char* name;
        } candidates[] = {{Backend::Mutter, dbusMethods[0].service},
                          {Backend::ScreenSaver, dbusMethods[1].service},
                          {Backend::X11, "the X11 MIT-SCREEN-SAVER extension"}};
        for (const auto& candidate : candidates) {
            m_backend = candidate.backend;
            if (const std::optional<qint64> ms = idleMs()) {
                store::trace(QStringLiteral("Idle time from ") + QString::fromLatin1(candidate.name));
                return ms;
            }
        }
        m_backend = Backend::NoneAnswers;
        return std::nullopt;
    }

    Backend m_backend = Backend::NotChosen;
};
} // namespace

std::unique_ptr<IdleSource> desktopIdleSource()
{
    return std::make_unique<DesktopIdleSource>();
}

} // namespace ui
