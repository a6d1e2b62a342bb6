#include "ui/desktop/idlesource.h"

#include "fakecompositor.h"
#include "store/userconfig.h"
#include "tracecapture.h"
#include "ui/setup/preferencesdialog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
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

const QString fromWayland = QStringLiteral("Idle time from the Wayland compositor (ext-idle-notify-v1)");

// Counts the wake-ups of socket notifiers other than the test's own (its bus's, its compositor's): a
// notifier left on a closed connection would wake the program over and over.
class SocketWakeups : public QObject {
public:
    SocketWakeups() { qApp->installEventFilter(this); }
    ~SocketWakeups() override { qApp->removeEventFilter(this); }
    SocketWakeups(const SocketWakeups&) = delete;
    SocketWakeups& operator=(const SocketWakeups&) = delete;
    int count = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::SockAct && qobject_cast<QSocketNotifier*>(receiver) &&
            !qobject_cast<QProcess*>(receiver->parent()) && !dynamic_cast<FakeCompositor*>(receiver->parent()))
            ++count;
        return false;
    }
};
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
    void waylandIdleTimeFollowsTheCompositor();
    void aCompositorThatGoesAwayAnswersNothing_data();
    void aCompositorThatGoesAwayAnswersNothing();
    void waylandIsLeftOutWithoutTheIdleProtocol_data();
    void waylandIsLeftOutWithoutTheIdleProtocol();
    void thePreferencesSayWhenNothingAnswers_data();
    void thePreferencesSayWhenNothingAnswers();

private:
    QTemporaryDir m_busDir;
    QTemporaryDir m_runtimeDir; ///< XDG_RUNTIME_DIR, where the stand-in compositors put their sockets
    QProcess m_bus;
};

// A session bus of the test's own, so no desktop of the machine answers; the window is offscreen, so
// X11 has no idle time either; and no Wayland compositor but the test's own.
void TestIdleSource::initTestCase()
{
    QVERIFY(m_runtimeDir.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDir.path()));
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("WAYLAND_SOCKET");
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
    QTest::addColumn<bool>("wayland");  // a compositor with ext-idle-notify-v1
    QTest::addColumn<qint64>("idleMs"); // -1: nothing; 0: from Wayland, with no idled yet
    QTest::addColumn<QString>("traced");
    const QString mutter = QStringLiteral("Idle time from org.gnome.Mutter.IdleMonitor");
    const QString screenSaver = QStringLiteral("Idle time from org.freedesktop.ScreenSaver");
    QTest::newRow("Mutter") << 0 << absent << false << qint64(1111) << mutter;
    QTest::newRow("Mutter before the screen saver") << 0 << 0 << false << qint64(1111) << mutter;
    QTest::newRow("the screen saver without Mutter") << absent << 0 << false << qint64(2222) << screenSaver;
    QTest::newRow("Mutter too slow") << 800 << 0 << false << qint64(2222) << screenSaver;
    QTest::newRow("none") << absent << absent << false << qint64(-1) << QString();
    QTest::newRow("Wayland") << absent << absent << true << qint64(0) << fromWayland;
    QTest::newRow("Mutter before Wayland") << 0 << absent << true << qint64(1111) << mutter;
    QTest::newRow("the screen saver before Wayland") << absent << 0 << true << qint64(2222) << screenSaver;
    QTest::newRow("Wayland after a slow Mutter") << 800 << absent << true << qint64(0) << fromWayland;
}

void TestIdleSource::firstThatAnswersIsAskedFromThenOn()
{
    QFETCH(int, mutterDelayMs);
    QFETCH(int, screenSaverDelayMs);
    QFETCH(bool, wayland);
    QFETCH(qint64, idleMs);
    QFETCH(QString, traced);
    const StandInDesktop desktop(mutterDelayMs, screenSaverDelayMs);
    const std::unique_ptr<FakeCompositor> compositor = wayland ? std::make_unique<FakeCompositor>() : nullptr;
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
    // The compositor is connected to only when it is the one asked, and once.
    if (compositor)
        QCOMPARE(compositor->notificationTimeouts().size(), idleMs == 0 ? 1 : 0);
    QCOMPARE(trace.lines.filter(QStringLiteral("Wayland:")), QStringList());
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

// Asks and waits for the answer.
std::optional<qint64> answerOf(ui::IdleSource& source)
{
    Asked asked;
    ask(source, asked);
    if (!QTest::qWaitFor([&asked] { return asked.answered; }))
        qWarning("No answer");
    return asked.idleMs;
}

// The idle time on Wayland is 0 until the compositor says idled, then the notification's timeout and
// the time since, growing; 0 again once it says resumed. Asks after the first are answered at once.
void TestIdleSource::waylandIdleTimeFollowsTheCompositor()
{
    FakeCompositor compositor;
    const std::unique_ptr<ui::IdleSource> source = ui::desktopIdleSource();
    Asked asked;
    ask(*source, asked);
    QTRY_VERIFY(asked.answered);
    QVERIFY(!asked.answeredWithinTheAsk);
    QCOMPARE(asked.idleMs, std::optional<qint64>(0));
    QCOMPARE(compositor.notificationTimeouts().size(), 1);
    // Idleness shorter than the timeout reads 0: it must be well under the shortest limit, a minute.
    const qint64 timeoutMs = compositor.notificationTimeouts().constFirst();
    QVERIFY2(timeoutMs > 0 && timeoutMs <= 5'000, qPrintable(QString::number(timeoutMs)));

    for (int round = 0; round < 2; ++round) {
        compositor.sendIdled();
        ask(*source, asked);
        QVERIFY(asked.answeredWithinTheAsk);
        QVERIFY(asked.idleMs);
        const qint64 idled = *asked.idleMs;
        QVERIFY2(idled >= timeoutMs && idled < timeoutMs + 60'000, qPrintable(QString::number(idled)));
        QTRY_VERIFY(answerOf(*source).value_or(0) > idled);

        compositor.sendResumed();
        ask(*source, asked);
        QVERIFY(asked.answeredWithinTheAsk);
        QCOMPARE(asked.idleMs, std::optional<qint64>(0));
    }
    // One notification for the source's life.
    QCOMPARE(compositor.notificationTimeouts().size(), 1);
}

void TestIdleSource::aCompositorThatGoesAwayAnswersNothing_data()
{
    QTest::addColumn<bool>("ends"); // else it drops the connection
    QTest::addColumn<bool>("idle");
    QTest::newRow("it ends") << true << false;
    QTest::newRow("it ends while idle") << true << true;
    QTest::newRow("it drops the connection") << false << false;
    QTest::newRow("it drops the connection while idle") << false << true;
}

// The compositor goes away: the source notices from the event loop, says so in a trace line, answers
// nothing from then on and no longer wakes on the closed connection.
void TestIdleSource::aCompositorThatGoesAwayAnswersNothing()
{
    QFETCH(bool, ends);
    QFETCH(bool, idle);
    FakeCompositor compositor;
    const std::unique_ptr<ui::IdleSource> source = ui::desktopIdleSource();
    QCOMPARE(answerOf(*source), std::optional<qint64>(0));
    if (idle)
        compositor.sendIdled();
    TraceCapture trace;
    SocketWakeups wakeups;
    if (ends)
        compositor.end();
    else
        compositor.dropClients();
    QTRY_COMPARE(trace.lines.filter(QStringLiteral("Wayland")).size(), 1);
    QVERIFY2(trace.lines.filter(QStringLiteral("Wayland"))
                 .constFirst()
                 .startsWith(QStringLiteral("No idle time from Wayland any more: the compositor went away (")),
             qPrintable(trace.lines.join(QLatin1Char('\n'))));
    const int noticed = wakeups.count;
    QTest::qWait(100);
    QCOMPARE(wakeups.count, noticed);

    Asked asked;
    ask(*source, asked);
    QVERIFY(asked.answeredWithinTheAsk);
    QCOMPARE(asked.idleMs, std::nullopt);
    QCOMPARE(trace.lines.filter(QStringLiteral("Wayland")).size(), 1);
}

void TestIdleSource::waylandIsLeftOutWithoutTheIdleProtocol_data()
{
    QTest::addColumn<bool>("seat");
    QTest::addColumn<bool>("idleNotifier");
    QTest::addColumn<QString>("how");    // "answers", "silent" (reads nothing), "ends" (before it answers), "none"
    QTest::addColumn<QString>("traced"); // how the line begins
    QTest::newRow("no idle notifier") << true << false << QStringLiteral("answers")
                                      << QStringLiteral("No idle time from Wayland: the compositor offers no "
                                                        "ext_idle_notifier_v1");
    QTest::newRow("no seat") << false << true << QStringLiteral("answers")
                             << QStringLiteral("No idle time from Wayland: the compositor offers no wl_seat");
    QTest::newRow("no compositor at WAYLAND_DISPLAY")
        << true << true << QStringLiteral("none")
        << QStringLiteral("No idle time from Wayland: cannot connect to verdalo-nowhere (No such file or directory)");
    QTest::newRow("a compositor that does not answer")
        << true << true << QStringLiteral("silent")
        << QStringLiteral("No idle time from Wayland: the compositor did not answer within 500 ms");
    QTest::newRow("a compositor that ends before it answers")
        << true << true << QStringLiteral("ends")
        << QStringLiteral("No idle time from Wayland: the connection failed (");
}

// A compositor without what the source needs, or none, leaves it out: nothing answers, and one trace line
// says why.
void TestIdleSource::waylandIsLeftOutWithoutTheIdleProtocol()
{
    QFETCH(bool, seat);
    QFETCH(bool, idleNotifier);
    QFETCH(QString, how);
    QFETCH(QString, traced);
    std::unique_ptr<FakeCompositor> compositor;
    if (how == QLatin1String("none"))
        qputenv("WAYLAND_DISPLAY", "verdalo-nowhere");
    else
        compositor = std::make_unique<FakeCompositor>(FakeCompositor::Offers{seat, idleNotifier});
    if (how == QLatin1String("silent"))
        compositor->setAnswering(false);
    if (how == QLatin1String("ends"))
        compositor->endOnFirstClient();
    TraceCapture trace;
    const std::unique_ptr<ui::IdleSource> source = ui::desktopIdleSource();
    Asked asked;
    ask(*source, asked);
    QTRY_VERIFY(asked.answered);
    QVERIFY(!asked.answeredWithinTheAsk);
    QCOMPARE(asked.idleMs, std::nullopt);
    const QStringList lines = trace.lines.filter(QStringLiteral("Wayland"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.constFirst().startsWith(traced), qPrintable(lines.constFirst()));
    QCOMPARE(trace.lines.filter(QStringLiteral("Idle time from")), QStringList());
    if (compositor)
        QCOMPARE(compositor->notificationTimeouts().size(), 0);

    // Not tried again.
    ask(*source, asked);
    QTRY_VERIFY(asked.answered);
    QCOMPARE(asked.idleMs, std::nullopt);
    QCOMPARE(trace.lines.filter(QStringLiteral("Wayland")).size(), 1);
    qunsetenv("WAYLAND_DISPLAY");
}

void TestIdleSource::thePreferencesSayWhenNothingAnswers_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::newRow("nothing answers") << false;
    QTest::newRow("the Wayland compositor answers") << true;
}

// The Preferences dialog asks the desktop's own source: it says that time away cannot be detected only
// when none of the sources answers.
void TestIdleSource::thePreferencesSayWhenNothingAnswers()
{
    QFETCH(bool, wayland);
    const std::unique_ptr<FakeCompositor> compositor = wayland ? std::make_unique<FakeCompositor>() : nullptr;
    TraceCapture trace;
    ui::PreferencesDialog dialog(store::UserPreferences{}, ui::desktopIdleSource(), nullptr);
    dialog.show();
    QLabel* said = dialog.noIdleTime();
    QCOMPARE(said->text(), QStringLiteral("Time away cannot be detected on this desktop."));
    if (wayland) {
        // The answer reaches the dialog right after the source is chosen.
        QTRY_COMPARE(trace.lines.filter(QStringLiteral("Idle time from")), QStringList{fromWayland});
        QVERIFY(said->isHidden());
    } else {
        QTRY_VERIFY(said->isVisible());
    }
}

QTEST_MAIN(TestIdleSource)
#include "tst_idlesource.moc"
