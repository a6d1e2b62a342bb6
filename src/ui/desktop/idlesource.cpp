#include "ui/desktop/idlesource.h"

#include "store/trace.h"
#include "ui/desktop/waylandidle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtGui/qguiapplication_platform.h>

// Xlib's macros (None, Bool, Status, ...) would clash with Qt's names, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <array>
#include <iterator>
#include <limits>

namespace ui {

namespace {
// A desktop that takes longer than this has no answer.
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

std::optional<qint64> idleMsIn(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    bool ok = false;
    const qulonglong ms = reply.arguments().constFirst().toULongLong(&ok);
    if (!ok || ms > qulonglong(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(ms);
}

// The reply comes through the event loop (an error one after dbusTimeoutMs); calls still out when
// context goes are dropped unanswered.
void askDBus(const DBusIdleMethod& m, QObject& context, IdleSource::Answer answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(std::nullopt);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(m.service), QString::fromLatin1(m.path),
                                                       QString::fromLatin1(m.interface), QString::fromLatin1(m.method));
    // Only a desktop that already runs knows the session's idle time; one started for the ask would not.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, dbusTimeoutMs), &context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         answer(idleMsIn(finished->reply()));
                     });
}

Display* x11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// libXss is opened when the X11 source is first asked rather than linked: it was mapped and relocated
// before main at every start, for a source that is asked only after the first paint and only on X11.
// Missing, it leaves the source without an answer, as a server without the extension does.
struct ScreenSaverCalls {
    decltype(&XScreenSaverQueryExtension) queryExtension = nullptr;
    decltype(&XScreenSaverAllocInfo) allocInfo = nullptr;
    decltype(&XScreenSaverQueryInfo) queryInfo = nullptr;
    decltype(&XFree) free = nullptr;

    bool found() const { return queryExtension && allocInfo && queryInfo && free; }
};

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
}

const ScreenSaverCalls& screenSaverCalls()
{
    static const ScreenSaverCalls calls = [] {
        ScreenSaverCalls found;
        // Never unloaded: the QLibrary going leaves the library loaded.
        QLibrary library(QStringLiteral("Xss"), 1);
        if (!library.load())
            return found;
        resolve(library, "XScreenSaverQueryExtension", found.queryExtension);
        resolve(library, "XScreenSaverAllocInfo", found.allocInfo);
        resolve(library, "XScreenSaverQueryInfo", found.queryInfo);
        // From libX11, which libXss brings.
        resolve(library, "XFree", found.free);
        return found;
    }();
    return calls;
}

std::optional<qint64> askX11()
{
    Display* display = x11Display();
    if (!display)
        return std::nullopt;
    const ScreenSaverCalls& x = screenSaverCalls();
    int eventBase = 0;
    int errorBase = 0;
    if (!x.found() || !x.queryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    const std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(x.allocInfo(), x.free);
    if (!info || !x.queryInfo(display, DefaultRootWindow(display), info.get()))
        return std::nullopt;
    return qint64(info->idle);
}

enum class Backend { NotChosen, Mutter, ScreenSaver, Wayland, X11, NoneAnswers };

const struct {
    Backend backend;
    const char* name;
} candidates[] = {{Backend::Mutter, dbusMethods[0].service},
                  {Backend::ScreenSaver, dbusMethods[1].service},
                  // Before X11: under Xwayland the X server sees only the input that X11 windows get.
                  {Backend::Wayland, "the Wayland compositor (ext-idle-notify-v1)"},
                  {Backend::X11, "the X11 MIT-SCREEN-SAVER extension"}};

class DesktopIdleSource : public IdleSource {
public:
    void askIdleMs(Answer answer) override
    {
        if (m_backend == Backend::NotChosen)
            choose(0, std::move(answer));
        else
            ask(m_backend, std::move(answer));
    }

private:
    void ask(Backend backend, Answer answer)
    {
        switch (backend) {
        case Backend::Mutter:
            askDBus(dbusMethods[0], m_calls, std::move(answer));
            return;
        case Backend::ScreenSaver:
            askDBus(dbusMethods[1], m_calls, std::move(answer));
            return;
        case Backend::Wayland:
            // Connected once, when first asked; the connection stays for the source's life.
            if (!m_waylandTried) {
                m_waylandTried = true;
                m_wayland = waylandIdleSource();
            }
            if (m_wayland) {
                m_wayland->askIdleMs(std::move(answer));
                return;
            }
            break;
        case Backend::X11:
            answer(askX11());
            return;
        case Backend::NotChosen:
        case Backend::NoneAnswers:
            break;
        }
        answer(std::nullopt);
    }

    // Each candidate in turn, once the one before it has had no answer.
    void choose(std::size_t next, Answer answer)
    {
        if (next == std::size(candidates)) {
            m_backend = Backend::NoneAnswers;
            answer(std::nullopt);
            return;
        }
        ask(candidates[next].backend, [this, next, answer = std::move(answer)](std::optional<qint64> ms) {
            if (!ms) {
                choose(next + 1, answer);
                return;
            }
            m_backend = candidates[next].backend;
            store::trace(QStringLiteral("Idle time from ") + QString::fromLatin1(candidates[next].name));
            answer(ms);
        });
    }

    Backend m_backend = Backend::NotChosen;
    QObject m_calls; ///< parent of the D-Bus calls still out
    bool m_waylandTried = false;
    std::unique_ptr<IdleSource> m_wayland; ///< stays, answering nothing, once it has failed
};
} // namespace

std::unique_ptr<IdleSource> desktopIdleSource()
{
    return std::make_unique<DesktopIdleSource>();
}

} // namespace ui
