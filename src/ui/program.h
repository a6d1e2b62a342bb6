#pragma once

#include "store/forward.h"
#include "timing/references.h"
#include "timing/stopwatch.h"

#include <QObject>

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Dialogs;
class MainWindow;
class TimerKeeper;
class TimerSlot;

/// The composition root: the window, both timers, the keeper of their state, and the wiring of every
/// page's signals to the operation behind it. The program, the window tests and the benchmarks all build
/// the window through it, so they run the same wiring.
class Program : public QObject {
    Q_OBJECT
public:
    /// steadyClock times the timers within the run; wallClock (ms since 1970) carries them across runs.
    Program(store::Settings& settings, store::Database& db, Dialogs& dialogs, timing::Clock steadyClock,
            timing::Clock wallClock);
    ~Program() override;

    /// Fills the reference lists and takes up the kept timers; the window is not shown. The references are
    /// read on a thread of its own from construction on, so nothing may use the database until start().
    void start();

    MainWindow& window() const { return *m_window; }
    TimerSlot& timer(int index) const { return index == 0 ? *m_timer1 : *m_timer2; }
    TimerKeeper& keeper() const { return *m_keeper; }
    /// Whether a restore has started the program again: this run must end without the exit sequence.
    bool endNow() const { return m_endNow; }

Q_SIGNALS:
    /// A restore has started the program again on the restored data: this run must end at once, without
    /// the exit sequence.
    void endNowRequested();

private:
    void connectPages();

    store::Settings& m_settings;
    store::Database& m_db;
    Dialogs& m_dialogs;
    bool m_endNow = false;
    /// The references, read on a thread of their own while the window is built; taken by start().
    std::future<std::optional<std::vector<timing::Reference>>> m_references;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<TimerSlot> m_timer1;
    std::unique_ptr<TimerSlot> m_timer2;
    std::unique_ptr<TimerKeeper> m_keeper;
};

} // namespace ui
