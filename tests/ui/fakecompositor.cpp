/*
 * Runs a libwayland server inside the test's own Qt event loop. A socket notifier on the Wayland
 * loop's descriptor calls dispatch, which lets libwayland accept clients and run their requests
 * through the static callbacks, then flushes the replies. Those callbacks find the compositor
 * again through the listener, the global's data or the resource's user data, and keep the lists of
 * clients and live notifications that the send methods walk. Teardown goes through end, whether
 * the test calls it or the destructor does.
 */
#include "fakecompositor.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <wayland-server.h>

#include <ext-idle-notify-v1-server-protocol.h>

#include <algorithm>
#include <utility>

// A wl_listener with the compositor it reports to; the listener comes first, so libwayland's pointer to
// it is one to the whole. One is told of each client's end, and one of each new client.
struct FakeCompositor::Client {
    wl_listener destroyed; ///< or, for the one of new clients, created
    FakeCompositor* compositor;
    wl_client* client;
};

namespace {
// Nothing asks for input devices; the seat is there to be named in a notification.
void noDevice(wl_client*, wl_resource*, std::uint32_t) {}
void releaseSeat(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}
const struct wl_seat_interface seatRequests = {noDevice, noDevice, noDevice, releaseSeat};

void destroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}
const struct ext_idle_notification_v1_interface notificationRequests = {destroyResource};
} // namespace

FakeCompositor::FakeCompositor() : FakeCompositor(Offers{}) {}

FakeCompositor::FakeCompositor(Offers offers)
{
    static int made = 0;
    // The counter gives each compositor in the process its own socket name: the first is
    // verdalo-fake-1, the second verdalo-fake-2.
    m_socket = QStringLiteral("verdalo-fake-%1").arg(++made);
    m_display = wl_display_create();
    if (!m_display || wl_display_add_socket(m_display, m_socket.toUtf8().constData()) != 0)
        qFatal("The stand-in compositor could not open its socket in XDG_RUNTIME_DIR");

    m_created = std::make_unique<Client>(Client{{}, this, nullptr});
    m_created->destroyed.notify = clientCreated;
    wl_display_add_client_created_listener(m_display, &m_created->destroyed);
    if (offers.seat)
        wl_global_create(m_display, &wl_seat_interface, 1, this, bindSeat);
    if (offers.idleNotifier)
        wl_global_create(m_display, &ext_idle_notifier_v1_interface, 1, this, bindIdleNotifier);

    m_events =
        new QSocketNotifier(wl_event_loop_get_fd(wl_display_get_event_loop(m_display)), QSocketNotifier::Read, this);
    connect(m_events, &QSocketNotifier::activated, this, &FakeCompositor::dispatch);
    qputenv("WAYLAND_DISPLAY", m_socket.toUtf8());
}

void FakeCompositor::clientCreated(wl_listener* listener, void* data)
{
    FakeCompositor* self = reinterpret_cast<Client*>(listener)->compositor;
    auto client = std::make_unique<Client>(Client{{}, self, static_cast<wl_client*>(data)});
    client->destroyed.notify = clientGone;
    wl_client_add_destroy_listener(client->client, &client->destroyed);
    self->m_clients.push_back(std::move(client));
    // Only noted here, because libwayland is still inside its dispatch and the display must not be
    // destroyed under it; dispatch looks at the flag afterwards.
    self->m_clientCame = true;
}

void FakeCompositor::clientGone(wl_listener* listener, void*)
{
    auto* gone = reinterpret_cast<Client*>(listener);
    // Unlinked before the erase below frees the listener, or libwayland's list would keep pointing
    // into freed memory.
    wl_list_remove(&gone->destroyed.link);
    std::erase_if(gone->compositor->m_clients, [gone](const auto& c) { return c.get() == gone; });
}

void FakeCompositor::bindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id)
{
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, int(version), id);
    wl_resource_set_implementation(seat, &seatRequests, nullptr, nullptr);
}

void FakeCompositor::bindIdleNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    static const struct ext_idle_notifier_v1_interface requests = {destroyResource, makeNotification};
    wl_resource* notifier = wl_resource_create(client, &ext_idle_notifier_v1_interface, int(version), id);
    wl_resource_set_implementation(notifier, &requests, data, nullptr);
}

void FakeCompositor::makeNotification(wl_client* client, wl_resource* notifier, std::uint32_t id,
                                      std::uint32_t timeoutMs, wl_resource* /*seat*/)
{
    auto* self = static_cast<FakeCompositor*>(wl_resource_get_user_data(notifier));
    wl_resource* notification =
        wl_resource_create(client, &ext_idle_notification_v1_interface, wl_resource_get_version(notifier), id);
    wl_resource_set_implementation(notification, &notificationRequests, self, notificationGone);
    // This entry goes when the resource does, while the timeout noted below stays. After one
    // notification is made and destroyed, nothing is left to send to, yet notificationTimeouts
    // still has one element.
    self->m_notifications.push_back({notification, timeoutMs});
    self->m_timeouts.push_back(timeoutMs);
}

// Runs however the resource ends, by the client's destroy request or with its whole client, so the
// send methods never meet a dead resource.
void FakeCompositor::notificationGone(wl_resource* notification)
{
    auto* self = static_cast<FakeCompositor*>(wl_resource_get_user_data(notification));
    std::erase_if(self->m_notifications, [notification](const Notification& n) { return n.resource == notification; });
}

FakeCompositor::~FakeCompositor()
{
    end();
}

QList<std::uint32_t> FakeCompositor::notificationTimeouts() const
{
    return QList<std::uint32_t>(m_timeouts.begin(), m_timeouts.end());
}

void FakeCompositor::sendIdled()
{
    for (const Notification& n : m_notifications)
        ext_idle_notification_v1_send_idled(n.resource);
    // Events wait in each client's buffer until flushed, and outside dispatch nothing else here
    // would send them.
    flush();
}

void FakeCompositor::sendResumed()
{
    for (const Notification& n : m_notifications)
        ext_idle_notification_v1_send_resumed(n.resource);
    flush();
}

void FakeCompositor::setAnswering(bool answering)
{
    if (m_events)
        m_events->setEnabled(answering);
}

void FakeCompositor::dropClients()
{
    // Destroying a client calls clientGone, which takes its entry off the list; that is what ends
    // the loop.
    while (!m_clients.empty())
        wl_client_destroy(m_clients.back()->client);
}

void FakeCompositor::end()
{
    // A second call does nothing, so the destructor may follow an explicit end.
    if (!m_display)
        return;
    // This may run from the notifier's own signal.
    m_events->setEnabled(false);
    // Deleted later, since deleting a sender during its own signal is unsafe; the null pointer
    // makes a later setAnswering do nothing.
    std::exchange(m_events, nullptr)->deleteLater();
    // Clients go first, as wl_display_destroy does not destroy them; their callbacks still change
    // this object's lists.
    wl_display_destroy_clients(m_display);
    wl_display_destroy(m_display);
    m_display = nullptr;
    qunsetenv("WAYLAND_DISPLAY");
}

void FakeCompositor::dispatch()
{
    // A timeout of 0 handles what is ready and returns, so the test's event loop is not blocked.
    wl_event_loop_dispatch(wl_display_get_event_loop(m_display), 0);
    // Returns without flushing, because end has left no display to flush.
    if (m_endOnClient && m_clientCame)
        return end();
    flush();
}

void FakeCompositor::flush()
{
    wl_display_flush_clients(m_display);
}
