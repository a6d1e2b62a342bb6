#include "ui/desktop/idlesource.h"

#include "tracecapture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace {
constexpr int absent = -1;

// One idle monitor of a stand-in desktop on the test's own session bus: answers its one method with
// idleMs, delayMs after the ask.
class StandInMonitor : public QDBusVirtualObject {
public:
    StandInMonitor(QString interface, QString method, qulonglong idleMs, int delayMs)
        : m_interface(std::move(interface)), m_method(std::move(method)), m_idleMs(idleMs), m_delayMs(delayMs)
    {
    }
    int asks = 0;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != m_interface || message.member() != m_method)
            return false;
        ++asks;
        const QDBusMessage reply = message.createReply(QVariant::fromValue(m_idleMs));
        QTimer::singleShot(m_delayMs, this, [reply, connection] { QDBusConnection(connection).send(reply); });
        return true;
    }

private:
    QString m_interface;
    QString m_method;
    qulonglong m_idleMs;
    int m_delayMs;
};

// The desktop's services, each present (answering after a delay in ms) or absent, on a connection of
// their own; gone again at the end.
struct StandInDesktop {
    StandInDesktop(int mutterDelayMs, int screenSaverDelayMs)
    {
        if (mutterDelayMs != absent)
            mutter = offer("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                           "org.gnome.Mutter.IdleMonitor", "GetIdletime", 1111, mutterDelayMs);
        if (screenSaverDelayMs != absent)
            screenSaver = offer("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                "org.freedesktop.ScreenSaver", "GetSessionIdleTime", 2222, screenSaverDelayMs);
    }
    ~StandInDesktop()
    {
        for (const QString& service : std::as_const(services))
            bus.unregisterService(service);
        QDBusConnection::disconnectFromBus(bus.name());
    }
    StandInDesktop(const StandInDesktop&) = delete;
    StandInDesktop& operator=(const StandInDesktop&) = delete;

    int asks(const std::unique_ptr<StandInMonitor>& monitor) const { return monitor ? monitor->asks : 0; }

    std::unique_ptr<StandInMonitor> offer(const char* service, const char* path, const char* interface,
                                          const char* method, qulonglong idleMs, int delayMs)
    {
        auto monitor = std::make_unique<StandInMonitor>(QString::fromLatin1(interface), QString::fromLatin1(method),
                                                        idleMs, delayMs);
        if (!bus.registerVirtualObject(QString::fromLatin1(path), monitor.get()) ||
            !bus.registerService(QString::fromLatin1(service)))
            qWarning("The stand-in desktop could not offer %s", service);
        services << QString::fromLatin1(service);
        return monitor;
    }

    static inline int made = 0;
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop %1").arg(++made));
    QStringList services;
    std::unique_ptr<StandInMonitor> mutter;
    std::unique_ptr<StandInMonitor> screenSaver;
};

// What one ask brought, and whether it came only through the event loop.
struct Asked {
    bool asking = false; ///< the ask has not returned yet
    bool answered = false;
    bool answeredWithinTheAsk = false;
    std::optional<qint64> idleMs;
};

// The answer may come long after the ask returned: it reaches only what outlives the ask.
void ask(ui::IdleSource& source, Asked& asked)
{
    asked = {};
    asked.asking = true;
    source.askIdleMs([&asked](std::optional<qint64> ms) {
        asked.answered = true;
        asked.answeredWithinTheAsk = asked.asking;
        asked.idleMs = ms;
    });
    asked.asking = false;
}
} // namespace

class TestIdleSource : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void firstThatAnswersIsAskedFromThenOn_data();
    void firstThatAnswersIsAskedFromThenOn();
    void theWindowGoesOnWhileItAsks();
    void noAnswerOnceTheSourceIsGone();

private:
    QTemporaryDir m_busDir;
    QProcess m_bus;
};

// A session bus of the test's own, so no desktop of the machine answers; the window is offscreen, so
// X11 has no idle time either.
void TestIdleSource::initTestCase()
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

void TestIdleSource::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished();
}

void TestIdleSource::firstThatAnswersIsAskedFromThenOn_data()
{
    QTest::addColumn<int>("mutterDelayMs");
    QTest::addColumn<int>("screenSaverDelayMs");
    QTest::addColumn<qint64>("idleMs"); // -1: nothing
    QTest::addColumn<QString>("traced");
    const QString mutter = QStringLiteral("Idle time from org.gnome.Mutter.IdleMonitor");
    const QString screenSaver = QStringLiteral("Idle time from org.freedesktop.ScreenSaver");
    QTest::newRow("Mutter") << 0 << absent << qint64(1111) << mutter;
    QTest::newRow("Mutter before the screen saver") << 0 << 0 << qint64(1111) << mutter;
    QTest::newRow("the screen saver without Mutter") << absent << 0 << qint64(2222) << screenSaver;
    QTest::newRow("Mutter too slow") << 800 << 0 << qint64(2222) << screenSaver;
    QTest::newRow("none") << absent << absent << qint64(-1) << QString();
}

void TestIdleSource::firstThatAnswersIsAskedFromThenOn()
{
    QFETCH(int, mutterDelayMs);
    QFETCH(int, screenSaverDelayMs);
    QFETCH(qint64, idleMs);
    QFETCH(QString, traced);
    const StandInDesktop desktop(mutterDelayMs, screenSaverDelayMs);
    TraceCapture trace;
    const std::unique_ptr<ui::IdleSource> source = ui::desktopIdleSource();
    Asked asked;
    ask(*source, asked);
    QTRY_VERIFY(asked.answered);
    QVERIFY(!asked.answeredWithinTheAsk);
    QCOMPARE(asked.idleMs, idleMs < 0 ? std::nullopt : std::optional<qint64>(idleMs));
    QCOMPARE(trace.lines.filter(QStringLiteral("Idle time")), traced.isEmpty() ? QStringList() : QStringList{traced});

    // The next ask goes to the one chosen alone, and is not traced again.
    const int mutterAsks = desktop.asks(desktop.mutter);
    const int screenSaverAsks = desktop.asks(desktop.screenSaver);
    ask(*source, asked);
    QTRY_VERIFY(asked.answered);
    QCOMPARE(asked.idleMs, idleMs < 0 ? std::nullopt : std::optional<qint64>(idleMs));
    QCOMPARE(desktop.asks(desktop.mutter) - mutterAsks, idleMs == 1111 ? 1 : 0);
    QCOMPARE(desktop.asks(desktop.screenSaver) - screenSaverAsks, idleMs == 2222 ? 1 : 0);
    QCOMPARE(trace.lines.filter(QStringLiteral("Idle time")).size(), traced.isEmpty() ? 0 : 1);
}

// The desktop takes its time to answer; meanwhile the window's own timers keep running.
void TestIdleSource::theWindowGoesOnWhileItAsks()
{
    const StandInDesktop desktop(300, absent);
    const std::unique_ptr<ui::IdleSource> source = ui::desktopIdleSource();
    bool ticked = false;
    bool tickedBeforeTheAnswer = false;
    Asked asked;
    QTimer::singleShot(20, [&] {
        ticked = true;
        tickedBeforeTheAnswer = !asked.answered;
    });
    ask(*source, asked);
    QTRY_VERIFY(asked.answered);
    QVERIFY(ticked && tickedBeforeTheAnswer);
    QCOMPARE(asked.idleMs, std::optional<qint64>(1111));
}

// The watch that asked is gone (the program ends): the answer that comes after reaches nobody.
void TestIdleSource::noAnswerOnceTheSourceIsGone()
{
    const StandInDesktop desktop(100, absent);
    std::unique_ptr<ui::IdleSource> source = ui::desktopIdleSource();
    Asked asked;
    ask(*source, asked);
    source.reset();
    QTest::qWait(300);
    QCOMPARE(desktop.asks(desktop.mutter), 1);
    QVERIFY(!asked.answered);
}

QTEST_MAIN(TestIdleSource)
#include "tst_idlesource.moc"
