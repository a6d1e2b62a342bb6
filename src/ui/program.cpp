#include "ui/program.h"

#include "store/trace.h"
#include "timing/references.h"
#include "ui/about/about.h"
#include "ui/about/aboutpage.h"
#include "ui/data/datahandlers.h"
#include "ui/data/datapage.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/idlesource.h"
#include "ui/desktop/idlewatch.h"
#include "ui/desktop/traymenu.h"
#include "ui/mainwindow.h"
#include "ui/reports/reporthandlers.h"
#include "ui/reports/reportspage.h"
#include "ui/setup/backuphandlers.h"
#include "ui/setup/setuppage.h"
#include "ui/setup/setupsettings.h"
#include "ui/shared/referencelists.h"
#include "ui/timer/timercommands.h"
#include "ui/timer/timerhandlers.h"
#include "ui/timer/timerkeeper.h"
#include "ui/timer/timerpage.h"
#include "ui/timer/timerslot.h"

#include <QComboBox>

#include <utility>

namespace ui {

namespace {
// Reading thousands of references takes about as long as building the window, so the two overlap: the
// read runs on a thread of its own over the one connection, which nothing else uses until start() has
// taken the result. With the trace on it runs in its turn, so the trace keeps its order.
std::future<std::optional<std::vector<timing::Reference>>> readReferencesAside(store::Database& db)
{
    if (store::traceEnabled())
        return {};
    return std::async(std::launch::async, [&db] { return timing::listReferences(db); });
}
} // namespace

Program::Program(store::Settings& settings, store::Database& db, Dialogs& dialogs, timing::Clock steadyClock,
                 timing::Clock wallClock)
    : m_settings(settings), m_db(db), m_dialogs(dialogs), m_steadyClock(std::move(steadyClock)),
      m_references(readReferencesAside(db)), m_window(std::make_unique<MainWindow>(settings)),
      m_timer1(std::make_unique<TimerSlot>(0, *m_window, m_steadyClock)),
      m_timer2(std::make_unique<TimerSlot>(1, *m_window, m_steadyClock)),
      m_keeper(std::make_unique<TimerKeeper>(*m_timer1, *m_timer2, std::move(wallClock))),
      m_trayMenu(std::make_unique<TrayMenu>(*m_timer1, *m_timer2, m_window->programIcon())),
      m_commands(std::make_unique<TimerCommands>(*m_timer1, *m_timer2))
{
    connectPages();
}

// The window silences its pages first thing as it goes, so nothing it tears down reaches an operation.
Program::~Program()
{
    // The read may still run on the connection the caller closes next.
    if (m_references.valid())
        m_references.wait();
}

void Program::start()
{
    if (m_references.valid())
        fillLists(*m_window, m_references.get(), KeepNone);
    else
        refillLists(*m_window, m_db, KeepNone);
    m_keeper->restoreAndKeep();
}

void Program::watchIdleTime(std::unique_ptr<IdleSource> source, int idleMinutes)
{
    m_idleWatch =
        std::make_unique<IdleWatch>(*m_timer1, *m_timer2, m_dialogs, std::move(source), idleMinutes, m_steadyClock);
}

void Program::connectPages()
{
    MainWindow& window = *m_window;
    store::Database& db = m_db;
    store::Settings& settings = m_settings;
    Dialogs& dialogs = m_dialogs;
    for (int index = 0; index < 2; ++index) {
        TimerPage& page = window.timerPage(index);
        TimerSlot& timer = this->timer(index);
        connect(&page, &TimerPage::startPressed, this, [index, &timer] {
            if (index == 0)
                store::trace(QStringLiteral("You pressed Start1"));
            timer.startOrResume();
        });
        connect(&page, &TimerPage::stopPressed, this,
                [&timer, &window, &db, &settings] { stopTimer(timer, window, db, settings); });
        connect(&page, &TimerPage::pausePressed, this, [&timer] { timer.pause(); });
        connect(&page, &TimerPage::clearPressed, this, [&timer, &settings] { clearTimer(timer, settings); });
        connect(&page, &TimerPage::savePressed, this,
                [&timer, &window, &db, &settings, &dialogs] { saveTimer(timer, window, db, settings, dialogs); });
        connect(&page, &TimerPage::referenceEdited, this,
                [&timer, &db, &settings] { referenceListChanged(timer, db, settings); });
    }
    ReportsPage& reports = window.reportsPage();
    connect(&reports, &ReportsPage::reportRequested, this, [this, &reports, &db, &settings, &dialogs](ReportKind kind) {
        makeReport(kind, reports, *m_timer1, *m_timer2, db, settings, dialogs);
    });
    DataPage& data = window.dataPage();
    connect(&data, &DataPage::deleteTickedPressed, this,
            [&window, &db, &dialogs] { deleteTicked(window, db, dialogs); });
    connect(&data, &DataPage::deleteAllPressed, this,
            [&window, &db, &dialogs] { deleteEverything(window, db, dialogs); });
    connect(&data, &DataPage::deleteBeforePressed, this,
            [&data, &db, &settings, &dialogs] { deleteBefore(data, db, settings, dialogs); });
    SetupPage& setup = window.setupPage();
    connect(&setup, &SetupPage::restorePressed, this, [this, &window, &db, &settings, &dialogs] {
        if (restoreBackup(window, db, settings, dialogs, m_keeper.get())) {
            m_endNow = true;
            Q_EMIT endNowRequested();
        }
    });
    connect(&setup, &SetupPage::hourlyRateEdited, this,
            [this, &setup, &settings] { defaultRateEdited(setup, *m_timer1, *m_timer2, settings); });
    // The settings follow the Setup page as it is edited, so no operation reads numbers out of its fields.
    connect(setup.rounding(), &QComboBox::currentTextChanged, this,
            [&setup, &settings] { roundingChosen(setup, settings); });
    roundingChosen(setup, settings);
    connect(&window.aboutPage(), &AboutPage::linkActivated, this,
            [&dialogs] { dialogs.openExternally(productWebPage(), {}); });
}

} // namespace ui
