#pragma once

#include "ui/desktop/dialogs.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <vector>

namespace ui {

/// Desktop notifications with buttons, through the freedesktop notification service
/// (org.freedesktop.Notifications) on one bus. Each replaces the one shown before, so at most one waits; a
/// button's action runs when the service says that button of that notification was chosen (its
/// ActionInvoked signal), never after the notification has closed. Where the bus has no notification
/// service nothing is shown and nothing runs.
class ActionNotifications : public QObject {
    Q_OBJECT
public:
    explicit ActionNotifications(QDBusConnection bus);
    ~ActionNotifications() override;

    /// Shows text with the actions' buttons, in their order; the answer is not awaited.
    void show(const QString& text, std::vector<NotificationAction> actions);
    /// The service's id of the notification that waits; 0 when none does.
    uint shownId() const { return m_shownId; }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& key);
    void notificationClosed(uint id, uint reason);

private:
    void connectToService();

    QDBusConnection m_bus;
    bool m_connected = false;
    /// Counts the notifications asked for, so a late answer to one already replaced is told apart.
    quint64 m_asked = 0;
    uint m_shownId = 0;
    std::vector<NotificationAction> m_actions; ///< the waiting notification's, or the one asked for last
};

} // namespace ui
