#pragma once

#include "store/forward.h"
#include "timing/references.h"
#include "timing/stopwatch.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <array>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace store {
class ChangeWatch;
}

namespace timing {
class TimerSlot;
}

namespace ui {

class Dialogs;
class IdleSource;
class IdleWatch;
class JobsCommands;
class JobsHistory;
class JobsModel;
class JobsOperations;
class JobsWindow;
class SleepWatch;
class SummaryCommands;
class SummaryWindow;
class MainWindow;
class PreferencesDialog;
class Reminder;
class TimerBinding;
class TimerCommands;
class TimerKeeper;
class TimerOperations;
class TrayMenu;

/// A new idle source at each call: each watch asks its own, one ask at a time.
using IdleSources = std::function<std::unique_ptr<IdleSource>()>;

/// The references as read for the lists; nothing when the read failed.
using ReferencesRead = std::optional<std::vector<timing::Reference>>;

/// Starts reading the references for a Program, on a thread of their own over db: nothing else may use
/// db until the program's start() has taken them, and it is handed to the program only there. With the
/// trace on they are read in start(), in turn, so the trace keeps its order.
std::future<ReferencesRead> readReferencesAside(store::Database& db);

/// The composition root: the window, both timers, the keeper of their state, the commands that drive the
/// timers from outside, and the wiring of every page's signals to the operation behind it. The program,
/// the window tests and the benchmarks all build the window through it, so they run the same wiring.
class Program : public QObject {
    Q_OBJECT
public:
    /// references are the lists' references, as readReferencesAside() reads them while the window is built;
    /// steadyClock times the timers within the run; wallClock (ms since 1970) carries them across runs;
    /// sleepClock (when given) tells the computer's sleep, which is time away.
    Program(store::Settings& settings, std::future<ReferencesRead> references, Dialogs& dialogs,
            timing::Clock steadyClock, timing::Clock wallClock, timing::SleepClock sleepClock = {});
    ~Program() override;

    /// Connects the pages to the operations over db (the database the references were read from, which the
    /// program uses from now on; until then the pages reach no operation), fills the reference lists and
    /// takes up the kept timers; the window is not shown.
    void start(store::Database& db);

    /// Asks about time away from now on, with idle time from source, after idleMinutes without input
    /// (0: never). Called before start, so a timer taken up running is watched too.
    void watchIdleTime(std::unique_ptr<IdleSource> source, int idleMinutes);
    /// Settles the computer's sleep from now on as time away after idleMinutes (0: always kept), also the
    /// sleep the timers taken up at start left out, once the event loop runs. Called before start.
    void watchSleep(int idleMinutes);
    /// The watch for the computer's sleep; nullptr until watchSleep.
    SleepWatch* sleepWatch() const { return m_sleepWatch.get(); }
    /// Reminds from now on when no timer has run for remindMinutes (0: never) while the user is at the
    /// computer, as source tells. Called before start, so a timer taken up running counts.
    void remindWhenNoTimerRuns(std::unique_ptr<IdleSource> source, int remindMinutes);
    /// The reminder; nullptr until remindWhenNoTimerRuns.
    Reminder* reminder() const { return m_reminder.get(); }
    /// Follows the preferences of configPath (verdalo.conf) from now on: the watch for time away, the sleep
    /// watch and the reminder, each with a source from idleSources; the Preferences dialog writes there,
    /// and what it changes applies at once. Called before start.
    void followPreferences(const QString& configPath, IdleSources idleSources);
    /// Opens the Preferences dialog (modal; the open one is raised instead of a second), as Preferences… on
    /// the Setup page and in the tray do; nothing while another question waits. OK writes verdalo.conf
    /// and applies the new minutes to the watches at once; a file that cannot be written is told, and the
    /// minutes still apply until the program ends.
    void openPreferences();
    /// The Preferences dialog while it is open; nullptr otherwise.
    PreferencesDialog* preferencesDialog() const;
    /// The currency symbol money is shown with (the Currency preference, "$" until followPreferences
    /// reads another), for moneyText() and the PDF report.
    const QString& currency() const { return m_currency; }
    /// Opens the Jobs window on reference (made the first time, raised when open, its reference switched),
    /// as Jobs on the Reports page, a double-click or Enter on the Data page's list and Jobs… in the tray do.
    void openJobs(const QString& reference);
    /// The Jobs window once it has been opened; nullptr before.
    JobsWindow* jobsWindow() const { return m_jobsWindow.get(); }
    /// The rows the Jobs window shows; nullptr before it is first opened.
    JobsModel* jobsModel() const { return m_jobsModel.get(); }

    /// Opens the Summary window (made the first time, in its kept place; raised when open), as Summary on the
    /// Reports page and Summary… in the tray do.
    void openSummary();
    /// The Summary window once it has been opened; nullptr before.
    SummaryWindow* summaryWindow() const { return m_summaryWindow.get(); }
    /// The summary for D-Bus and the command line.
    SummaryCommands& summaryCommands() const { return *m_summaryCommands; }

    MainWindow& window() const { return *m_window; }
    timing::TimerSlot& timer(int index) const { return *m_timers[std::size_t(index)]; }
    /// What the timers' buttons do, whoever presses them.
    TimerOperations& operations() const { return *m_operations; }
    TimerKeeper& keeper() const { return *m_keeper; }
    /// The tray's menu, tooltip and icon, whether or not the desktop has a tray to show them.
    TrayMenu& trayMenu() const { return *m_trayMenu; }
    /// The watch for time away; nullptr until watchIdleTime.
    IdleWatch* idleWatch() const { return m_idleWatch.get(); }
    /// Both timers driven from outside their pages (D-Bus, the command line, a tray menu), as the buttons
    /// drive them.
    TimerCommands& commands() const { return *m_commands; }
    /// The run's one undo history of changes to jobs, whoever made them.
    JobsHistory& jobsHistory() const { return *m_jobsHistory; }
    /// What every path runs on the saved jobs (the Jobs window, D-Bus, the command line).
    JobsOperations& jobsOperations() const { return *m_jobsOperations; }
    /// The saved jobs driven from outside the Jobs window (D-Bus, the command line).
    JobsCommands& jobsCommands() const { return *m_jobsCommands; }
    /// Whether a restore has started the program again: this run must end without the exit sequence.
    bool endNow() const { return m_endNow; }

    /// The data is the team's, in the shared database named database (a libpq connection; empty: this
    /// computer's timer.dat): the title and the Setup page say so (without its password), Restore is
    /// refused, and the exit stores only the settings this run changed.
    void useSharedDatabase(const QString& database);
    /// The shared database the data is in; empty with timer.dat.
    const QString& sharedDatabase() const { return m_sharedDatabase; }
    /// Whether the data is in a shared database.
    bool isShared() const { return !m_sharedDatabase.isEmpty(); }
    /// The watch for what others change in a shared database; nullptr on timer.dat.
    store::ChangeWatch* changeWatch() const { return m_changeWatch.get(); }

Q_SIGNALS:
    /// A restore has started the program again on the restored data: this run must end at once, without
    /// the exit sequence.
    void endNowRequested();
    /// The Currency preference changed (the rate captions already show it): money shown must follow.
    void currencyChanged(const QString& symbol);

private:
    void connectPages(store::Database& db);
    /// Keeps the Summary window's place in verdalo.conf.
    void keepSummaryPlace();
    /// The Jobs window on reference's jobs from from to to (a Date Range selection).
    void openJobsWithin(const QString& reference, const QDate& from, const QDate& to);
    void referenceAdded(int index);
    void tellKeepingFailed(bool fromWindow);
    /// Whether the steady clock is still within the desktop's double-click interval of since.
    bool withinDoubleClick(std::optional<qint64> since) const;
    void applyPreferences(const QString& configPath, const store::UserPreferences& preferences);
    /// Shows symbol in the rate captions and keeps it for the PDF report and currency().
    void applyCurrency(const QString& symbol);
    /// A failure met by an action: in a box after a press in the window, else (the tray, D-Bus, the
    /// command line, time taken off) as a desktop notification, so a command that did its work succeeds.
    void tell(const QString& message, bool fromWindow);
    /// The reference the tray's Jobs… opens: the open window's, else the Reports page's, else a timer's.
    QString referenceForJobs() const;
    /// Reads the Jobs window's rows and totals again for its reference and selection.
    void loadJobs();
    void showJobsTotals();
    void addJob();
    void moveJobs();
    /// The row ids of the rows chosen in the Jobs window.
    std::vector<qint64> chosenJobs() const;
    void keepJobsWindowPlace();
    void keepPlace(const QWidget& window, const QString& group);
    /// Connects the Jobs window's asks to the jobs' operations.
    void connectJobsWindow();
    /// A Save wrote the job rowId: the Jobs window takes it in when it lists its reference.
    void jobSaved(qint64 rowId);
    /// After references were deleted: a Jobs window whose reference has gone is closed, another reloaded.
    void followDeletion();
    /// What others changed in the shared database (tables "refs", "jobs", "system") shows: the reference lists
    /// (each keeping what it had chosen and typed), an open Jobs window (keeping its selection and scroll
    /// where the rows remain), an open Summary, and the Setup page's rate and rounding unless this run has
    /// them edited. A read that fails is traced and leaves what shows.
    void showOthersChanges(const QSet<QString>& tables);
    void reloadReferenceLists();
    void reloadJobsKeepingPlace();
    void takeOthersSettings();
    /// verdalo.conf: the one followPreferences was given, else the user's.
    QString configPath() const;

    store::Settings& m_settings;
    Dialogs& m_dialogs;
    timing::Clock m_steadyClock;
    bool m_endNow = false;
    /// How many actions of the window's own controls are running (a failure they meet is told in a box).
    int m_windowActions = 0;
    /// When each timer's page last stopped it (the steady clock's ms), so the rest of a double-click on Stop
    /// does not press the Clear that takes its place.
    std::array<std::optional<qint64>, 2> m_pageStoppedAt;
    /// The references, read while the window is built; taken by start().
    std::future<ReferencesRead> m_references;
    /// The database, handed over by start(); nothing may use it before.
    store::Database* m_db = nullptr;
    std::unique_ptr<MainWindow> m_window;
    std::array<std::unique_ptr<timing::TimerSlot>, 2> m_timers;
    std::array<std::unique_ptr<TimerBinding>, 2> m_bindings;
    std::unique_ptr<TimerOperations> m_operations;
    std::unique_ptr<TimerKeeper> m_keeper;
    std::unique_ptr<TrayMenu> m_trayMenu;
    std::unique_ptr<IdleWatch> m_idleWatch;
    std::unique_ptr<SleepWatch> m_sleepWatch;
    std::unique_ptr<Reminder> m_reminder;
    QString m_configPath;
    QString m_sharedDatabase;
    QString m_currency = QStringLiteral("$");
    IdleSources m_idleSources;
    QPointer<PreferencesDialog> m_preferences;
    std::unique_ptr<TimerCommands> m_commands;
    std::unique_ptr<JobsHistory> m_jobsHistory;
    std::unique_ptr<JobsOperations> m_jobsOperations;
    // The model before the window that shows it, so the window goes first.
    std::unique_ptr<JobsModel> m_jobsModel;
    std::unique_ptr<JobsWindow> m_jobsWindow;
    std::unique_ptr<JobsCommands> m_jobsCommands;
    std::unique_ptr<SummaryWindow> m_summaryWindow;
    std::unique_ptr<SummaryCommands> m_summaryCommands;
    timing::SleepClock m_sleepClock;
    std::unique_ptr<store::ChangeWatch> m_changeWatch;
};

} // namespace ui
