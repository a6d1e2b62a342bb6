/*
 * Turns a press of Pdf or Csv into a finished report. The page's choices and the settings are
 * gathered into one request, the report kind picks the output that writes the file, and a single
 * run takes the jobs from the database to that output and, line by line, to the listing. Running
 * timers are paused and the old listing is emptied before the run starts. The run hands back one
 * outcome, and the checks after it turn a failure into a message that says what became of the file
 * and the jobs.
 */
#include "ui/reports/reporthandlers.h"

#include "report/csvexport.h"
#include "report/pdfreport.h"
#include "report/reportrun.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "store/timerini.h"
#include "timing/keptstate.h"
#include "timing/timerslot.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/hint.h"
#include "ui/mainwindow.h"
#include "ui/reports/listingview.h"
#include "ui/setup/setupsettings.h"
#include "ui/shared/referencelists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

namespace ui {

namespace {
// All Records is the fallback, so it also covers the case where neither of the other two buttons
// is checked.
report::Selection selectionOf(const ReportsPage& page)
{
    if (page.unreported()->isChecked())
        return report::Selection::Unreported;
    if (page.dateRange()->isChecked())
        return report::Selection::DateRange;
    return report::Selection::AllRecords;
}

} // namespace

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QStringList ownDataFiles()
{
    // Paths are made absolute against the directory current at the time of the call, whether or
    // not the files exist.
    const QDir folder = QDir::current();
    QStringList files;
    // The -journal, -wal and -shm names are SQLite's side files; a -wal can hold committed changes
    // not yet in the database file, so overwriting one can lose data. "report.pdf" must stay the
    // same name that makeReport gives PdfReport.
    for (const QString& name :
         {store::databaseFileName, store::databaseFileName + QStringLiteral("-journal"),
          store::databaseFileName + QStringLiteral("-wal"), store::databaseFileName + QStringLiteral("-shm"),
          store::timerIniName, QStringLiteral("report.pdf"), timing::keptStateName,
          timing::keptStateName + QStringLiteral(".bad"), store::beforeRestoreName, store::lockFileName})
        files << folder.absoluteFilePath(name);
    return files;
}

void makeReport(ReportKind kind, ReportsPage& page, timing::TimerSlot& timer1, timing::TimerSlot& timer2,
                store::Database& db, store::Settings& settings, Dialogs& dialogs, const QString& currency)
{
    for (timing::TimerSlot* timer : {&timer1, &timer2}) {
        // The result of pause() is dropped: the report goes ahead whatever it returns.
        if (timer->isRunning())
            (void)timer->pause();
    }
    auto* listingField = page.listing();
    // Emptied before the run, so a run that fails leaves no lines of an earlier report that could
    // pass for its own.
    listingField->clear();

    report::ReportRequest request;
    // Empty while no reference is chosen, as the list starts at index -1.
    request.referenceName = page.reference()->currentText();
    request.selection = selectionOf(page);
    // Both dates are filled in for every selection, even while their fields are hidden;
    // request.selection tells which kind was asked for.
    request.from = page.dateFrom()->date();
    request.to = page.dateTo()->date();
    request.defaultRate = settings.defaultRate;
    request.roundingStep = settings.roundingStep;
    request.dateFormat = settings.dateFormat;
    // The listing keeps every line anyway: the read may run far ahead, so that the marking overlaps the
    // drawing of the pages rather than following it.
    request.readAheadBytes = 512 * 1024 * 1024;

    // The file is written whatever becomes of its program, so a user without one still learns where it is.
    const auto open = [&dialogs](const QString& path) {
        // QUrl::fromLocalFile needs a full path to give a usable file URL, and the PDF's name is
        // relative: in /data, "report.pdf" becomes /data/report.pdf. The inner callback holds its
        // own copy, so it does not depend on the path parameter.
        const QString file = QFileInfo(path).absoluteFilePath();
        dialogs.openExternally(QUrl::fromLocalFile(file), [&dialogs, file] {
            dialogs.showInformation(QStringLiteral("Verdalo"),
                                    QCoreApplication::translate(
                                        "Verdalo", "The report was saved as %1, but no program to open it was found.")
                                        .arg(QDir::toNativeSeparators(file)));
        });
    };
    // Declared outside the branches because the run uses it and the last message still asks it for
    // the file name.
    std::unique_ptr<report::ReportOutput> output;
    if (kind == ReportKind::Pdf) {
        output = std::make_unique<report::PdfReport>(open, QStringLiteral("report.pdf"), currency);
    } else {
        const auto choose = [&dialogs](const QString& proposed) {
            return dialogs.chooseSaveFile(QCoreApplication::translate("Verdalo", "Please choose file to save"),
                                          proposed, QCoreApplication::translate("Verdalo", "CSV for Excel (*.csv)"));
        };
        output = std::make_unique<report::CsvExport>(settings.csvPath, documentsFolder(), choose, open, ownDataFiles());
    }

    const report::ReportResult result = report::runReport(
        db, request, *output, [listingField](const QString& line) { listingField->appendLine(line); });
    // The kind is mapped back to its button so that the hint appears at the one that was pressed.
    if (result.outcome == report::ReportOutcome::NoReference)
        showHint(page.findChild<QWidget*>(objectNameOf(kind == ReportKind::Pdf ? Control::Pdf : Control::Csv)),
                 QCoreApplication::translate("Verdalo", "Choose a reference first."));
    if (result.outcome == report::ReportOutcome::QueryFailed)
        dialogs.showError(QCoreApplication::translate("Verdalo", "Error reading the jobs of %1: %2")
                              .arg(request.referenceName, store::causeText(result.error)));
    if (result.outcome == report::ReportOutcome::MarkFailed)
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "The report of %1 was made, but its jobs could not be marked as "
                                                   "reported: the next Unreported report takes them again.")
                .arg(request.referenceName),
            result.error));
    if (result.outcome == report::ReportOutcome::Contended)
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "The report of %1 was not made: others were reporting or changing "
                                                   "its jobs at the same time. Please try again.")
                .arg(request.referenceName),
            result.error));
    // Jobs left marked would be passed over by the next Unreported report, so the message sends
    // the user to the Jobs window rather than suggesting another try.
    if (result.outcome == report::ReportOutcome::StillMarked)
        dialogs.showError(store::withCause(
            QCoreApplication::translate("Verdalo", "The report of %1 was not made, and its jobs stay marked as "
                                                   "reported: mark them unreported in the Jobs window.")
                .arg(request.referenceName),
            result.error));
    if (result.outcome == report::ReportOutcome::OutputFailed)
        dialogs.showError(QCoreApplication::translate("Verdalo", "Error creating %1\nIs the file already open?")
                              .arg(output->fileName()));
}

} // namespace ui
