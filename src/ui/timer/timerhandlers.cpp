#include "ui/timer/timerhandlers.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/trace.h"
#include "timing/jobs.h"
#include "timing/references.h"
#include "timing/rounding.h"
#include "ui/desktop/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/setup/setupsettings.h"
#include "ui/shared/referencelists.h"
#include "ui/timer/timerpage.h"
#include "ui/timer/timerslot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QPlainTextEdit>

namespace ui {

namespace {
void traceTimer1Stop(const store::Settings& settings, const TimerSlot& timer)
{
    const qint64 elapsed = timer.stoppedElapsed();
    const qint64 rounded = timing::roundDuration(elapsed, settings.roundingStep);
    store::trace(QString::number(elapsed));
    store::trace(QString::number(rounded));
    store::trace(store::durationText(rounded));
    store::trace(u'$' + QString::number(timing::costOf(rounded, settings.defaultRate)));
}

void putBackName(const TimerSlot& timer, const QString& name)
{
    timer.page().reference()->setEditText(name);
}
} // namespace

void stopTimer(TimerSlot& timer, MainWindow& window, store::Database& db, const store::Settings& settings)
{
    timer.stop();
    if (timer.index() == 0 && store::traceEnabled())
        traceTimer1Stop(settings, timer);

    const QString name = cleanListText(timer);
    timer.rate = rateFieldValue(timer);
    if (timing::isBlankName(name))
        return;
    // One action: one wait for a lock elsewhere. Nothing is shown when it fails; Save registers again.
    store::Transaction action(db);
    if (!action.isActive()) {
        db.traceLastError();
        return;
    }
    const timing::Registration reference = timing::registerReference(db, name, timer.rate);
    const bool kept = !reference.failed && action.commit();
    if (!reference.failed && !kept)
        db.traceLastError();
    if (kept && reference.added) {
        refillLists(window, db, keepOtherTimer(timer));
        putBackName(timer, name);
    }
}

void clearTimer(TimerSlot& timer, const store::Settings& settings)
{
    timer.resetToIdle(settings.defaultRate);
}

void saveTimer(TimerSlot& timer, MainWindow& window, store::Database& db, const store::Settings& settings,
               Dialogs& dialogs)
{
    timing::traceFirstApostrophe(timer.page().reference()->currentText());
    const QString name = cleanListText(timer);
    if (timing::isBlankName(name)) {
        dialogs.showError(QCoreApplication::translate("Verdalo", "To Save you MUST have a reference!"));
        return;
    }
    timer.rate = rateFieldValue(timer);
    // The reference and its job go in together, with one wait for a lock held elsewhere: a Save that
    // fails leaves neither behind.
    bool saved = false;
    timing::Registration reference;
    // The message names only what fails now.
    db.clearLastError();
    {
        store::Transaction action(db);
        // Without the transaction nothing runs: the statements would go in one by one, not together.
        if (action.isActive())
            reference = timing::registerReference(db, name, timer.rate);
        else
            db.traceLastError();
        const QString notes = timer.page().notes()->toPlainText();
        // A reference that could not be added has no row id: a job under it would belong to nobody and
        // never be reported, so it is refused like a job that cannot be written; so is a rate that
        // could not be stored with it.
        const bool written =
            action.isActive() && !reference.failed && !reference.rateFailed && reference.rowId != 0 &&
            timing::recordJob(db, reference.rowId, timer.stoppedElapsed(), notes, QDate::currentDate());
        saved = written && action.commit();
        if (written && !saved)
            db.traceLastError();
    }
    if (!saved) {
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "Error saving the job!\nThe timing is kept; try Save again."),
            db.lastError()));
        return;
    }
    if (reference.added) {
        refillLists(window, db, keepOtherTimer(timer));
        putBackName(timer, name);
    }
    timer.resetToIdle(settings.defaultRate);
}

} // namespace ui
