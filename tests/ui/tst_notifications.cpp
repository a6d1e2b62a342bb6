#include "ui/desktop/notifications.h"

#include "ui/desktop/dialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// One Notify as the service received it.
struct Received {
    QString appName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    int timeout = 0;
};

// The desktop's notification service, standing in on the test's own session bus: it answers Notify with
// an id (the one to replace, else a new one) after delayMs, records every call, and says a button was
// chosen or a notification closed when the test asks.
class StandInService : public QDBusVirtualObject {
public:
    StandInService()
    {
        if (!m_bus.registerVirtualObject(path, this) || !m_bus.registerService(service))
            qWarning("The stand-in notification service could not start");
    }
    ~StandInService() override
    {
        m_bus.unregisterService(service);
        m_bus.unregisterObject(path);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != service)
            return false;
        const QList<QVariant> args = message.arguments();
        if (message.member() == QLatin1String("CloseNotification") && args.size() == 1) {
            closed << args.at(0).toUInt();
            QDBusConnection(connection).send(message.createReply());
            return true;
        }
        if (message.member() != QLatin1String("Notify") || args.size() != 8)
            return false;
        Received got{args.at(0).toString(), args.at(1).toUInt(),       args.at(2).toString(), args.at(3).toString(),
                     args.at(4).toString(), args.at(5).toStringList(), args.at(7).toInt()};
        const uint id = got.replacesId != 0 ? got.replacesId : ++m_lastId;
        received.push_back(got);
        const QDBusMessage reply = message.createReply(QVariant::fromValue(id));
        QTimer::singleShot(delayMs, this, [reply, connection] { QDBusConnection(connection).send(reply); });
        return true;
    }

    void choose(uint id, const QString& key)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("ActionInvoked"));
        signal << id << key;
        m_bus.send(signal);
    }
    void close(uint id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, service, QStringLiteral("NotificationClosed"));
        signal << id << uint(2);
        m_bus.send(signal);
    }
    // A round trip through the bus: whatever the service sent before has reached the program.
    static void settle()
    {
        (void)QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        QCoreApplication::processEvents();
    }

    std::vector<Received> received;
    QList<uint> closed;
    int delayMs = 0;

private:
    static inline int made = 0;
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("notifications %1").arg(++made));
    uint m_lastId = 40;
};

// What the buttons of each notification did.
struct Chosen {
    QStringList said;
    std::vector<ui::NotificationAction> buttons(const QString& name)
    {
        return {{QStringLiteral("Start Timer 1"), [this, name] { said << name + QStringLiteral(": start"); }},
                {QStringLiteral("Dismiss"), {}}};
    }
};
} // namespace

class TestNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void buttonsAreShownAndChosen();
    void eachReplacesTheOneBefore();
    void onlyItsOwnWaitingNotificationCounts();
    void oneAnsweredLateIsClosed();
    void nothingWithoutAService();

private:
    QTemporaryDir m_busDir;
    QProcess m_bus;
};

// A session bus of the test's own, so no desktop of the machine answers.
void TestNotifications::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QVERIFY(m_busDir.isValid());
    QFile config(m_busDir.filePath(QStringLiteral("session.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:dir=" +
                 m_busDir.path().toUtf8() +
                 "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                 "</policy></busconfig>\n");
    config.close();
    m_bus.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address")});
    QVERIFY(m_bus.waitForReadyRead(10'000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestNotifications::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished();
}

// Through the program's own dialogs: the notification as the service gets it, and a chosen button runs
// its action once.
void TestNotifications::buttonsAreShownAndChosen()
{
    StandInService desktop;
    ui::StandardDialogs dialogs;
    Chosen chosen;
    dialogs.notifyWithActions(QStringLiteral("No timer is running"), chosen.buttons(QStringLiteral("first")));
    QTRY_COMPARE(desktop.received.size(), std::size_t(1));
    const Received& got = desktop.received.front();
    QCOMPARE(got.appName, QStringLiteral("Verdalo"));
    QCOMPARE(got.replacesId, 0u);
    QCOMPARE(got.icon, QStringLiteral("org.verdalo.Verdalo"));
    QCOMPARE(got.summary, QStringLiteral("Verdalo"));
    QCOMPARE(got.body, QStringLiteral("No timer is running"));
    QCOMPARE(got.actions, (QStringList{"0", "Start Timer 1", "1", "Dismiss"}));
    QCOMPARE(got.timeout, -1);
    StandInService::settle();

    desktop.choose(41, QStringLiteral("0"));
    QTRY_COMPARE(chosen.said, QStringList{"first: start"});
    // The notification is gone once a button was chosen: a second signal for it does nothing.
    desktop.choose(41, QStringLiteral("0"));
    StandInService::settle();
    QCOMPARE(chosen.said, QStringList{"first: start"});
}

// The next notification replaces the waiting one: the service is told its id, and only the new one's
// buttons act.
void TestNotifications::eachReplacesTheOneBefore()
{
    StandInService desktop;
    ui::ActionNotifications notifications(QDBusConnection::sessionBus());
    Chosen chosen;
    notifications.show(QStringLiteral("one"), chosen.buttons(QStringLiteral("one")));
    QTRY_VERIFY(notifications.shownId() != 0);
    const uint first = notifications.shownId();
    notifications.show(QStringLiteral("two"), chosen.buttons(QStringLiteral("two")));
    QTRY_COMPARE(desktop.received.size(), std::size_t(2));
    QCOMPARE(desktop.received.at(1).replacesId, first);
    StandInService::settle();
    QCOMPARE(notifications.shownId(), first);
    desktop.choose(first, QStringLiteral("0"));
    QTRY_COMPARE(chosen.said, QStringList{"two: start"});
    QCOMPARE(notifications.shownId(), 0u);

    // Dismiss runs nothing and ends the notification too.
    notifications.show(QStringLiteral("three"), chosen.buttons(QStringLiteral("three")));
    QTRY_VERIFY(notifications.shownId() != 0);
    desktop.choose(notifications.shownId(), QStringLiteral("1"));
    QTRY_COMPARE(notifications.shownId(), 0u);
    QCOMPARE(chosen.said, QStringList{"two: start"});
}

// Another program's notification, a button that is not there, and a notification the desktop has
// closed: nothing runs.
void TestNotifications::onlyItsOwnWaitingNotificationCounts()
{
    StandInService desktop;
    ui::ActionNotifications notifications(QDBusConnection::sessionBus());
    Chosen chosen;
    notifications.show(QStringLiteral("one"), chosen.buttons(QStringLiteral("one")));
    QTRY_VERIFY(notifications.shownId() != 0);
    const uint id = notifications.shownId();
    desktop.choose(id + 1, QStringLiteral("0"));
    desktop.choose(id, QStringLiteral("2"));
    desktop.choose(id, QStringLiteral("default"));
    StandInService::settle();
    QCOMPARE(chosen.said, QStringList());
    QCOMPARE(notifications.shownId(), id);
    desktop.close(id);
    QTRY_COMPARE(notifications.shownId(), 0u);
    desktop.choose(id, QStringLiteral("0"));
    StandInService::settle();
    QCOMPARE(chosen.said, QStringList());
}

// A second notification asked for before the first was answered: the first, answered late, is closed, so
// only one waits, and only the second's buttons act.
void TestNotifications::oneAnsweredLateIsClosed()
{
    StandInService desktop;
    desktop.delayMs = 200;
    ui::ActionNotifications notifications(QDBusConnection::sessionBus());
    Chosen chosen;
    notifications.show(QStringLiteral("one"), chosen.buttons(QStringLiteral("one")));
    notifications.show(QStringLiteral("two"), chosen.buttons(QStringLiteral("two")));
    QTRY_VERIFY(notifications.shownId() != 0);
    const uint second = notifications.shownId();
    QTRY_COMPARE(desktop.closed.size(), 1);
    QVERIFY(desktop.closed.at(0) != second);
    desktop.choose(desktop.closed.at(0), QStringLiteral("0"));
    desktop.choose(second, QStringLiteral("0"));
    QTRY_COMPARE(chosen.said, QStringList{"two: start"});
}

// No notification service on the bus: nothing waits, and nothing is started for it.
void TestNotifications::nothingWithoutAService()
{
    ui::ActionNotifications notifications(QDBusConnection::sessionBus());
    Chosen chosen;
    notifications.show(QStringLiteral("one"), chosen.buttons(QStringLiteral("one")));
    QTest::qWait(300);
    QCOMPARE(notifications.shownId(), 0u);
    QCOMPARE(chosen.said, QStringList());
    ui::StandardDialogs dialogs;
    dialogs.notifyWithActions(QStringLiteral("one"), chosen.buttons(QStringLiteral("one")));
    QTest::qWait(300);
    QCOMPARE(chosen.said, QStringList());
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
