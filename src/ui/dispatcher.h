#pragma once

#include "ui/control.h"

namespace store {
class Database;
struct Settings;
} // namespace store

namespace ui {

class Dialogs;
class MainWindow;

/// Runs the operation that belongs to each user action on a numbered control, one at a time, then the
/// date-range step that every control event goes through.
class Dispatcher {
public:
    Dispatcher(MainWindow& window, store::Database& db, store::Settings& settings, Dialogs& dialogs);

    /// Handles one control event.
    void dispatch(Control control, EventType type);

    /// Stores the Setup page's hourly rate and rounding step, closes the database and takes the
    /// window's position for timer.ini.
    void saveSettings();

private:
    void applyDateRangeStep(Control control);

    MainWindow& m_window;
    store::Database& m_db;
    store::Settings& m_settings;
    Dialogs& m_dialogs;
};

} // namespace ui
