#pragma once

#include "store/forward.h"
#include "ui/reports/reportspage.h"

#include <QStringList>

namespace timing {
class TimerSlot;
}

namespace ui {

class Dialogs;

/// The folder a file dialog proposes to save an export in: the user's Documents.
QString documentsFolder();
/// Every file of the data folder (the current directory) that the program keeps: no export may replace one.
QStringList ownDataFiles();

/// Pdf or Csv on the Reports page: pauses running timers, lists the chosen reference's jobs and writes
/// them as report.pdf or a CSV file the user chooses, opened in its program. Tells the user when the
/// jobs cannot be read (with the cause) or the file cannot be written, where it is when no program
/// opens it, and at the button when no reference is chosen. The PDF's amounts carry currency.
void makeReport(ReportKind kind, ReportsPage& page, timing::TimerSlot& timer1, timing::TimerSlot& timer2,
                store::Database& db, store::Settings& settings, Dialogs& dialogs,
                const QString& currency = QStringLiteral("$"));

} // namespace ui
