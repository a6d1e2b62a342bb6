#include "app/application.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/timerini.h"
#include "store/trace.h"
#include "ui/backuphandlers.h"
#include "ui/debugconsole.h"
#include "ui/dialogs.h"
#include "ui/dispatcher.h"
#include "ui/mainwindow.h"
#include "ui/referencelists.h"
#include "ui/session.h"
#include "ui/setuppage.h"
#include "ui/timerslot.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

namespace app {

namespace {
void showStartupOutcome(const store::StartupResult& result, ui::Dialogs& dialogs)
{
    switch (result.outcome) {
    case store::StartupOutcome::DatabaseError:
        dialogs.showError(QStringLiteral("Database Error"));
        return;
    case store::StartupOutcome::UpgradeError:
        dialogs.showError(QStringLiteral("Database Error - Error Updating"));
        return;
    case store::StartupOutcome::Ready:
        break;
    }
    if (result.refsUpgraded)
        dialogs.showInformation(QStringLiteral("Verdalo"),
                                QStringLiteral("Your data has been updated to the latest version.\n"
                                               "You can now save your rate with each reference."));
}
} // namespace

int run(int argc, char** argv)
{
    // Read before Qt takes its own options out of the command line: the second argument counts as given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication application(argc, argv);
    // Wayland compositors and desktop shells match the window to its installed desktop entry by this name.
    QApplication::setDesktopFileName(QStringLiteral("org.verdalo.Verdalo"));
    ui::examineCommandLine(arguments);

    store::Settings settings;
    store::Database db;
    ui::StandardDialogs dialogs;
    const store::StartupResult started =
        store::startUp(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                       QLocale::system().dateFormat(QLocale::ShortFormat), db, settings);
    showStartupOutcome(started, dialogs);
    if (started.outcome != store::StartupOutcome::Ready)
        return 0;

    ui::MainWindow window(settings);
    dialogs.setOwner(&window);
    ui::TimerSlot timer1(0, window, timing::steadyClock());
    ui::TimerSlot timer2(1, window, timing::steadyClock());
    ui::Session session{window, db, settings, dialogs, timer1, timer2};
    ui::Dispatcher dispatcher(session);
    QObject::connect(&window, &ui::MainWindow::controlEvent, &window,
                     [&dispatcher, &session](ui::Control control, ui::EventType type) {
                         dispatcher.dispatch(control, type);
                         // A restore has started the program again on the restored data. exit(), not
                         // quit(): quit() asks the window to close, which would save the settings again.
                         if (session.endNow)
                             QCoreApplication::exit(0);
                     });
    bool closing = false;
    QObject::connect(&window, &ui::MainWindow::closeRequested, &window, [&] {
        if (closing || session.endNow)
            return;
        closing = true;
        ui::saveSetupSettings(session);
        QCoreApplication::exit(0);
    });

    ui::refillLists(window, db, ui::KeepNone);
    window.selectPage(started.firstRun ? ui::Page::Setup : ui::Page::Timer1);
    window.place(settings);
    window.show();
    if (started.firstRun)
        dialogs.showInformation(QStringLiteral("Welcome to Verdalo"),
                                QStringLiteral("Please set your hourly rate & timer rounding\n"
                                               "and you are ready to start timing!"));
    window.applyTimerFont();
    QApplication::exec();
    if (session.endNow)
        return 0;

    ui::offerBackup(session);
    if (store::writePreferences(store::timerIniName, settings, true))
        store::trace(settings.csvPath);
    ui::closeConsoleAtExit();
    return 0;
}

} // namespace app
