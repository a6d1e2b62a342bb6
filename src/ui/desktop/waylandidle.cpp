#include "ui/desktop/waylandidle.h"

#include "store/trace.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <wayland-client.h>

#include <ext-idle-notify-v1-client-protocol.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace ui {

namespace {
// The notification's timeout: the idle time is known to the millisecond once it has passed, and reads 0
// before. Short, so that little idleness goes unseen; a pause of this much in typing costs two events.
constexpr std::uint32_t idleTimeoutMs = 1000;
// A compositor that takes longer than this to list what it offers has no answer, as for D-Bus.
constexpr int meetingTimeoutMs = 500;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void trace(const QString& why)
{
    store::trace(QStringLiteral("No idle time from Wayland: ") + why);
}

class WaylandIdleSource : public QObject, public IdleSource {
public:
    explicit WaylandIdleSource(wl_display* display) : m_display(display)
    {
        m_clock.start();
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &registryListener, this);
        // Its "done" comes after every global the compositor offers has been listed.
        m_meeting = wl_display_sync(m_display);
        wl_callback_add_listener(m_meeting, &meetingListener, this);

        const int fd = wl_display_get_fd(m_display);
        m_read = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_read, &QSocketNotifier::activated, this, &WaylandIdleSource::readEvents);
        m_write = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        m_write->setEnabled(false);
        connect(m_write, &QSocketNotifier::activated, this, &WaylandIdleSource::flushLater);

        m_meetingTimer.setSingleShot(true);
        connect(&m_meetingTimer, &QTimer::timeout, this, [this] {
            trace(QStringLiteral("the compositor did not answer within %1 ms").arg(meetingTimeoutMs));
            close();
        });
        m_meetingTimer.start(meetingTimeoutMs);
        if (!flush())
            lost();
    }

    ~WaylandIdleSource() override
    {
        m_pending = nullptr;
        close();
    }

    WaylandIdleSource(const WaylandIdleSource&) = delete;
    WaylandIdleSource& operator=(const WaylandIdleSource&) = delete;

    void askIdleMs(Answer answer) override
    {
        if (m_state == State::Meeting) {
            m_pending = std::move(answer);
            return;
        }
        // Whatever has arrived counts, so an input just now is not missed for an event not yet read.
        readEvents();
        answer(idleMs());
    }

private:
    enum class State { Meeting, Ready, Gone };

    std::optional<qint64> idleMs() const
    {
        if (m_state != State::Ready)
            return std::nullopt;
        if (!m_idledAt)
            return 0;
        return m_clock.elapsed() - *m_idledAt + qint64(idleTimeoutMs);
    }

    // Reads what the socket holds and dispatches it; never waits for more.
    void readEvents()
    {
        if (!m_display)
            return;
        while (wl_display_prepare_read(m_display) != 0) {
            if (wl_display_dispatch_pending(m_display) < 0)
                return lost();
        }
        if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0 || !flush())
            return lost();
        if (m_state == State::Meeting && !m_meeting)
            met();
    }

    // Sends what the requests wrote; what the socket does not take now goes once it can.
    bool flush()
    {
        if (wl_display_flush(m_display) >= 0) {
            m_write->setEnabled(false);
            return true;
        }
        if (errno == EAGAIN) {
            m_write->setEnabled(true);
            return true;
        }
        return false;
    }

    void flushLater()
    {
        if (m_display && !flush())
            lost();
    }

    // The compositor has listed its globals.
    void met()
    {
        m_meetingTimer.stop();
        if (!m_notifier) {
            trace(QStringLiteral("the compositor offers no ext_idle_notifier_v1"));
            return close();
        }
        if (!m_seat) {
            trace(QStringLiteral("the compositor offers no wl_seat"));
            return close();
        }
        m_notification = ext_idle_notifier_v1_get_idle_notification(m_notifier, idleTimeoutMs, m_seat);
        ext_idle_notification_v1_add_listener(m_notification, &notificationListener, this);
        if (!flush())
            return lost();
        m_state = State::Ready;
        answerPending();
    }

    void lost()
    {
        // A failed flush leaves its cause in errno alone.
        const int error = wl_display_get_error(m_display) != 0 ? wl_display_get_error(m_display) : errno;
        const QString cause = error != 0 ? errorText(error) : QStringLiteral("no cause given");
        if (m_state == State::Ready)
            store::trace(
                QStringLiteral("No idle time from Wayland any more: the compositor went away (%1)").arg(cause));
        else
            trace(QStringLiteral("the connection failed (%1)").arg(cause));
        close();
    }

    // Ends the connection for good: from now on every ask is answered with nothing.
    void close()
    {
        m_state = State::Gone;
        m_meetingTimer.stop();
        if (m_display) {
            // The descriptor closes below: the notifiers must not watch it any more. They may be the very
            // ones whose signal runs now, so they go once it has returned.
            for (QSocketNotifier* notifier : {std::exchange(m_read, nullptr), std::exchange(m_write, nullptr)}) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
            if (m_notification)
                ext_idle_notification_v1_destroy(std::exchange(m_notification, nullptr));
            if (m_notifier)
                ext_idle_notifier_v1_destroy(std::exchange(m_notifier, nullptr));
            if (m_seat)
                wl_seat_destroy(std::exchange(m_seat, nullptr));
            if (m_meeting)
                wl_callback_destroy(std::exchange(m_meeting, nullptr));
            wl_registry_destroy(std::exchange(m_registry, nullptr));
            wl_display_disconnect(std::exchange(m_display, nullptr));
        }
        answerPending();
    }

    // The first ask's answer comes through the event loop, and only while the source lives.
    void answerPending()
    {
        if (!m_pending)
            return;
        QTimer::singleShot(0, this, [this, answer = std::exchange(m_pending, nullptr)] { answer(idleMs()); });
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t /*version*/)
    {
        auto* self = static_cast<WaylandIdleSource*>(data);
        // Version 1 of each is all that is used; the first seat is the user's.
        if (!self->m_seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
            self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(self->m_seat, &seatListener, self);
        } else if (!self->m_notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
            self->m_notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        }
    }
    static void globalRemoved(void*, wl_registry*, std::uint32_t) {}
    static void meetingDone(void* data, wl_callback* callback, std::uint32_t)
    {
        auto* self = static_cast<WaylandIdleSource*>(data);
        wl_callback_destroy(callback);
        self->m_meeting = nullptr;
    }
    static void capabilities(void*, wl_seat*, std::uint32_t) {}
    static void seatName(void*, wl_seat*, const char*) {}
    static void idled(void* data, ext_idle_notification_v1*)
    {
        auto* self = static_cast<WaylandIdleSource*>(data);
        self->m_idledAt = self->m_clock.elapsed();
    }
    static void resumed(void* data, ext_idle_notification_v1*)
    {
        static_cast<WaylandIdleSource*>(data)->m_idledAt.reset();
    }

    static constexpr wl_registry_listener registryListener{&global, &globalRemoved};
    static constexpr wl_callback_listener meetingListener{&meetingDone};
    static constexpr wl_seat_listener seatListener{&capabilities, &seatName};
    static constexpr ext_idle_notification_v1_listener notificationListener{&idled, &resumed};

    State m_state = State::Meeting;
    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_callback* m_meeting = nullptr; ///< until the compositor has listed its globals
    wl_seat* m_seat = nullptr;
    ext_idle_notifier_v1* m_notifier = nullptr;
    ext_idle_notification_v1* m_notification = nullptr;
    QSocketNotifier* m_read = nullptr;
    QSocketNotifier* m_write = nullptr; ///< on only while requests wait for room in the socket
    QTimer m_meetingTimer;
    QElapsedTimer m_clock;
    std::optional<qint64> m_idledAt; ///< on m_clock, while the notification is idle
    Answer m_pending;                ///< the first ask, until the compositor has listed its globals
};
} // namespace

std::unique_ptr<IdleSource> waylandIdleSource()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return nullptr;
    // A connection the compositor handed to the program is Qt's; libwayland would take it for any display.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        trace(QStringLiteral("WAYLAND_SOCKET is set"));
        return nullptr;
    }
    errno = 0;
    wl_display* display = wl_display_connect(name.constData());
    if (!display) {
        const int error = errno;
        trace(QStringLiteral("cannot connect to %1 (%2)")
                  .arg(QString::fromLocal8Bit(name), error != 0 ? errorText(error) : QStringLiteral("no socket")));
        return nullptr;
    }
    return std::make_unique<WaylandIdleSource>(display);
}

} // namespace ui
