#include "ui/program.h"

#include "store/trace.h"
#include "ui/about.h"
#include "ui/aboutpage.h"
#include "ui/backuphandlers.h"
#include "ui/datahandlers.h"
#include "ui/datapage.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/referencelists.h"
#include "ui/reporthandlers.h"
#include "ui/reportspage.h"
#include "ui/session.h"
#include "ui/setuppage.h"
#include "ui/setupsettings.h"
#include "ui/timerhandlers.h"
#include "ui/timerkeeper.h"
#include "ui/timerpage.h"
#include "ui/timerslot.h"

#include <QComboBox>

#include <utility>

namespace ui {

Program::Program(store::Settings& settings, store::Database& db, Dialogs& dialogs, timing::Clock steadyClock,
                 timing::Clock wallClock)
    : m_window(std::make_unique<MainWindow>(settings)),
      m_timer1(std::make_unique<TimerSlot>(0, *m_window, steadyClock)),
      m_timer2(std::make_unique<TimerSlot>(1, *m_window, std::move(steadyClock))),
      m_keeper(std::make_unique<TimerKeeper>(*m_window, *m_timer1, *m_timer2, std::move(wallClock))),
      m_session(std::make_unique<Session>(Session{*m_window, db, settings, dialogs, *m_timer1, *m_timer2}))
{
    m_session->keeper = m_keeper.get();
    connectPages();
}

// The window silences its pages first thing as it goes, so nothing it tears down reaches an operation.
Program::~Program() = default;

void Program::start()
{
    refillLists(*m_window, m_session->db, KeepNone);
    m_keeper->restoreAndKeep();
}

void Program::connectPages()
{
    Session& s = *m_session;
    for (int index = 0; index < 2; ++index) {
        TimerPage& page = m_window->timerPage(index);
        TimerSlot& timer = this->timer(index);
        connect(&page, &TimerPage::startPressed, this, [index, &timer] {
            if (index == 0)
                store::trace(QStringLiteral("You pressed Start1"));
            timer.startOrResume();
        });
        connect(&page, &TimerPage::stopPressed, this, [&s, &timer] { stopTimer(s, timer); });
        connect(&page, &TimerPage::pausePressed, this, [&timer] { timer.pause(); });
        connect(&page, &TimerPage::clearPressed, this, [&s, &timer] { clearTimer(s, timer); });
        connect(&page, &TimerPage::savePressed, this, [&s, &timer] { saveTimer(s, timer); });
        connect(&page, &TimerPage::referenceEdited, this, [&s, &timer] { referenceListChanged(s, timer); });
    }
    connect(&m_window->reportsPage(), &ReportsPage::reportRequested, this,
            [&s](ReportKind kind) { makeReport(s, kind); });
    DataPage& data = m_window->dataPage();
    connect(&data, &DataPage::deleteTickedPressed, this, [&s] { deleteTicked(s); });
    connect(&data, &DataPage::deleteAllPressed, this, [&s] { deleteEverything(s); });
    connect(&data, &DataPage::deleteBeforePressed, this, [&s] { deleteBefore(s); });
    SetupPage& setup = m_window->setupPage();
    connect(&setup, &SetupPage::restorePressed, this, [this, &s] {
        restoreBackup(s);
        if (s.endNow)
            Q_EMIT endNowRequested();
    });
    connect(&setup, &SetupPage::hourlyRateEdited, this, [&s] { defaultRateEdited(s); });
    // The settings follow the Setup page as it is edited, so no operation reads numbers out of its fields.
    connect(setup.rounding(), &QComboBox::currentTextChanged, this, [&s] { roundingChosen(s); });
    roundingChosen(s);
    connect(&m_window->aboutPage(), &AboutPage::linkActivated, this,
            [&s] { s.dialogs.openExternally(productWebPage()); });
}

} // namespace ui
