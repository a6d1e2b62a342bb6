#include "ui/datahandlers.h"

#include "maintenance/deletion.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/trace.h"
#include "ui/datapage.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/referencelists.h"
#include "ui/session.h"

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

void deleteTicked(Session& session)
{
    auto* list = session.window.dataPage().references();
    int ticked = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ticked += isTicked(list->topLevelItem(i)) ? 1 : 0;
    if (ticked < 1)
        return;
    if (session.dialogs.askYesNo(caption,
                                 QStringLiteral("Are you sure you want to delete all ticked references?\n"
                                                "This cannot be undone!"),
                                 DefaultAnswer::No)) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            if (!isTicked(row))
                continue;
            store::trace(row->text(2) + u':' + row->text(0));
            maintenance::deleteReference(session.db, row->text(2).toLongLong());
        }
    }
    refillLists(session.window, session.db, KeepBoth);
}

void deleteEverything(Session& session)
{
    if (session.dialogs.askYesNo(caption,
                                 QStringLiteral("Are you sure you want to delete all data?\nThis cannot be undone!"),
                                 DefaultAnswer::No))
        maintenance::deleteAll(session.db);
    refillLists(session.window, session.db, KeepBoth);
}

void deleteBefore(Session& session)
{
    const QDate day = session.window.dataPage().beforeDate()->date();
    const QString shown = store::displayDateOf(store::storedDateOf(day), session.settings.dateFormat);
    if (session.dialogs.askYesNo(caption,
                                 QStringLiteral("Are you sure you want to delete all Data before ") + shown +
                                     QStringLiteral(" ?\nThis cannot be undone!"),
                                 DefaultAnswer::No))
        maintenance::deleteJobsBefore(session.db, day);
}

} // namespace ui
