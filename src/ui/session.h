#pragma once

namespace store {
class Database;
struct Settings;
} // namespace store

namespace ui {

class Dialogs;
class MainWindow;
class TimerKeeper;
class TimerSlot;

/// The run-wide state every operation works on, owned by the application and passed by reference.
struct Session {
    MainWindow& window;
    store::Database& db;
    store::Settings& settings;
    Dialogs& dialogs;
    TimerSlot& timer1;
    TimerSlot& timer2;
    /// Set when a restore has started the program again: this run ends at once, skipping the exit sequence.
    bool endNow = false;
    /// Keeps the timers across runs; none in tests that do not look at it.
    TimerKeeper* keeper = nullptr;

    TimerSlot& timer(int index) const { return index == 0 ? timer1 : timer2; }
};

} // namespace ui
