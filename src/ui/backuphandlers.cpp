#include "ui/backuphandlers.h"

#include "store/backup.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/timerini.h"
#include "store/trace.h"
#include "ui/dialogs.h"
#include "ui/referencelists.h"
#include "ui/session.h"
#include "ui/setupsettings.h"
#include "ui/timerkeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {
const QString dataFilter = QStringLiteral("Data (*.dat)");

QString defaultFile(const Session& session)
{
    return store::defaultBackupFile(session.settings.backupPath,
                                    QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}
} // namespace

void offerBackup(Session& session)
{
    const QFileInfo database(store::databaseFileName);
    const qint64 size = database.exists() ? database.size() : -1;
    const QString chosen = session.dialogs.chooseSaveFile(store::backupTitle(size), defaultFile(session), dataFilter);
    if (chosen.isEmpty())
        return;
    if (!store::copyWhole(store::databaseFileName, chosen)) {
        session.dialogs.showError(QStringLiteral("Backup failed!"));
        return;
    }
    session.settings.backupPath = chosen;
    store::trace(chosen);
}

void restoreBackup(Session& session)
{
    if (!session.dialogs.askYesNo(QStringLiteral("Restore Data File"),
                                  QStringLiteral("Are you sure you want to restore a data file?\n"
                                                 "Any existing data will be overwritten!"),
                                  DefaultAnswer::Yes))
        return;
    const QString chosen = session.dialogs.chooseOpenFile(QStringLiteral("Please choose a timer.dat to restore"),
                                                          defaultFile(session), dataFilter);
    store::trace(store::databaseFileName);
    store::trace(chosen);
    if (!store::isNamedTimerDat(chosen))
        return;

    const QString databasePath = QDir::current().absoluteFilePath(store::databaseFileName);
    // Looked at before anything is touched: a file that is not one of ours must not replace the data.
    bool replaced = false;
    if (store::isRestorable(chosen, databasePath)) {
        // The program that starts on the restored data takes the timers up as they stand.
        if (session.keeper)
            session.keeper->writeNow();
        (void)saveSetupSettings(session);
        store::writePreferences(store::timerIniName, session.settings, false);
        replaced =
            store::replaceDatabase(chosen, databasePath, QDir::current().absoluteFilePath(store::beforeRestoreName));
        if (replaced) {
            // This run ends either way: its settings and lists belong to the data that was replaced, and
            // an exit save now would write them into the restored file.
            if (!session.dialogs.startProgramAgain())
                session.dialogs.showInformation(QStringLiteral("Verdalo"),
                                                QStringLiteral("Your data was restored. Please start Verdalo again."));
            session.endNow = true;
            return;
        }
    }
    session.dialogs.showError(QStringLiteral("Can't restore backup!"));
    // Every operation expects the database open; the settings save closed it.
    if (!session.db.isOpen())
        (void)session.db.open(store::databaseFileName);
}

} // namespace ui
