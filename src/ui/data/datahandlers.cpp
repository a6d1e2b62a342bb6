/*
 * Carries out the Data page's three ways to delete: each asks first, with No as the default
 * answer, has the maintenance code delete from the database, and shows a failure together with the
 * database's last error. Deleting ticked references or everything then refills the window's lists,
 * even after a No, so the error has to be read before that refill. Deleting by date leaves the
 * lists as they are.
 */
#include "ui/data/datahandlers.h"

#include "maintenance/deletion.h"
#include "store/database.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/trace.h"
#include "ui/data/datapage.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/hint.h"
#include "ui/mainwindow.h"
#include "ui/shared/referencelists.h"
#include "ui/shared/referencemodels.h"

#include <QCoreApplication>
#include <QDateEdit>

#include <algorithm>
#include <optional>

namespace ui {

namespace {
const QString caption = QStringLiteral("Verdalo");

} // namespace

void deleteTicked(MainWindow& window, store::Database& db, Dialogs& dialogs)
{
    const std::vector<ReferenceRow>& rows = window.dataPage().table().rows();
    // Also true for an empty list, so that too ends in the hint, with no question and no refill.
    if (std::none_of(rows.begin(), rows.end(), [](const ReferenceRow& row) { return row.ticked; })) {
        showHint(window.widget(Control::DeleteTicked),
                 QCoreApplication::translate("Verdalo", "Tick the references to delete first."));
        return;
    }
    // Holds the name of the reference that could not be deleted. It stays empty after a No as well
    // as after full success, so both go on to the refill without an error.
    std::optional<QString> failed;
    if (dialogs.askYesNo(caption,
                         QCoreApplication::translate("Verdalo",
                                                     "Are you sure you want to delete all ticked references?\n"
                                                     "This cannot be undone!"),
                         DefaultAnswer::No)) {
        for (const ReferenceRow& row : rows) {
            if (!row.ticked)
                continue;
            store::trace(QString::number(row.rowId) + u':' + row.name);
            if (!maintenance::deleteReference(db, row.rowId)) {
                // What keeps one from going (a lock elsewhere, a full disk) keeps the others too: each
                // would wait and fail in turn.
                failed = row.name;
                // With A, B and C ticked and B failing, A is already gone, B and C stay, and the
                // message names B.
                break;
            }
        }
    }
    // Taken before the refill, whose own failure would take its place.
    const store::DbError cause = db.lastError();
    // Comes after the last use of rows, since it rebuilds the lists that the loop was reading
    // from.
    const bool refilled = refillLists(window, db, KeepBoth);
    // One message at most: a failed deletion goes before a failed refill, which is told only when
    // the deletion went well or was declined.
    if (failed)
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "Error deleting %1!\nIt and the ticked references not yet "
                                                   "deleted are kept.")
                .arg(*failed),
            cause));
    else if (!refilled)
        dialogs.showError(listsNotRefilledMessage(db.lastError()));
}

void deleteEverything(MainWindow& window, store::Database& db, Dialogs& dialogs)
{
    // The && lets the deletion run only after a Yes; a No makes this false, so no error is shown
    // for it.
    const bool failed =
        dialogs.askYesNo(
            caption,
            QCoreApplication::translate("Verdalo", "Are you sure you want to delete all data?\nThis cannot be undone!"),
            DefaultAnswer::No) &&
        !maintenance::deleteAll(db);
    // Taken before the refill, whose own failure would take its place.
    const store::DbError cause = db.lastError();
    const bool refilled = refillLists(window, db, KeepBoth);
    if (failed)
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "Error deleting all data!\nNothing was deleted."), cause));
    else if (!refilled)
        dialogs.showError(listsNotRefilledMessage(db.lastError()));
}

void deleteBefore(const DataPage& page, store::Database& db, const store::Settings& settings, Dialogs& dialogs)
{
    // Read once, before the question, so the day the user agrees to is the day the deletion uses.
    const QDate day = page.beforeDate()->date();
    // Only for the messages, in the user's date format; the deletion gets the date itself, so the
    // format cannot affect what goes.
    const QString shown = store::displayDateOf(store::storedDateOf(day), settings.dateFormat);
    if (dialogs.askYesNo(caption,
                         QCoreApplication::translate("Verdalo", "Are you sure you want to delete all Data before %1 ?\n"
                                                                "This cannot be undone!")
                             .arg(shown),
                         DefaultAnswer::No) &&
        !maintenance::deleteJobsBefore(db, day))
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "Error deleting the data before %1!\nNothing was deleted.")
                .arg(shown),
            db.lastError()));
}

} // namespace ui
