#include "ui/program.h"

#include "store/changewatch.h"
#include "store/connectiontext.h"
#include "store/database.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/trace.h"
#include "store/userconfig.h"
#include "timing/references.h"
#include "timing/timerslot.h"
#include "ui/about/about.h"
#include "ui/about/aboutpage.h"
#include "ui/data/datahandlers.h"
#include "ui/data/datapage.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/hint.h"
#include "ui/desktop/idlesource.h"
#include "ui/desktop/idlewatch.h"
#include "ui/desktop/reminder.h"
#include "ui/desktop/sleepwatch.h"
#include "ui/desktop/traymenu.h"
#include "ui/desktop/windowplacement.h"
#include "ui/jobs/addjobdialog.h"
#include "ui/jobs/jobscommands.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsmodel.h"
#include "ui/jobs/jobsoperations.h"
#include "ui/jobs/jobswindow.h"
#include "ui/mainwindow.h"
#include "ui/reports/reporthandlers.h"
#include "ui/reports/reportspage.h"
#include "ui/setup/backuphandlers.h"
#include "ui/setup/preferencesdialog.h"
#include "ui/setup/setuppage.h"
#include "ui/setup/setupsettings.h"
#include "ui/shared/money.h"
#include "ui/shared/referencelists.h"
#include "ui/shared/referencemodels.h"
#include "ui/summary/summarycommands.h"
#include "ui/summary/summarywindow.h"
#include "ui/timer/timerbinding.h"
#include "ui/timer/timercommands.h"
#include "ui/timer/timerkeeper.h"
#include "ui/timer/timeroperations.h"
#include "ui/timer/timerpage.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QInputDialog>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>

#include <utility>

namespace ui {

namespace {
// The group of verdalo.conf that keeps the Summary window's place.
const QString jobsPlaceGroup = QStringLiteral("JobsWindow");
const QString summaryPlaceGroup = QStringLiteral("SummaryWindow");

// Marks an action of the window's own controls while it runs.
class WindowAction {
public:
    explicit WindowAction(int& depth) : m_depth(depth) { ++m_depth; }
    ~WindowAction() { --m_depth; }
    WindowAction(const WindowAction&) = delete;
    WindowAction& operator=(const WindowAction&) = delete;

private:
    int& m_depth;
};

// Reading thousands of references takes about as long as building the window, so the two overlap: the
// read runs on a thread of its own over the one connection, which the program is handed only when
// start() has taken the result. With the trace on it runs in its turn, so the trace keeps its order.
} // namespace

std::future<ReferencesRead> readReferencesAside(store::Database& db)
{
    return std::async(store::traceEnabled() ? std::launch::deferred : std::launch::async,
                      [&db] { return timing::listReferences(db); });
}

Program::Program(store::Settings& settings, std::future<ReferencesRead> references, Dialogs& dialogs,
                 timing::Clock steadyClock, timing::Clock wallClock, timing::SleepClock sleepClock)
    : m_settings(settings), m_dialogs(dialogs), m_steadyClock(std::move(steadyClock)),
      m_references(std::move(references)),
      m_window(std::make_unique<MainWindow>(settings, nullptr, PageControls::WhenNeeded)),
      m_timers{std::make_unique<timing::TimerSlot>(0, m_steadyClock),
               std::make_unique<timing::TimerSlot>(1, m_steadyClock)},
      m_bindings{std::make_unique<TimerBinding>(*m_timers[0], m_window->timerPage(0), *m_window),
                 std::make_unique<TimerBinding>(*m_timers[1], m_window->timerPage(1), *m_window)},
      m_operations(std::make_unique<TimerOperations>(*m_timers[0], *m_timers[1], settings, dialogs)),
      m_keeper(std::make_unique<TimerKeeper>(*m_timers[0], *m_timers[1], std::move(wallClock), sleepClock)),
      m_trayMenu(std::make_unique<TrayMenu>(*m_operations, m_window->programIcon())),
      m_commands(std::make_unique<TimerCommands>(*m_operations)), m_jobsHistory(std::make_unique<JobsHistory>(dialogs)),
      m_jobsOperations(std::make_unique<JobsOperations>(*m_jobsHistory, dialogs)), m_sleepClock(std::move(sleepClock))
{
    m_jobsOperations->setSettings(&settings);
    connect(m_keeper.get(), &TimerKeeper::keepingFailed, this,
            [this](const QString&, bool whileTyping) { tellKeepingFailed(whileTyping || m_windowActions > 0); });
    connect(m_keeper.get(), &TimerKeeper::keptAgain, this, [this] { m_trayMenu->setProblem(QString()); });
    m_jobsCommands = std::make_unique<JobsCommands>(*m_jobsOperations);
    m_summaryCommands = std::make_unique<SummaryCommands>(settings);
}

// The window silences its pages first thing as it goes, so nothing it tears down reaches an operation. A
// read not taken by start() may still run on the connection the caller closes next: the future of a read
// on a thread of its own waits for it as it goes. An open Jobs or Summary window keeps its place for the next
// run.
Program::~Program()
{
    if (m_jobsWindow && m_jobsWindow->isVisible())
        keepJobsWindowPlace();
    if (m_summaryWindow && m_summaryWindow->isVisible())
        keepSummaryPlace();
    m_changeWatch.reset();
    m_summaryWindow.reset();
    m_jobsWindow.reset();
    m_jobsModel.reset();
}

void Program::start(store::Database& db)
{
    m_db = &db;
    m_operations->setDatabase(db);
    m_jobsOperations->setDatabase(&db);
    m_summaryCommands->setDatabase(&db);
    // Connected before anything is filled in or taken up, as when they were connected with the window.
    connectPages(db);
    if (!fillLists(*m_window, m_references.get(), KeepNone, &db))
        tell(listsNotRefilledMessage(db.lastError()), true);
    m_keeper->restoreAndKeep(db);
    if (db.isShared()) {
        m_changeWatch = std::make_unique<store::ChangeWatch>(db);
        connect(m_changeWatch.get(), &store::ChangeWatch::changed, this, &Program::showOthersChanges);
    }
}

void Program::showOthersChanges(const QSet<QString>& tables)
{
    if (!m_db)
        return;
    QStringList names(tables.begin(), tables.end());
    names.sort();
    store::trace(QStringLiteral("Changed elsewhere: ") + names.join(QStringLiteral(", ")));
    const bool references = tables.contains(QStringLiteral("refs"));
    const bool jobs = tables.contains(QStringLiteral("jobs"));
    if (references)
        reloadReferenceLists();
    if ((references || jobs) && m_jobsWindow && m_jobsWindow->isVisible())
        reloadJobsKeepingPlace();
    if ((references || jobs) && m_summaryWindow && m_summaryWindow->isVisible())
        m_summaryWindow->refresh();
    if (tables.contains(QStringLiteral("system")))
        takeOthersSettings();
}

// The lists filled again keep the timers' typed texts, the Reports page's choice and the Data page's ticks
// and current row, wherever their names are still listed.
void Program::reloadReferenceLists()
{
    QComboBox* reports = m_window->reportsPage().controlsBuilt() ? m_window->reportsPage().reference() : nullptr;
    const QString reportsChoice = reports ? reports->currentText() : QString();
    ReferenceTable& table = m_window->dataPage().table();
    QSet<QString> ticked;
    for (const ReferenceRow& row : table.rows())
        if (row.ticked)
            ticked.insert(row.name);
    QTreeView* dataList = m_window->dataPage().controlsBuilt() ? m_window->dataPage().references() : nullptr;
    const QString dataCurrent = dataList && dataList->currentIndex().isValid()
                                    ? table.rows()[std::size_t(dataList->currentIndex().row())].name
                                    : QString();
    if (!refillLists(*m_window, *m_db, KeepBoth))
        return;
    if (reports && !reportsChoice.isEmpty())
        reports->setCurrentIndex(reports->findText(reportsChoice, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    for (int i = 0; i < int(table.rows().size()); ++i) {
        const QString& name = table.rows()[std::size_t(i)].name;
        if (ticked.contains(name))
            table.setTicked(i, true);
        if (dataList && !dataCurrent.isEmpty() && name == dataCurrent)
            dataList->setCurrentIndex(table.index(i, 0));
    }
}

// The Jobs window read again for its reference: the current and chosen rows that remain stay chosen, and
// the view stays where it was scrolled to.
void Program::reloadJobsKeepingPlace()
{
    QTableView* table = m_jobsWindow->table();
    const int scrolled = table->verticalScrollBar()->value();
    const qint64 current = table->currentIndex().isValid() ? m_jobsModel->rowIdAt(table->currentIndex().row()) : 0;
    const int currentColumn = table->currentIndex().column();
    std::vector<qint64> chosen = chosenJobs();
    const QString name = m_jobsWindow->reference();
    const timing::Found found = name.isEmpty() ? timing::Found{} : timing::findReference(*m_db, name);
    const report::JobSelection selection{m_jobsWindow->selection(), m_jobsWindow->dateFrom(), m_jobsWindow->dateTo()};
    if (found.failed || !m_jobsModel->load(found.rowId, name, selection)) {
        store::trace(QStringLiteral("Error reading the jobs again"));
        m_db->traceLastError();
        return;
    }
    QItemSelection keep;
    for (const qint64 rowId : chosen)
        if (const int row = m_jobsModel->rowOf(rowId); row >= 0)
            keep.select(m_jobsModel->index(row, 0), m_jobsModel->index(row, JobsModel::ColumnCount - 1));
    if (const int row = current ? m_jobsModel->rowOf(current) : -1; row >= 0)
        table->selectionModel()->setCurrentIndex(m_jobsModel->index(row, std::max(currentColumn, 0)),
                                                 QItemSelectionModel::NoUpdate);
    table->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    table->verticalScrollBar()->setValue(scrolled);
}

// A colleague's rate or rounding shows on the Setup page, and applies, unless this run has that one edited
// (the page's differs from what the system row held) or its field has the focus.
void Program::takeOthersSettings()
{
    store::Settings read = m_settings;
    if (store::loadSystemRow(*m_db, read) != store::SystemRowLoad::Loaded)
        return;
    SetupPage& setup = m_window->setupPage();
    QLineEdit* rate = setup.hourlyRate();
    if (read.storedRate != m_settings.storedRate && !rate->hasFocus() &&
        rate->text() == QString::number(m_settings.storedRate)) {
        rate->setText(QString::number(read.storedRate));
        m_settings.storedRate = read.storedRate;
        defaultRateEdited(setup, timer(0), timer(1), m_settings);
    }
    QComboBox* rounding = setup.rounding();
    if (read.storedRounding != m_settings.storedRounding && !rounding->hasFocus() &&
        rounding->currentText() == QString::number(m_settings.storedRounding)) {
        const int index = rounding->findText(QString::number(read.storedRounding));
        if (index >= 0) {
            m_settings.storedRounding = read.storedRounding;
            rounding->setCurrentIndex(index);
        }
    }
}

void Program::useSharedDatabase(const QString& database)
{
    m_sharedDatabase = database;
    m_window->showSharedDatabase(store::withPasswordMasked(database));
}

void Program::watchIdleTime(std::unique_ptr<IdleSource> source, int idleMinutes)
{
    m_idleWatch = std::make_unique<IdleWatch>(*m_timers[0], *m_timers[1], m_dialogs, std::move(source), idleMinutes,
                                              m_steadyClock);
}

void Program::watchSleep(int idleMinutes)
{
    if (!m_sleepClock)
        return;
    m_sleepWatch = std::make_unique<SleepWatch>(*m_timers[0], *m_timers[1], m_dialogs, idleMinutes, m_sleepClock);
    // What start() takes up is settled once the window runs, as a question the user can answer.
    QTimer::singleShot(0, m_sleepWatch.get(), [watch = m_sleepWatch.get()] { watch->settleRestored(); });
}

void Program::remindWhenNoTimerRuns(std::unique_ptr<IdleSource> source, int remindMinutes)
{
    m_reminder = std::make_unique<Reminder>(*m_operations, m_dialogs, std::move(source), remindMinutes, m_steadyClock);
}

void Program::followPreferences(const QString& configPath, IdleSources idleSources)
{
    m_configPath = configPath;
    m_idleSources = std::move(idleSources);
    const store::UserPreferences preferences = store::readUserPreferences(configPath);
    watchIdleTime(m_idleSources(), preferences.idleMinutes);
    watchSleep(preferences.idleMinutes);
    remindWhenNoTimerRuns(m_idleSources(), preferences.remindMinutes);
    applyCurrency(preferences.currency);
}

void Program::applyCurrency(const QString& symbol)
{
    if (symbol == m_currency)
        return;
    m_currency = symbol;
    for (int index = 0; index < 2; ++index)
        m_window->timerPage(index).setCurrency(symbol);
    m_window->setupPage().setCurrency(symbol);
    if (m_jobsWindow)
        showJobsTotals();
    Q_EMIT currencyChanged(symbol);
}

PreferencesDialog* Program::preferencesDialog() const
{
    return m_preferences.data();
}

void Program::openPreferences()
{
    if (m_preferences) {
        m_preferences->raise();
        m_preferences->activateWindow();
        return;
    }
    if (QApplication::activeModalWidget())
        return;
    // Read again: the file may have been edited since the start.
    const QString configPath = m_configPath.isEmpty() ? store::userConfigPath() : m_configPath;
    auto* dialog = new PreferencesDialog(store::readUserPreferences(configPath),
                                         m_idleSources ? m_idleSources() : nullptr, m_window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    m_preferences = dialog;
    connect(dialog, &QDialog::accepted, this,
            [this, dialog, configPath] { applyPreferences(configPath, dialog->preferences()); });
    dialog->show();
}

void Program::applyPreferences(const QString& configPath, const store::UserPreferences& preferences)
{
    store::trace(QStringLiteral("IdleMinutes=%1, RemindMinutes=%2 into %3")
                     .arg(preferences.idleMinutes)
                     .arg(preferences.remindMinutes)
                     .arg(configPath));
    if (preferences.currency != m_currency)
        store::trace(QStringLiteral("Currency=%1 into %2").arg(preferences.currency, configPath));
    if (preferences.database != store::readDatabase(configPath))
        store::trace(QStringLiteral("Database=%1 into %2, for the next start")
                         .arg(store::withPasswordMasked(preferences.database), configPath));
    QString why;
    if (store::writeUserPreferences(configPath, preferences, &why)) {
        store::trace(QStringLiteral("Updated verdalo.conf"));
    } else {
        store::trace(QStringLiteral("Error writing verdalo.conf: ") + why);
        // After the dialog has gone, not under it.
        QTimer::singleShot(0, m_window.get(), [this, configPath, why] {
            m_dialogs.showError(
                tr("The preferences could not be kept in %1; they apply until Verdalo ends.\n%2").arg(configPath, why));
        });
    }
    if (m_idleWatch)
        m_idleWatch->setIdleMinutes(preferences.idleMinutes);
    if (m_sleepWatch)
        m_sleepWatch->setIdleMinutes(preferences.idleMinutes);
    if (m_reminder)
        m_reminder->setRemindMinutes(preferences.remindMinutes);
    applyCurrency(preferences.currency);
}

void Program::connectPages(store::Database& db)
{
    MainWindow& window = *m_window;
    store::Settings& settings = m_settings;
    Dialogs& dialogs = m_dialogs;
    TimerOperations& operations = *m_operations;
    int& depth = m_windowActions;
    for (int index = 0; index < 2; ++index) {
        TimerPage& page = window.timerPage(index);
        connect(&page, &TimerPage::startPressed, this, [&operations, &depth, index] {
            const WindowAction action(depth);
            (void)operations.startOrResume(index);
        });
        connect(&page, &TimerPage::stopPressed, this, [this, &operations, &depth, index] {
            const WindowAction action(depth);
            if (operations.stop(index).done())
                m_pageStoppedAt[std::size_t(index)] = m_steadyClock();
        });
        connect(&page, &TimerPage::pausePressed, this, [&operations, &depth, index] {
            const WindowAction action(depth);
            (void)operations.pause(index);
        });
        connect(&page, &TimerPage::clearPressed, this, [this, &operations, &depth, index] {
            // Clear takes Stop's place: the second click of a double-click on Stop lands on it.
            if (withinDoubleClick(m_pageStoppedAt[std::size_t(index)]))
                return;
            const WindowAction action(depth);
            (void)operations.clear(index);
        });
        connect(&page, &TimerPage::savePressed, this, [&operations, &depth, index] {
            const WindowAction action(depth);
            (void)operations.save(index);
        });
        connect(&page, &TimerPage::switchRequested, this, [&operations, &depth, index] {
            const WindowAction action(depth);
            (void)operations.askAndSwitch(index);
        });
        connect(&page, &TimerPage::setTimeRequested, this, [&operations, &depth, index] {
            const WindowAction action(depth);
            (void)operations.askAndSetTime(index);
        });
        connect(m_bindings[std::size_t(index)].get(), &TimerBinding::referenceEdited, this,
                [&operations, index] { operations.referenceEdited(index); });
    }
    connect(&operations, &TimerOperations::referenceAdded, this, &Program::referenceAdded);
    ReportsPage& reports = window.reportsPage();
    connect(&reports, &ReportsPage::reportRequested, this, [this, &reports, &db, &settings, &dialogs](ReportKind kind) {
        const WindowAction action(m_windowActions);
        makeReport(kind, reports, timer(0), timer(1), db, settings, dialogs, m_currency);
    });
    connect(&reports, &ReportsPage::reportRequested, this, [this](ReportKind) {
        // The report may have marked the jobs the window lists.
        if (m_jobsWindow && m_jobsWindow->isVisible() &&
            m_jobsWindow->reference() == m_window->reportsPage().reference()->currentText())
            loadJobs();
    });
    connect(&reports, &ReportsPage::jobsRequested, this, [this, &reports] {
        const QString name = reports.reference()->currentText();
        if (name.isEmpty()) {
            showHint(reports.findChild<QWidget*>(objectNameOf(Control::Jobs)), tr("Choose a reference first."));
            return;
        }
        openJobs(name);
    });
    DataPage& data = window.dataPage();
    connect(&data, &DataPage::deleteTickedPressed, this, [this, &window, &db, &dialogs] {
        deleteTicked(window, db, dialogs);
        followDeletion();
    });
    connect(&data, &DataPage::deleteAllPressed, this, [this, &window, &db, &dialogs] {
        deleteEverything(window, db, dialogs);
        followDeletion();
    });
    connect(&data, &DataPage::deleteBeforePressed, this, [this, &data, &db, &settings, &dialogs] {
        deleteBefore(data, db, settings, dialogs);
        followDeletion();
    });
    connect(&data, &DataPage::jobsRequested, this, &Program::openJobs);
    connect(m_trayMenu.get(), &TrayMenu::jobsRequested, this, [this] { openJobs(referenceForJobs()); });
    connect(&operations, &TimerOperations::jobSaved, this, [this](int, qint64 rowId) { jobSaved(rowId); });
    // A job moved to a new name made a reference: the lists are filled again, keeping what the timers hold.
    connect(m_jobsOperations.get(), &JobsOperations::referenceAdded, this, [this] {
        if (!refillLists(*m_window, *m_db, KeepBoth))
            tell(listsNotRefilledMessage(m_db->lastError()), m_windowActions > 0);
    });
    SetupPage& setup = window.setupPage();
    connect(&setup, &SetupPage::restorePressed, this, [this, &window, &db, &settings, &dialogs] {
        if (isShared()) {
            store::trace(QStringLiteral("Restore refused: the data is in a shared database"));
            dialogs.showError(sharedRestoreMessage());
            return;
        }
        if (restoreBackup(window, db, settings, dialogs, m_keeper.get())) {
            m_endNow = true;
            Q_EMIT endNowRequested();
        }
    });
    connect(&setup, &SetupPage::hourlyRateEdited, this,
            [this, &setup, &settings] { defaultRateEdited(setup, timer(0), timer(1), settings); });
    // The settings follow the Setup page as it is edited, so no operation reads numbers out of its fields.
    connect(setup.rounding(), &QComboBox::currentTextChanged, this,
            [&setup, &settings] { roundingChosen(setup, settings); });
    roundingChosen(setup, settings);
    connect(&window.aboutPage(), &AboutPage::linkActivated, this,
            [&dialogs] { dialogs.openExternally(productWebPage(), {}); });
    connect(&setup, &SetupPage::preferencesPressed, this, &Program::openPreferences);
    connect(&reports, &ReportsPage::summaryRequested, this, &Program::openSummary);
    connect(m_trayMenu.get(), &TrayMenu::summaryRequested, this, [this] { openSummary(); });
    // From the tray the window comes to the front first, so the dialog is not left behind it.
    connect(m_trayMenu.get(), &TrayMenu::preferencesRequested, this, [this] {
        Q_EMIT m_trayMenu->showRequested();
        openPreferences();
    });
}

// The Summary window: made when first asked for, in the place it was last; its place is kept in
// verdalo.conf whenever it is closed. A double-click on a reference's cell opens the Jobs window on that
// reference's jobs over the cell's days.
void Program::openSummary()
{
    if (!m_db)
        return;
    if (!m_summaryWindow) {
        m_summaryWindow = std::make_unique<SummaryWindow>(*m_db, m_settings, m_dialogs);
        SummaryWindow& summary = *m_summaryWindow;
        summary.setWindowIcon(m_window->programIcon());
        summary.setCurrency(m_currency);
        connect(this, &Program::currencyChanged, &summary, &SummaryWindow::setCurrency);
        placeWindow(summary, store::readWindowPlace(configPath(), summaryPlaceGroup));
        connect(&summary, &SummaryWindow::hidden, this, &Program::keepSummaryPlace);
        connect(&summary, &SummaryWindow::jobsWanted, this, &Program::openJobsWithin);
    }
    m_summaryWindow->show();
    m_summaryWindow->raise();
    m_summaryWindow->activateWindow();
}

void Program::openJobsWithin(const QString& reference, const QDate& from, const QDate& to)
{
    // The range is set before the window reads its rows, so they are read once, for it.
    const auto chooseRange = [this, from, to] {
        const QSignalBlocker quiet(m_jobsWindow.get());
        m_jobsWindow->dateFromField()->setDate(from);
        m_jobsWindow->dateToField()->setDate(to);
        m_jobsWindow->dateRange()->setChecked(true);
    };
    if (m_jobsWindow)
        chooseRange();
    openJobs(reference);
    if (m_jobsWindow && m_jobsWindow->selection() != report::Selection::DateRange) {
        chooseRange();
        loadJobs();
    }
}

void Program::keepSummaryPlace()
{
    keepPlace(*m_summaryWindow, summaryPlaceGroup);
}

// A place already kept is not written again: closing a window that did not move touches no file.
void Program::keepPlace(const QWidget& window, const QString& group)
{
    const QRect place = keptPlaceOf(window);
    if (store::readWindowPlace(configPath(), group) == place)
        return;
    QString why;
    if (!store::writeWindowPlace(configPath(), group, place, &why))
        store::trace(QStringLiteral("Error writing verdalo.conf: ") + why);
}

bool Program::withinDoubleClick(std::optional<qint64> since) const
{
    return since && m_steadyClock() - *since < QApplication::doubleClickInterval();
}

// Told once a failing spell; the tray's tooltip says it until the timers are kept again.
void Program::tellKeepingFailed(bool fromWindow)
{
    const QString message = m_keeper->failureMessage();
    m_trayMenu->setProblem(message.section(u'\n', 0, 0));
    tell(message, fromWindow);
}

void Program::tell(const QString& message, bool fromWindow)
{
    if (!fromWindow) {
        m_dialogs.notify(message);
        return;
    }
    // After the action that met it, not in its middle.
    QTimer::singleShot(0, m_window.get(), [this, message] { m_dialogs.showError(message); });
}

// The lists are filled again with the new reference, keeping the other timer's text; the list of the timer
// that added it shows its reference again.
void Program::referenceAdded(int index)
{
    timing::TimerSlot& added = timer(index);
    const QString name = added.reference();
    const bool refilled = refillLists(*m_window, *m_db, keepOtherTimer(index));
    added.setReference(name);
    if (!refilled)
        tell(listsNotRefilledMessage(m_db->lastError()), m_windowActions > 0);
}

QString Program::configPath() const
{
    return m_configPath.isEmpty() ? store::userConfigPath() : m_configPath;
}

QString Program::referenceForJobs() const
{
    if (m_jobsWindow && !m_jobsWindow->reference().isEmpty())
        return m_jobsWindow->reference();
    const QString chosen = m_window->reportsPage().reference()->currentText();
    if (!chosen.isEmpty())
        return chosen;
    for (const int index : {0, 1}) {
        const QString name = timer(index).reference().trimmed();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void Program::openJobs(const QString& reference)
{
    if (!m_db)
        return;
    if (!m_jobsWindow) {
        m_jobsWindow = std::make_unique<JobsWindow>(m_window->referenceNames(), m_settings.dateFormat);
        m_jobsWindow->setWindowIcon(m_window->programIcon());
        placeWindow(*m_jobsWindow, store::readWindowPlace(configPath(), jobsPlaceGroup));
        connect(m_jobsWindow.get(), &JobsWindow::closed, this, &Program::keepJobsWindowPlace);
        connect(m_jobsWindow.get(), &JobsWindow::referenceChosen, this, &Program::loadJobs);
        connect(m_jobsWindow.get(), &JobsWindow::selectionChanged, this, &Program::loadJobs);
        connectJobsWindow();
    }
    m_jobsWindow->setReference(reference);
    m_jobsWindow->showAndRaise();
    loadJobs();
    m_jobsWindow->table()->setFocus();
}

void Program::loadJobs()
{
    if (!m_jobsModel || !m_db)
        return;
    const QString name = m_jobsWindow->reference();
    const timing::Found found = name.isEmpty() ? timing::Found{} : timing::findReference(*m_db, name);
    const report::JobSelection selection{m_jobsWindow->selection(), m_jobsWindow->dateFrom(), m_jobsWindow->dateTo()};
    if (found.failed || !m_jobsModel->load(found.rowId, name, selection))
        m_dialogs.showError(store::withCause(tr("Error reading the jobs of %1").arg(name), m_db->lastError()));
    QTableView* table = m_jobsWindow->table();
    if (!table->currentIndex().isValid() && m_jobsModel->rowCount() > 0)
        table->setCurrentIndex(m_jobsModel->index(0, JobsModel::DateColumn));
}

void Program::showJobsTotals()
{
    // Until the last rows are read the sum would be less than the report's.
    if (!m_jobsModel->isComplete()) {
        m_jobsWindow->setTotals(tr("Adding up…"));
        return;
    }
    const report::ReportTotals totals = m_jobsModel->totals();
    m_jobsWindow->setTotals(tr("Total %1 @ %2 per hour = %3")
                                .arg(store::durationText(totals.totalMs).trimmed(), moneyText(totals.rate, m_currency),
                                     moneyText(totals.amount, m_currency)));
}

void Program::connectJobsWindow()
{
    JobsWindow& jobs = *m_jobsWindow;
    m_jobsModel = std::make_unique<JobsModel>(*m_jobsOperations);
    jobs.setModel(m_jobsModel.get());
    m_jobsModel->setView(jobs.table()->viewport());
    jobs.setUndoStack(&m_jobsHistory->stack());
    connect(m_jobsModel.get(), &JobsModel::totalsChanged, this, &Program::showJobsTotals);
    connect(m_jobsModel.get(), &JobsModel::loadFailed, this, [this] {
        m_dialogs.showError(
            store::withCause(tr("Error reading the jobs of %1").arg(m_jobsWindow->reference()), m_db->lastError()));
    });
    connect(&jobs, &JobsWindow::addRequested, this, &Program::addJob);
    connect(&jobs, &JobsWindow::moveRequested, this, &Program::moveJobs);
    connect(&jobs, &JobsWindow::deleteRequested, this, [this] {
        const std::vector<qint64> chosen = chosenJobs();
        if (!chosen.empty())
            (void)m_jobsOperations->remove(chosen, m_jobsWindow->reference());
    });
    connect(&jobs, &JobsWindow::markRequested, this, [this](bool reported) {
        const std::vector<qint64> chosen = chosenJobs();
        if (!chosen.empty())
            (void)m_jobsOperations->setReported(chosen, reported);
    });
}

std::vector<qint64> Program::chosenJobs() const
{
    std::vector<qint64> ids;
    for (const int row : m_jobsWindow->selectedRows())
        ids.push_back(m_jobsModel->rowIdAt(row));
    return ids;
}

void Program::addJob()
{
    const QString reference = m_jobsWindow->reference();
    if (reference.isEmpty())
        return;
    auto* dialog = new AddJobDialog(reference, m_settings.dateFormat, m_jobsWindow.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog, reference] {
        const bool known = m_jobsModel->referenceId() != 0;
        if (m_jobsOperations->add(reference, dialog->day(), dialog->durationMs(), dialog->notes()) && !known)
            loadJobs(); // the reference was made with the job: the window lists it from now on
    });
    dialog->open();
}

void Program::moveJobs()
{
    const std::vector<qint64> chosen = chosenJobs();
    if (chosen.empty())
        return;
    auto* dialog = new QInputDialog(m_jobsWindow.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(tr("Move %n job(s)", nullptr, int(chosen.size())));
    dialog->setLabelText(tr("Reference to move them to (a new name makes a new reference):"));
    dialog->setComboBoxItems(m_window->referenceNames().names());
    dialog->setComboBoxEditable(true);
    dialog->setTextValue(QString());
    connect(dialog, &QInputDialog::textValueSelected, this, [this, chosen](const QString& name) {
        if (!name.trimmed().isEmpty() && name != m_jobsWindow->reference())
            (void)m_jobsOperations->move(chosen, name.trimmed());
    });
    dialog->open();
}

// A Save is a change to jobs made outside the operations: the listings follow it as they follow theirs.
void Program::jobSaved(qint64 rowId)
{
    if (m_jobsModel && m_jobsWindow->isVisible())
        m_jobsOperations->jobWritten(rowId);
}

void Program::keepJobsWindowPlace()
{
    keepPlace(*m_jobsWindow, jobsPlaceGroup);
}

void Program::followDeletion()
{
    if (!m_jobsWindow || !m_jobsWindow->isVisible())
        return;
    const timing::Found found = timing::findReference(*m_db, m_jobsWindow->reference());
    if (!found.failed && !found.exists) {
        m_jobsWindow->close();
        return;
    }
    // The lists were filled again, so the window's list has nothing chosen.
    m_jobsWindow->setReference(m_jobsWindow->reference());
    loadJobs();
}

} // namespace ui
