#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_listener;
struct wl_resource;
class QSocketNotifier;

/// A stand-in Wayland compositor on a socket of its own in $XDG_RUNTIME_DIR, served from the test's event
/// loop: it offers a wl_seat and ext_idle_notifier_v1 (or not), and its idle notifications say idled and
/// resumed when the test says so. WAYLAND_DISPLAY names it while it lives.
class FakeCompositor : public QObject {
public:
    struct Offers {
        bool seat = true;
        bool idleNotifier = true;
    };
    FakeCompositor();
    explicit FakeCompositor(Offers offers);
    ~FakeCompositor() override;
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    /// The timeout of each idle notification its clients have made, in milliseconds.
    QList<std::uint32_t> notificationTimeouts() const;
    /// How many clients are connected.
    int clients() const { return int(m_clients.size()); }

    /// Every notification says idled, or resumed.
    void sendIdled();
    void sendResumed();
    /// While not answering, nothing its clients send is read.
    void setAnswering(bool answering);
    /// Closes every client's connection, and stays.
    void dropClients();
    /// Goes away as a compositor that ends does; the socket is gone too.
    void end();
    /// Ends as soon as a client has connected, before anything it sent is read.
    void endOnFirstClient() { m_endOnClient = true; }

private:
    struct Client;
    struct Notification {
        wl_resource* resource;
        std::uint32_t timeoutMs;
    };
    static void clientCreated(wl_listener* listener, void* client);
    static void clientGone(wl_listener* listener, void* client);
    static void bindSeat(wl_client* client, void* compositor, std::uint32_t version, std::uint32_t id);
    static void bindIdleNotifier(wl_client* client, void* compositor, std::uint32_t version, std::uint32_t id);
    static void makeNotification(wl_client* client, wl_resource* notifier, std::uint32_t id, std::uint32_t timeoutMs,
                                 wl_resource* seat);
    static void notificationGone(wl_resource* notification);
    void dispatch();
    void flush();

    wl_display* m_display = nullptr;
    QSocketNotifier* m_events = nullptr;
    std::unique_ptr<Client> m_created; ///< told of each new client
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<Notification> m_notifications;
    std::vector<std::uint32_t> m_timeouts; ///< of every notification made, gone ones too
    QString m_socket;
    bool m_endOnClient = false;
    bool m_clientCame = false;
};
