#include "app/application.h"

#include "app/buscommand.h"
#include "app/busservice.h"
#include "app/commandline.h"
#include "app/copycommand.h"
#include "app/quitsignals.h"
#include "app/singleinstance.h"
#include "store/connectiontext.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/timerini.h"
#include "store/trace.h"
#include "store/userconfig.h"
#include "ui/desktop/collectingdialogs.h"
#include "ui/desktop/debugconsole.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/idlesource.h"
#include "ui/desktop/idlewatch.h"
#include "ui/desktop/reminder.h"
#include "ui/desktop/sleepwatch.h"
#include "ui/desktop/translations.h"
#include "ui/desktop/trayicon.h"
#include "ui/desktop/traymenu.h"
#include "ui/mainwindow.h"
#include "ui/program.h"
#include "ui/setup/backuphandlers.h"
#include "ui/setup/setupsettings.h"
#include "ui/timer/timerkeeper.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace app {

namespace {
// How long the program a restore starts waits for the one that started it to let the data folder go.
constexpr int restartWaitMs = 10000;
constexpr int raiseTimeoutMs = 5000;
// How long after the window is shown its bus name and tray icon wait for its first paint at most.
constexpr int reachableAfterMs = 500;

void showStartupOutcome(const store::StartupResult& result, ui::Dialogs& dialogs)
{
    switch (result.outcome) {
    case store::StartupOutcome::DatabaseError:
        dialogs.showError(store::withCause(QCoreApplication::translate("Verdalo", "Database Error"), result.error));
        return;
    case store::StartupOutcome::UpgradeError:
        dialogs.showError(
            store::withCause(QCoreApplication::translate("Verdalo", "Database Error - Error Updating"), result.error));
        return;
    case store::StartupOutcome::Locked:
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "timer.dat is locked by another program, so Verdalo cannot start."),
            result.error));
        return;
    case store::StartupOutcome::NewerSchema:
        dialogs.showError(QCoreApplication::translate(
            "Verdalo", "The shared database was set up by a newer version of Verdalo; this version cannot use it."));
        return;
    case store::StartupOutcome::Ready:
        break;
    }
    if (result.refsUpgraded)
        dialogs.showInformation(QStringLiteral("Verdalo"),
                                QCoreApplication::translate("Verdalo",
                                                            "Your data has been updated to the latest version.\n"
                                                            "You can now save your rate with each reference."));
}

// What the program does when its data folder is taken: the exit status when this start must end.
std::optional<int> claimDataFolder(SingleInstance& instance, bool restarted, ui::Dialogs& dialogs)
{
    switch (instance.claim(restarted ? restartWaitMs : 0)) {
    case SingleInstance::Claim::First:
        return std::nullopt;
    case SingleInstance::Claim::NoLock:
        store::trace(QStringLiteral("No lock on the data folder: ") + instance.lockPath());
        return std::nullopt;
    case SingleInstance::Claim::Refused:
        dialogs.showError(instance.refusal());
        return 1;
    case SingleInstance::Claim::AnotherRuns:
        break;
    }
    if (restarted) {
        dialogs.showError(QCoreApplication::translate("Verdalo",
                                                      "Verdalo could not start on the restored data: the Verdalo that "
                                                      "restored it still holds the data folder.\n"
                                                      "Close it, then start Verdalo again."));
        return 1;
    }
    // Two instances would overwrite each other's settings and timers: the running one is shown instead,
    // asked over the session bus, or over the local socket where there is none.
    const bool raised = askToRaiseOverBus(instance.holderPid(), raiseTimeoutMs) || instance.askToRaise(raiseTimeoutMs);
    store::trace(raised ? QStringLiteral("Verdalo already runs on this data folder: its window is raised")
                        : QStringLiteral("Verdalo already runs on this data folder; it did not answer"));
    return 0;
}

void raise(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// A second start on the same data folder shows this window instead of opening its own.
void answerSecondStarts(SingleInstance& instance, QWidget& window)
{
    instance.listen();
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window] { raise(window); });
}

// Time away from the desk while a timer runs is asked about on the user's return, and a user at the
// computer with no timer running is reminded, as verdalo.conf says.
void watchIdleTime(ui::Program& program)
{
    program.followPreferences(store::userConfigPath(), ui::desktopIdleSource);
}

void stopWatchingIdleTime(ui::Program& program)
{
    if (ui::IdleWatch* idleWatch = program.idleWatch())
        idleWatch->stop();
    if (ui::SleepWatch* sleepWatch = program.sleepWatch())
        sleepWatch->stop();
    if (ui::Reminder* reminder = program.reminder())
        reminder->stop();
}

// Where the desktop has a tray, the timers show there and its menu works them; it keeps nothing running:
// closing the window still ends the program. A tray that comes later (a panel restarted, a slow login)
// gets the icon when it appears.
std::unique_ptr<ui::TrayIcon> showTray(ui::Program& program)
{
    auto tray = std::make_unique<ui::TrayIcon>(program.trayMenu());
    ui::MainWindow& window = program.window();
    QObject::connect(&program.trayMenu(), &ui::TrayMenu::showRequested, &window, [&window] { raise(window); });
    return tray;
}

ui::SettingsOwner settingsOwner(const ui::Program& program)
{
    return program.isShared() ? ui::SettingsOwner::Team : ui::SettingsOwner::ThisComputer;
}

// The session manager may ask at any time (also just to take a checkpoint, and a logout may still be
// cancelled), so this keeps everything on disk without a question and goes on running.
void keepEverythingWhenTheSessionAsks(QGuiApplication& application, ui::Program& program, store::Database& db,
                                      store::Settings& settings)
{
    const auto keepEverything = [&program, &db, &settings](QSessionManager& manager) {
        if (program.endNow() || !db.isOpen())
            return;
        manager.setRestartHint(QSessionManager::RestartNever);
        program.keeper().writeNow();
        (void)ui::saveSetupSettings(program.window(), db, settings, settingsOwner(program));
        store::writePreferences(store::timerIniName, settings, true);
    };
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &program.window(), keepEverything);
    QObject::connect(&application, &QGuiApplication::saveStateRequest, &program.window(), keepEverything);
}

// The session manager's Die, and anything else that asks the whole program to quit, arrives as a Quit
// event; it ends the program the quiet way, like a signal.
class QuitEventFilter : public QObject {
public:
    explicit QuitEventFilter(std::function<void()> onQuit) : m_onQuit(std::move(onQuit)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            m_onQuit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onQuit;
};

// A quiet end has nobody at the window to answer; a timing that could not be kept is still told, on the
// terminal and the desktop.
void tellTimingLost(const ui::TimerKeeper& keeper, ui::Dialogs& dialogs)
{
    const QString message = keeper.lostAtEndMessage();
    store::trace(QStringLiteral("Timers not kept at the end: told"));
    std::fprintf(stderr, "verdalo: %s\n", qPrintable(message));
    dialogs.notify(message);
    // One round trip to the bus, so the notification has left before the process ends.
    if (QDBusConnection::sessionBus().isConnected())
        (void)QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.Notifications"));
}
// --copy-to and --copy-from need the database code, which the command line does without, so they are the
// window program's; they open no window and need no display.
int copyWithoutWindow(int& argc, char** argv, const QStringList& arguments)
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdalo"));
    ui::installTranslations();
    const QString appDataBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const ParsedCopyCommand parsed = parseCopyCommand(
        arguments, QDir::current().absoluteFilePath(store::dataFolderPath(appDataBase) + store::databaseFileName));
    if (!parsed.command) {
        std::fprintf(stderr, "verdalo: %s\n", qPrintable(parsed.error));
        return 1;
    }
    return runCopyCommand(*parsed.command);
}
} // namespace

int run(int argc, char** argv)
{
    // Read before Qt takes its own options out of the command line: the second argument counts as given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (isCopyCommand(arguments))
        return copyWithoutWindow(argc, argv, arguments);
    if (const std::optional<int> ended = runWithoutWindow(argc, argv, arguments))
        return *ended;
    // The window program's file has a name of its own; the program keeps the one Qt would take from it.
    QCoreApplication::setApplicationName(QStringLiteral("verdalo"));
    // A shared database's client library loads, and the server is reached, while the display is opened.
    if (const QString shared = databaseOption(arguments).value_or(store::readDatabase(store::userConfigPath()));
        !shared.isEmpty())
        store::connectSharedAside(shared);
    holdMessagesWhileOpeningDisplay();
    QApplication application(argc, argv);
    passOnHeldMessages();
    ui::installTranslations();
    // Wayland compositors and desktop shells match the window to its installed desktop entry by this name.
    QApplication::setDesktopFileName(QStringLiteral("org.verdalo.Verdalo"));

    // From here on a logout or Ctrl+C saves everything and ends without a question; whoever asked is
    // not there to answer one.
    bool endQuietly = false;
    int endingSignal = 0;
    const auto endTheQuietWay = [&endQuietly, &endingSignal](int signalNumber) {
        endQuietly = true;
        endingSignal = signalNumber;
        // Leaves every event loop, a dialog's too: the exit sequence below then runs with nothing open.
        QCoreApplication::exit(0);
    };
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &application, endTheQuietWay);
    QuitEventFilter quitEvents([&endTheQuietWay] { endTheQuietWay(0); });
    application.installEventFilter(&quitEvents);

    ui::examineCommandLine(arguments);
    ui::StandardDialogs shownDialogs;
    // Calls from outside the window (D-Bus) get their messages as answers instead of boxes.
    ui::CollectingDialogs dialogs(shownDialogs);

    const QString appDataBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dataFolder = QDir::current().absoluteFilePath(store::dataFolderPath(appDataBase));
    const bool restarted = qEnvironmentVariableIsSet(ui::restartedVariable);
    // Not handed on to the programs this one opens documents with.
    qunsetenv(ui::restartedVariable);
    SingleInstance instance(dataFolder);
    // A folder that does not exist yet has nobody on it; it is claimed once start-up has made it.
    const bool folderExisted = QDir(dataFolder).exists();
    if (folderExisted) {
        if (const std::optional<int> ended = claimDataFolder(instance, restarted, dialogs))
            return *ended;
    }

    // The command line's choice is for this run alone; verdalo.conf keeps the lasting one.
    const QString sharedDatabase = databaseOption(arguments).value_or(store::readDatabase(store::userConfigPath()));
    if (!sharedDatabase.isEmpty())
        store::trace(QStringLiteral("Shared database: ") + store::withPasswordMasked(sharedDatabase));
    store::Settings settings;
    store::Database db;
    const store::StartupResult started =
        store::startUp(appDataBase, QLocale::system().dateFormat(QLocale::ShortFormat), db, settings, sharedDatabase);
    if (!folderExisted) {
        if (const std::optional<int> ended = claimDataFolder(instance, restarted, dialogs))
            return *ended;
    }
    showStartupOutcome(started, dialogs);
    // A start that could not read its data ends as failed: nothing is written, the settings neither.
    if (started.outcome != store::StartupOutcome::Ready)
        return 1;

    ui::Program program(
        settings, ui::readReferencesAside(db), dialogs, timing::steadyClock(),
        [] { return QDateTime::currentMSecsSinceEpoch(); }, timing::systemSleepClock());
    program.useSharedDatabase(sharedDatabase);
    ui::MainWindow& window = program.window();
    ui::TimerKeeper& keeper = program.keeper();
    shownDialogs.setOwner(&window);
    answerSecondStarts(instance, window);
    BusService bus(program.commands(), program.jobsCommands(), program.summaryCommands(), dialogs,
                   [&window] { raise(window); });
    // A restore has started the program again on the restored data. exit(), not quit(): quit() asks the
    // window to close, which would save the settings again.
    QObject::connect(&program, &ui::Program::endNowRequested, &window, [] { QCoreApplication::exit(0); });
    bool closing = false;
    QObject::connect(&window, &ui::MainWindow::closeRequested, &window, [&] {
        // A second close while the exit sequence asks its questions must not cut them short.
        if (closing || program.endNow())
            return;
        closing = true;
        if (!keeper.keepBeforeClose(dialogs)) {
            closing = false;
            return;
        }
        QCoreApplication::exit(0);
    });
    keepEverythingWhenTheSessionAsks(application, program, db, settings);

    watchIdleTime(program);
    // The bus name and the tray come just after the window's first paint, which they would otherwise
    // delay (the session bus's library and connection, the tray's look for a tray), or a moment after the
    // window is shown should no paint come. Meanwhile a second start finds this one by the data folder's
    // lock and asks it over the local socket.
    std::unique_ptr<ui::TrayIcon> tray;
    QTimer unpainted;
    unpainted.setSingleShot(true);
    const auto becomeReachable = [&] {
        unpainted.stop();
        QObject::disconnect(&window, &ui::MainWindow::firstPainted, &unpainted, nullptr);
        if (tray)
            return;
        bus.publish();
        tray = showTray(program);
    };
    QObject::connect(&window, &ui::MainWindow::firstPainted, &unpainted, becomeReachable);
    QObject::connect(&unpainted, &QTimer::timeout, &unpainted, becomeReachable);

    program.start(db);
    window.selectPage(started.firstRun ? ui::Page::Setup : ui::Page::Timer1);
    window.place(settings);
    window.show();
    unpainted.start(reachableAfterMs);
    if (started.firstRun && !endQuietly)
        dialogs.showInformation(QCoreApplication::translate("Verdalo", "Welcome to Verdalo"),
                                QCoreApplication::translate("Verdalo", "Please set your hourly rate & timer rounding\n"
                                                                       "and you are ready to start timing!"));
    window.applyTimerFont();
    // A signal that came while the welcome box was open has already asked for the end.
    if (!endQuietly)
        QApplication::exec();
    // Nothing more comes from the tray or asks about time away while the program ends; a bus name not yet
    // taken is not taken now.
    unpainted.stop();
    QObject::disconnect(&window, &ui::MainWindow::firstPainted, &unpainted, nullptr);
    tray.reset();
    stopWatchingIdleTime(program);
    // The exit sequence's questions must find the timers as they were kept.
    bus.withdraw();
    if (program.endNow())
        return 0;
    closing = true;

    // The exit sequence. The timers first: nothing timed may wait on a question.
    if (!keeper.writeNow() && keeper.holdsTiming() && endQuietly)
        tellTimingLost(keeper, dialogs);
    const ui::SetupSave saved = ui::saveSetupSettings(window, db, settings, settingsOwner(program));
    // The backup copies timer.dat whole, so nothing may hold it open from here on; a shared database's
    // copy is read through the connection.
    if (!program.isShared())
        db.close();
    if (saved == ui::SetupSave::RateZero && !endQuietly)
        dialogs.showError(ui::rateZeroMessage(settings.storedRate));
    // Looked at again: a signal may have come while the message was open.
    if (endQuietly)
        store::trace(QStringLiteral("Backup not offered: ended by %1")
                         .arg(endingSignal ? QStringLiteral("signal %1").arg(endingSignal)
                                           : QStringLiteral("the session manager")));
    else if (program.isShared())
        ui::offerSharedBackup(store::withPasswordMasked(sharedDatabase), db, settings, dialogs);
    else
        ui::offerBackup(settings, dialogs);
    db.close();
    QString why;
    if (store::writePreferences(store::timerIniName, settings, true, &why)) {
        store::trace(settings.csvPath);
    } else {
        store::trace(QStringLiteral("Error writing timer.ini: the earlier one is kept"));
        store::trace(QStringLiteral("Error writing timer.ini: ") + why);
        const QString message =
            QCoreApplication::translate("Verdalo", "The window's place and the remembered backup and CSV folders "
                                                   "could not be kept in timer.ini; the earlier file is kept.\n%1")
                .arg(why);
        if (endQuietly)
            std::fprintf(stderr, "verdalo: %s\n", qPrintable(message));
        else
            dialogs.showError(message);
    }
    QuitSignals::everythingSaved();
    if (!endQuietly)
        ui::closeConsoleAtExit();
    return 0;
}

} // namespace app
