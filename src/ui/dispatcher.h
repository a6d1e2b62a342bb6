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

private:
    void applyDateRangeStep(Control control);

    Session& m_session;
};

} // namespace ui
