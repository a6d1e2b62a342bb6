/*
 * Carries out the Data page's deletions, each behind a yes-or-no question that defaults to No. For
 * deleteTicked the check boxes in the list widget are the only record of what was chosen, so the
 * rows are read once to count and again to delete. The two handlers that delete references end in
 * refillLists whatever the answer, while deleteBefore leaves the lists as they are.
 */
#include "ui/datahandlers.h"

#include "maintenance/deletion.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/trace.h"
#include "ui/datapage.h"
#include "ui/dialogs.h"
#include "ui/hint.h"
#include "ui/mainwindow.h"
#include "ui/referencelists.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QTreeWidget>

namespace ui {

namespace {
const QString caption = QStringLiteral("Verdalo");

bool isTicked(const QTreeWidgetItem* row)
{
    return row->checkState(0) == Qt::Checked;
}
} // namespace

void deleteTicked(MainWindow& window, store::Database& db, Dialogs& dialogs)
{
    auto* list = window.dataPage().references();
    int ticked = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ticked += isTicked(list->topLevelItem(i)) ? 1 : 0;
    // This return comes before the question and the refill, so a press with no ticks leaves the
    // lists untouched.
    if (ticked < 1) {
        showHint(window.widget(Control::DeleteTicked),
                 QCoreApplication::translate("Verdalo", "Tick the references to delete first."));
        return;
    }
    if (dialogs.askYesNo(caption,
                         QCoreApplication::translate("Verdalo",
                                                     "Are you sure you want to delete all ticked references?\n"
                                                     "This cannot be undone!"),
                         DefaultAnswer::No)) {
        // The loop takes no row out of the widget; the list is rebuilt only after it, so the
        // indexes keep matching the rows.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            if (!isTicked(row))
                continue;
            store::trace(row->text(2) + u':' + row->text(0));
            // Column 2 must hold the id as decimal text, as toLongLong gives 0 for anything else.
            maintenance::deleteReference(db, row->text(2).toLongLong());
        }
    }
    refillLists(window, db, KeepBoth);
}

void deleteEverything(MainWindow& window, store::Database& db, Dialogs& dialogs)
{
    if (dialogs.askYesNo(
            caption,
            QCoreApplication::translate("Verdalo", "Are you sure you want to delete all data?\nThis cannot be undone!"),
            DefaultAnswer::No))
        maintenance::deleteAll(db);
    refillLists(window, db, KeepBoth);
}

void deleteBefore(const DataPage& page, store::Database& db, const store::Settings& settings, Dialogs& dialogs)
{
    // Read once, before the question, so the day named there is the day used for deleting. The
    // user's date format shapes only the text.
    const QDate day = page.beforeDate()->date();
    const QString shown = store::displayDateOf(store::storedDateOf(day), settings.dateFormat);
    if (dialogs.askYesNo(caption,
                         QCoreApplication::translate("Verdalo", "Are you sure you want to delete all Data before %1 ?\n"
                                                                "This cannot be undone!")
                             .arg(shown),
                         DefaultAnswer::No))
        maintenance::deleteJobsBefore(db, day);
}

} // namespace ui
