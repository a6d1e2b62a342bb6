#pragma once

#include "app/busjobs.h"
#include "app/busprotocol.h"

#include <QDBusContext>
#include <QObject>

#include <functional>

namespace ui {
class CollectingDialogs;
struct CommandOutcome;
class JobsCommands;
class SummaryCommands;
class TimerCommands;
} // namespace ui

namespace app {

/// The window's object on the bus (/Window): Raise shows it, for a second start on the same data folder.
class BusWindow : public QObject {
    Q_OBJECT
public:
    explicit BusWindow(std::function<void()> raise, QObject* parent = nullptr);
    void Raise();

private:
    std::function<void()> m_raise;
};

/// The running program on the session bus: the org.verdalo.Timers interface at /Timers, the jobs at /Jobs
/// (BusJobs), the window at /Window, and the name org.verdalo.Verdalo. Every call drives the timers through
/// ui::TimerCommands with the dialogs collecting, so what the window would say in a box comes back as the call's error;
/// calls from another user are refused.
class BusService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    BusService(ui::TimerCommands& commands, ui::JobsCommands& jobs, const ui::SummaryCommands& summary,
               ui::CollectingDialogs& dialogs, std::function<void()> raiseWindow, QObject* parent = nullptr);
    ~BusService() override;

    /// Puts the objects on the session bus, then takes the name. False, with one trace line saying why,
    /// when there is no session bus or the name belongs to another program; the window runs on without.
    bool publish();
    /// Takes the name and the objects off the bus again; no call reaches the timers afterwards.
    void withdraw();

    // The interface's methods, called by its adaptor; timer is 1 or 2.
    void Start(int timer, const QString& reference);
    void Pause(int timer);
    void Stop(int timer);
    void Save(int timer, const QString& notes);
    void Switch(int timer, const QString& reference, const QString& notes);
    void SetElapsed(int timer, qlonglong ms);
    BusTimerList Status();

Q_SIGNALS:
    void StateChanged(int timer, const QString& state, const QString& reference, qlonglong elapsed_ms);

private:
    bool callerMayUse();
    void answer(const ui::CommandOutcome& outcome);
    BusTimer busTimer(int timer) const;

    ui::TimerCommands& m_commands;
    ui::CollectingDialogs& m_dialogs;
    BusWindow m_window;
    BusJobs m_jobs;
    bool m_published = false;
};

} // namespace app
