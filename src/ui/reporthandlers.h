#pragma once

#include "ui/reportspage.h"

namespace ui {

struct Session;

/// Pdf or Csv on the Reports page: pauses running timers, lists the chosen reference's jobs and writes
/// them as report.pdf or a CSV file the user chooses, opened in its program. Tells the user when the
/// file cannot be written.
void makeReport(Session& session, ReportKind kind);

} // namespace ui
