#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace timing {
class TimerSlot;
}

namespace ui {

class TimerOperations;

/// What the tray shows and offers, without the tray itself: the menu (Show Verdalo, Start or Resume,
/// Pause, Stop, Switch to… and Set time… for each timer, enabled as the window's buttons are, Jobs…, Summary…
/// and Preferences…), the
/// tooltip with each timer that holds a timing, and the program's icon, marked while a timer runs. Its timer
/// actions run the operations of the window's own buttons, with the same trace lines.
class TrayMenu : public QObject {
    Q_OBJECT
public:
    /// programIcon is the window's icon; the tray shows it, marked while a timer runs.
    TrayMenu(TimerOperations& operations, const QIcon& programIcon);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu.get(); }
    QAction* showAction() const { return m_show; }
    /// Timer index 0 or 1: its Start (or Resume), Pause and Stop actions.
    QAction* startAction(int index) const { return m_actions[index].start; }
    QAction* pauseAction(int index) const { return m_actions[index].pause; }
    QAction* stopAction(int index) const { return m_actions[index].stop; }
    /// Switch Timer N to…: asks for the reference, then switches.
    QAction* switchAction(int index) const { return m_actions[index].switchTo; }
    /// Set Timer N to…: asks for the reading, then sets it.
    QAction* setTimeAction(int index) const { return m_actions[index].setTime; }
    /// Jobs…, before Summary….
    QAction* jobsAction() const { return m_jobs; }
    /// Summary…, before Preferences….
    QAction* summaryAction() const { return m_summary; }
    /// Preferences…, last in the menu.
    QAction* preferencesAction() const { return m_preferences; }

    /// One line per timer that holds a timing, "Timer 1 (Acme): 00:23:05, running"; "Verdalo" when none;
    /// then the problem, when there is one.
    QString toolTip() const;
    /// A problem the tooltip shows under the timers until it is cleared with an empty text (the timers
    /// cannot be kept).
    void setProblem(const QString& text);
    /// Whether either timer runs.
    bool anyRunning() const;
    /// The program's icon, with a mark while a timer runs (drawn the first time it is shown).
    QIcon icon() const;

Q_SIGNALS:
    /// The user chose Show Verdalo.
    void showRequested();
    /// The user chose Jobs….
    void jobsRequested();
    /// The user chose Summary….
    void summaryRequested();
    /// The user chose Preferences….
    void preferencesRequested();
    /// The tooltip's text may have changed: once a second while a timer runs, and at every change of state.
    void toolTipChanged();
    /// A timer began or ceased to run, so the icon changes.
    void runningChanged(bool running);

private:
    struct TimerActions {
        QAction* start = nullptr;
        QAction* pause = nullptr;
        QAction* stop = nullptr;
        QAction* switchTo = nullptr;
        QAction* setTime = nullptr;
    };

    void addTimer(int index);
    void showStates();
    void timerChanged();

    TimerOperations& m_operations;
    timing::TimerSlot* m_timers[2];
    std::unique_ptr<QMenu> m_menu;
    QAction* m_show = nullptr;
    QAction* m_jobs = nullptr;
    QAction* m_summary = nullptr;
    QAction* m_preferences = nullptr;
    TimerActions m_actions[2];
    QIcon m_programIcon;
    mutable QIcon m_runningIcon;
    bool m_running = false;
    QString m_problem;
};

/// The icon with the running mark, a red dot at its lower right, drawn at the usual tray sizes.
QIcon markedAsRunning(const QIcon& icon);

} // namespace ui
