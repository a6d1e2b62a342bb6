/*
 * Maps a control number to the call that does its work on the session; the two timers share their
 * cases through a slot picked beforehand. The event type matters only to the reference lists.
 * Whatever the switch did, control then passes to the date-range step, which reacts to the three
 * range choices and ignores other controls.
 */
#include "ui/dispatcher.h"

#include "store/trace.h"
#include "ui/about.h"
#include "ui/backuphandlers.h"
#include "ui/datahandlers.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/referencelists.h"
#include "ui/reporthandlers.h"
#include "ui/session.h"
#include "ui/setuppage.h"
#include "ui/timerhandlers.h"
#include "ui/timerslot.h"

namespace ui {

Dispatcher::Dispatcher(Session& session) : m_session(session) {}

void Dispatcher::dispatch(Control control, EventType type)
{
    Session& s = m_session;
    // Which timer a timer control belongs to: Timer 1's are numbered below Timer 2's, all but its rate field.
    TimerSlot& timer = s.timer(control < Control::Start2 || control == Control::Rate1 ? 0 : 1);
    // The slot is picked for every control, even one that belongs to no timer; the cases of those
    // controls leave it unused.
    switch (control) {
    case Control::Start1:
        store::trace(QStringLiteral("You pressed Start1"));
        timer.startOrResume();
        break;
    case Control::Start2:
        timer.startOrResume();
        break;
    case Control::Stop1:
    case Control::Stop2:
        stopTimer(s, timer);
        break;
    case Control::Pause1:
    case Control::Pause2:
        timer.pause();
        break;
    case Control::Clear1:
    case Control::Clear2:
        clearTimer(s, timer);
        break;
    case Control::Save1:
    case Control::Save2:
        saveTimer(s, timer);
        break;
    case Control::Reference1:
    case Control::Reference2:
        // Other events from a reference list do nothing here.
        if (type == EventType::Changed)
            referenceListChanged(s, timer);
        break;
    case Control::Pdf:
        makeReport(s, ReportKind::Pdf);
        break;
    case Control::Csv:
        makeReport(s, ReportKind::Csv);
        break;
    case Control::Restore:
        restoreBackup(s);
        break;
    case Control::DeleteTicked:
        deleteTicked(s);
        break;
    case Control::DeleteAll:
        deleteEverything(s);
        break;
    case Control::DeleteBefore:
        deleteBefore(s);
        break;
    case Control::WebLink:
        s.dialogs.openExternally(productWebPage());
        break;
    case Control::HourlyRate:
        defaultRateEdited(s);
        break;
    // DateRange, Unreported and AllRecords have no case of their own and land here; their effect
    // comes from applyDateRangeStep() below, so this must not return.
    default:
        break;
    }
    applyDateRangeStep(control);
}

// Shows the date fields and their labels for DateRange and hides them for Unreported and
// AllRecords. The early return for other controls matters because this runs after each event:
// without it, pressing Start with a date range chosen would hide the dates.
void Dispatcher::applyDateRangeStep(Control control)
{
    bool show = false;
    if (control == Control::DateRange)
        show = true;
    else if (control != Control::Unreported && control != Control::AllRecords)
        return;
    for (Control c : {Control::DateFrom, Control::DateTo, Control::DateFromLabel, Control::DateToLabel})
        m_session.window.widget(c)->setVisible(show);
}

} // namespace ui
