#pragma once

#include <QString>

namespace ui {

/// The number of every control the program reads, writes or hears from; each control carries its number
/// as its object name.
enum class Control : int {
    ReportListing = 31,
    ReportReference = 32,

    Start1 = 100,
    Stop1 = 101,
    Pause1 = 102,
    Clear1 = 103,
    Save1 = 104,
    Display1 = 105,
    Notes1 = 106,
    Reference1 = 107,

    Start2 = 108,
    Stop2 = 109,
    Pause2 = 110,
    Clear2 = 111,
    Save2 = 112,
    Display2 = 113,
    Notes2 = 114,
    Reference2 = 115,

    Rate1 = 116,
    Rate2 = 117,

    Unreported = 118,
    AllRecords = 119,
    DateRange = 120,
    DateFromLabel = 121,
    DateFrom = 122,
    DateToLabel = 123,
    DateTo = 124,
    Pdf = 125,
    Csv = 126,

    HourlyRate = 129,
    Rounding = 130,

    ProductName = 134,
    WebLink = 135,
    Restore = 136,

    ReferenceTable = 137,
    DeleteTicked = 138,
    DeleteAll = 139,
    DeleteBefore = 140,
    BeforeDate = 141,

    Window = 143,
    TabPanel = 144,

    // Controls the window gained since: numbered on from the last number in use (145, the About page's
    // logo).
    Preferences = 146,
    // The Reports page's button that opens the Jobs window.
    Jobs = 147,

    // The Jobs window, a window of its own: its controls are numbered on after the main window's.
    JobsWindow = 160,
    JobsReference = 161,
    JobsUnreported = 162,
    JobsAllRecords = 163,
    JobsDateRange = 164,
    JobsDateFrom = 165,
    JobsDateTo = 166,
    JobsTable = 167,
    JobsTotals = 168,
    JobsAdd = 169,
    JobsDelete = 170,
    JobsUndo = 171,
    JobsRedo = 172,
    JobsDateFromLabel = 173,
    JobsDateToLabel = 174,
    // The Reports page's button that opens the Summary window.
    Summary = 148,
    // The Setup page's line naming the shared database the data is in (hidden with timer.dat).
    SharedDatabase = 149,

    // The Summary window, a window of its own: its controls are numbered on after the main window's.
    SummaryWindow = 180,
    SummaryPeriod = 181,
    SummaryFrom = 182,
    SummaryTo = 183,
    SummaryBuckets = 184,
    SummaryChart = 185,
    SummaryTable = 186,
    SummaryCsv = 187,
    SummaryPdf = 188,
    SummaryByPerson = 189,
};

/// The object name a control carries: its number in decimal.
inline QString objectNameOf(Control control)
{
    return QString::number(int(control));
}

/// The controls of one timer's page.
struct TimerControls {
    Control start, stop, pause, clear, save, display, reference, rate, notes;
};

/// The controls of Timer 1 (index 0) or Timer 2 (index 1).
inline const TimerControls& timerControls(int index)
{
    static const TimerControls timers[] = {
        {Control::Start1, Control::Stop1, Control::Pause1, Control::Clear1, Control::Save1, Control::Display1,
         Control::Reference1, Control::Rate1, Control::Notes1},
        {Control::Start2, Control::Stop2, Control::Pause2, Control::Clear2, Control::Save2, Control::Display2,
         Control::Reference2, Control::Rate2, Control::Notes2},
    };
    return timers[index];
}

/// The indexes of the tab panel's pages.
enum class Page : int { Timer1 = 0, Timer2 = 1, Reports = 2, Data = 3, Setup = 4, About = 5 };

} // namespace ui
