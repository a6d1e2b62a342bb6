#include "ui/desktop/notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace ui {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

ActionNotifications::ActionNotifications(QDBusConnection bus) : m_bus(std::move(bus)) {}

ActionNotifications::~ActionNotifications() = default;

// The service's signals go to every program that listens; they are heard from the first notification on.
void ActionNotifications::connectToService()
{
    if (m_connected)
        return;
    m_connected = true;
    m_bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    m_bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
}

void ActionNotifications::show(const QString& text, std::vector<NotificationAction> actions)
{
    if (!m_bus.isConnected())
        return;
    connectToService();
    // Each action's key is its place in the list.
    QStringList keysAndTexts;
    for (std::size_t i = 0; i < actions.size(); ++i)
        keysAndTexts << QString::number(i) << actions[i].text;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    call << QStringLiteral("Verdalo") << m_shownId << QStringLiteral("org.verdalo.Verdalo") << QStringLiteral("Verdalo")
         << text << keysAndTexts << QVariantMap() << int(-1);
    call.setAutoStartService(true);
    const quint64 asked = ++m_asked;
    m_actions = std::move(actions);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            // No service: nothing waits, and nothing can be chosen.
            if (asked == m_asked) {
                m_shownId = 0;
                m_actions.clear();
            }
            return;
        }
        if (asked == m_asked) {
            m_shownId = reply.value();
            return;
        }
        // A later one was asked for before this was shown, so this one must not wait beside it.
        if (reply.value() != m_shownId) {
            QDBusMessage close =
                QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
            close << reply.value();
            (void)m_bus.asyncCall(close);
        }
    });
}

void ActionNotifications::actionInvoked(uint id, const QString& key)
{
    if (id == 0 || id != m_shownId)
        return;
    bool ok = false;
    const uint index = key.toUInt(&ok);
    if (!ok || index >= m_actions.size())
        return;
    // Taken first: the action may show another notification.
    const std::function<void()> chosen = std::move(m_actions[index].chosen);
    m_actions.clear();
    m_shownId = 0;
    if (chosen)
        chosen();
}

void ActionNotifications::notificationClosed(uint id, uint)
{
    if (id == 0 || id != m_shownId)
        return;
    m_shownId = 0;
    m_actions.clear();
}

} // namespace ui
