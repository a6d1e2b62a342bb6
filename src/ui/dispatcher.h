#pragma once

#include "ui/control.h"

namespace ui {

struct Session;

/// Runs the operation that belongs to each user action on a numbered control, one at a time, then the
/// date-range step that every control event goes through.
class Dispatcher {
public:
    explicit Dispatcher(Session& session);

    /// Handles one control event.
    void dispatch(Control control, EventType type);

    /// Stores the Setup page's hourly rate and rounding step, closes the database and takes the
    /// window's position for timer.ini.
    void saveSettings();

private:
    void applyDateRangeStep(Control control);

    Session& m_session;
};

} // namespace ui
