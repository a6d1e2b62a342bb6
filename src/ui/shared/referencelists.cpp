#include "ui/shared/referencelists.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/trace.h"
#include "store/wholenumber.h"
#include "timing/references.h"
#include "ui/data/datapage.h"
#include "ui/mainwindow.h"
#include "ui/reports/reportspage.h"
#include "ui/shared/referencemodels.h"
#include "ui/timer/timerpage.h"
#include "ui/timer/timerslot.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

void refillLists(MainWindow& window, store::Database& db, int keepMask)
{
    fillLists(window, timing::listReferences(db), keepMask, &db);
}

void fillLists(MainWindow& window, const std::optional<std::vector<timing::Reference>>& refs, int keepMask,
               const store::Database* readFrom)
{
    auto* list1 = window.timerPage(0).reference();
    auto* list2 = window.timerPage(1).reference();
    auto* reports = window.reportsPage().reference();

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

    // The three lists share one model of names, and the Data page's list is a vector of rows: a refill
    // of thousands of references makes no item objects.
    QStringList names;
    std::vector<ReferenceRow> rows;
    if (refs) {
        names.reserve(qsizetype(refs->size()));
        rows.reserve(refs->size());
        for (const timing::Reference& ref : *refs) {
            names << ref.name;
            rows.push_back({ref.name, ref.rate, ref.rowId, false});
        }
    } else {
        store::trace(QStringLiteral("Error sorting ref names"));
        if (readFrom)
            readFrom->traceLastError();
    }
    window.referenceNames().setNames(std::move(names));
    window.dataPage().table().setRows(std::move(rows));

    // A new list of names chooses the first one; the lists start with nothing chosen.
    for (QComboBox* list : {list1, list2, reports})
        list->setCurrentIndex(-1);
    if (keepMask & KeepTimer1) {
        list1->setEditText(kept1);
        store::trace(QStringLiteral("Setting Ref1"));
    }
    if (keepMask & KeepTimer2) {
        list2->setEditText(kept2);
        store::trace(QStringLiteral("Setting Ref2"));
    }
}

int keepOtherTimer(const TimerSlot& timer)
{
    return timer.index() == 0 ? KeepTimer2 : KeepTimer1;
}

QString cleanListText(const TimerSlot& timer)
{
    auto* list = timer.page().reference();
    const QString text = list->currentText();
    const QString cleaned = timing::withoutApostrophes(text);
    if (cleaned != text) {
        // Keep the caret where it was, less the apostrophes removed before it.
        QLineEdit* edit = list->lineEdit();
        const int caret = edit->cursorPosition();
        const int removedBefore = int(text.left(caret).count(u'\''));
        list->setEditText(cleaned);
        edit->setCursorPosition(caret - removedBefore);
    }
    return cleaned;
}

int rateFieldValue(const TimerSlot& timer)
{
    return std::max(0, store::wholeNumber32(timer.page().rate()->text()));
}

void referenceListChanged(TimerSlot& timer, store::Database& db, const store::Settings& settings)
{
    const QString name = timer.index() == 0 ? timer.page().reference()->currentText() : cleanListText(timer);
    timer.rate = timing::findReference(db, name).rate;
    const int shown = timer.rate > 0 ? timer.rate : settings.defaultRate;
    timer.page().rate()->setText(QString::number(shown));
}

} // namespace ui
