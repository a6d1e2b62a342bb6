#include "ui/setup/backuphandlers.h"

#include "store/backup.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/sharedcopy.h"
#include "store/startup.h"
#include "store/timerini.h"
#include "store/trace.h"
#include "ui/desktop/dialogs.h"
#include "ui/setup/setupsettings.h"
#include "ui/shared/referencelists.h"
#include "ui/timer/timerkeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {
const char* const dataFilter = QT_TRANSLATE_NOOP("Verdalo", "Data (*.dat)");

// The data folder is the current directory, where start-up left the program.
QString defaultFile(const store::Settings& settings)
{
    return store::defaultBackupFile(
        settings.backupPath, {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()},
        QDir::currentPath());
}
} // namespace

void offerBackup(store::Settings& settings, Dialogs& dialogs)
{
    const QFileInfo database(store::databaseFileName);
    const qint64 size = database.exists() ? database.size() : -1;
    const QString chosen = dialogs.chooseSaveFile(store::backupTitle(size), defaultFile(settings),
                                                  QCoreApplication::translate("Verdalo", dataFilter));
    if (chosen.isEmpty())
        return;
    if (!store::copyWhole(store::databaseFileName, chosen)) {
        dialogs.showError(QCoreApplication::translate("Verdalo", "Backup failed!"));
        return;
    }
    settings.backupPath = chosen;
    store::trace(chosen);
}

namespace {
// What the shared tables take on the server, as near to the size of the file they become as can be had without
// writing it; -1 when the server could not say.
qint64 sharedDataSize(store::Database& db)
{
    store::Query size(db, QStringLiteral("SELECT pg_total_relation_size('refs') + pg_total_relation_size('jobs') + "
                                         "pg_total_relation_size('system');"));
    return size.next() ? size.int64(0) : -1;
}
} // namespace

void offerSharedBackup(const QString& shownName, store::Database& db, store::Settings& settings, Dialogs& dialogs)
{
    store::trace(QStringLiteral("Backup of the shared database ") + shownName);
    const QString chosen = dialogs.chooseSaveFile(store::backupTitle(sharedDataSize(db)), defaultFile(settings),
                                                  QCoreApplication::translate("Verdalo", dataFilter));
    if (chosen.isEmpty())
        return;
    // The team's data as a timer.dat, the file a restore or --copy-to takes.
    const store::CopyOutcome copy = store::copySharedToFile(db, chosen);
    if (!copy.copied) {
        store::trace(copy.problem);
        const QString failed = QCoreApplication::translate("Verdalo", "Backup failed!");
        dialogs.showError(copy.error.code != 0 ? store::withCause(failed, copy.error) : failed + u'\n' + copy.problem);
        return;
    }
    settings.backupPath = chosen;
    store::trace(chosen);
}

QString sharedRestoreMessage()
{
    return QCoreApplication::translate("Verdalo",
                                       "Restore is not available with a shared database: it would replace everyone's "
                                       "data.\nTo move a backup's data into a new shared database, use verdalo "
                                       "--copy-to.");
}

bool restoreBackup(MainWindow& window, store::Database& db, store::Settings& settings, Dialogs& dialogs,
                   TimerKeeper* keeper)
{
    if (!dialogs.askYesNo(QCoreApplication::translate("Verdalo", "Restore Data File"),
                          QCoreApplication::translate("Verdalo", "Are you sure you want to restore a data file?\n"
                                                                 "Any existing data will be overwritten!"),
                          DefaultAnswer::Yes))
        return false;
    const QString chosen =
        dialogs.chooseOpenFile(QCoreApplication::translate("Verdalo", "Please choose a timer.dat to restore"),
                               defaultFile(settings), QCoreApplication::translate("Verdalo", dataFilter));
    store::trace(store::databaseFileName);
    store::trace(chosen);
    if (!store::isNamedTimerDat(chosen))
        return false;

    const QString databasePath = QDir::current().absoluteFilePath(store::databaseFileName);
    // Read and looked at before anything is touched: a file that is not one of ours must not replace the data.
    store::RestoreCandidate candidate(chosen, databasePath, db.lockWaitMs());
    store::RestoreResult result;
    if (candidate.isRestorable()) {
        // The program that starts on the restored data takes the timers up as they stand.
        if (keeper)
            keeper->writeNow();
        (void)saveSetupSettings(window, db, settings);
        store::writePreferences(store::timerIniName, settings, false);
        // Copied and replaced with no connection on it; one left open would go on with the replaced file.
        db.close();
        result = candidate.install(QDir::current().absoluteFilePath(store::beforeRestoreName));
        if (result.outcome == store::RestoreOutcome::Restored) {
            // This run ends either way: its settings and lists belong to the data that was replaced, and
            // an exit save now would write them into the restored file.
            if (!dialogs.startProgramAgain())
                dialogs.showInformation(
                    QStringLiteral("Verdalo"),
                    QCoreApplication::translate("Verdalo", "Your data was restored. Please start Verdalo again."));
            return true;
        }
        // Open again before the message: the program goes on while it shows.
        (void)db.open(store::databaseFileName);
    }
    if (result.outcome == store::RestoreOutcome::Unreachable)
        dialogs.showError(
            store::withCause(QCoreApplication::translate("Verdalo", "timer.dat could not be reached, so the backup "
                                                                    "was not restored.\nNothing was changed."),
                             result.cause));
    else
        dialogs.showError(
            store::withCause(QCoreApplication::translate("Verdalo", "Can't restore backup!"), candidate.readError()));
    return false;
}

} // namespace ui
