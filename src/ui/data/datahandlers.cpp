#include "ui/data/datahandlers.h"

#include "maintenance/deletion.h"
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

namespace ui {

namespace {
const QString caption = QStringLiteral("Verdalo");

} // namespace

void deleteTicked(MainWindow& window, store::Database& db, Dialogs& dialogs)
{
    const std::vector<ReferenceRow>& rows = window.dataPage().table().rows();
    if (std::none_of(rows.begin(), rows.end(), [](const ReferenceRow& row) { return row.ticked; })) {
        showHint(window.widget(Control::DeleteTicked),
                 QCoreApplication::translate("Verdalo", "Tick the references to delete first."));
        return;
    }
    if (dialogs.askYesNo(caption,
                         QCoreApplication::translate("Verdalo",
                                                     "Are you sure you want to delete all ticked references?\n"
                                                     "This cannot be undone!"),
                         DefaultAnswer::No)) {
        for (const ReferenceRow& row : rows) {
            if (!row.ticked)
                continue;
            store::trace(QString::number(row.rowId) + u':' + row.name);
            maintenance::deleteReference(db, row.rowId);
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
