#include "ui/shared/referencelists.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/trace.h"
#include "timing/references.h"
#include "ui/data/datapage.h"
#include "ui/mainwindow.h"
#include "ui/reports/reportspage.h"
#include "ui/shared/referencemodels.h"
#include "ui/timer/timerpage.h"

#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

bool refillLists(MainWindow& window, store::Database& db, int keepMask)
{
    return fillLists(window, timing::listReferences(db), keepMask, &db);
}

bool fillLists(MainWindow& window, const std::optional<std::vector<timing::Reference>>& refs, int keepMask,
               const store::Database* readFrom)
{
    auto* list1 = window.timerPage(0).reference();
    auto* list2 = window.timerPage(1).reference();
    // A Reports page that has not made its list yet starts it with nothing chosen.
    const ReportsPage& reportsPage = window.reportsPage();
    auto* reports = reportsPage.controlsBuilt() ? reportsPage.reference() : nullptr;

    QString kept1;
    QString kept2;
    if (keepMask & KeepTimer1) {
        kept1 = list1->currentText();
        store::trace(QStringLiteral("Saving Ref1"));
    }
    if (keepMask & KeepTimer2) {
        kept2 = list2->currentText();
        store::trace(QStringLiteral("Saving Ref2"));
    }

    if (!refs) {
        // A read that failed leaves every list as it was: emptied, they would only look as if the
        // references were gone.
        store::trace(QStringLiteral("Error sorting ref names"));
        if (readFrom)
            readFrom->traceLastError();
        if (keepMask & KeepTimer1)
            store::trace(QStringLiteral("Setting Ref1"));
        if (keepMask & KeepTimer2)
            store::trace(QStringLiteral("Setting Ref2"));
        return false;
    }

    // The three lists share one model of names, and the Data page's list is a vector of rows: a refill
    // of thousands of references makes no item objects.
    QStringList names;
    std::vector<ReferenceRow> rows;
    names.reserve(qsizetype(refs->size()));
    rows.reserve(refs->size());
    for (const timing::Reference& ref : *refs) {
        names << ref.name;
        rows.push_back({ref.name, ref.rate, ref.rowId, false});
    }
    window.referenceNames().setNames(std::move(names));
    window.dataPage().table().setRows(std::move(rows));

    // A new list of names chooses the first one; the lists start with nothing chosen.
    for (QComboBox* list : {list1, list2, reports}) {
        if (list)
            list->setCurrentIndex(-1);
    }
    if (keepMask & KeepTimer1) {
        list1->setEditText(kept1);
        store::trace(QStringLiteral("Setting Ref1"));
    }
    if (keepMask & KeepTimer2) {
        list2->setEditText(kept2);
        store::trace(QStringLiteral("Setting Ref2"));
    }
    return true;
}

QString listsNotRefilledMessage(const store::DbError& cause)
{
    return store::withCause(QCoreApplication::translate("Verdalo", "The references could not be read again, so "
                                                                   "the lists show them as they were before."),
                            cause);
}

int keepOtherTimer(int index)
{
    return index == 0 ? KeepTimer2 : KeepTimer1;
}

} // namespace ui
