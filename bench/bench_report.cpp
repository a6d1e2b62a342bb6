// Times the PDF report of 100,000 jobs until the viewer would be asked, beside FPDF (PHP) drawing the same
// cells from a ready list (target: at most 0.5 of FPDF's time), and our cell layer alone on that list; the
// CSV export of 1,000,000 jobs (target: at most 0.9 times the time the sqlite3 tool takes to write the same
// rows as CSV); and each run's peak memory. Every run is a process of its own, so that its peak is its own:
// the CSV export's peak should not grow with the number of jobs, nor the PDF's (target: at most 40 MB at
// 1,000,000 jobs), since each page is written out as it is finished.
//
//   bench_report [pdf-jobs [csv-jobs]]       builds the timer.dat files, runs everything, prints the figures
//   bench_report --pdf <timer.dat>           one unreported PDF report in the file's folder
//   bench_report --cells <cells> <out.pdf>   our cell layer alone drawing a ready list of cells
//   bench_report --csv <timer.dat> <out>     one all-records CSV export to <out>
//   bench_report --build <timer.dat> <jobs>  only builds a timer.dat, to profile one of the runs above
#include "benchdata.h"
#include "pdfpeer.h"
#include "report/csvexport.h"
#include "report/pdfreport.h"
#include "report/reportrun.h"
#include "store/database.h"
#include "store/datetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runsEach = 3;

struct Run {
    double ms = -1;
    qint64 peakKib = -1;
};

report::ReportRequest requestFor(report::Selection selection)
{
    report::ReportRequest request;
    request.referenceName = bench::referenceName;
    request.selection = selection;
    request.defaultRate = 60;
    request.roundingStep = bench::roundingStep;
    request.dateFormat = store::dayFirstFormat;
    return request;
}

// The child's one line for the parent: its time and its peak memory.
int printRun(double ms, bool done)
{
    std::printf("ms=%.1f peak_kib=%lld\n", ms, static_cast<long long>(bench::peakMemoryKib()));
    return done ? 0 : 1;
}

int runPdf(const QString& database)
{
    QDir::setCurrent(QFileInfo(database).absolutePath()); // report.pdf goes to the current folder
    store::Database db;
    if (!db.open(database))
        return 1;
    QElapsedTimer clock;
    clock.start();
    report::PdfReport pdf([](const QString&) {});
    const report::ReportOutcome outcome =
        report::runReport(db, requestFor(report::Selection::Unreported), pdf, [](const QString&) {}).outcome;
    return printRun(double(clock.nsecsElapsed()) / 1e6, outcome == report::ReportOutcome::Done);
}

int runCells(const QString& cells, const QString& out)
{
    const double ms = bench::drawCellList(cells, out);
    return printRun(ms, ms >= 0);
}

int runCsv(const QString& database, const QString& out)
{
    store::Database db;
    if (!db.open(database))
        return 1;
    QString remembered;
    QElapsedTimer clock;
    clock.start();
    report::CsvExport csv(
        remembered, QString(), [&out](const QString&) { return out; }, [](const QString&) {});
    const report::ReportOutcome outcome =
        report::runReport(db, requestFor(report::Selection::AllRecords), csv, [](const QString&) {}).outcome;
    return printRun(double(clock.nsecsElapsed()) / 1e6, outcome == report::ReportOutcome::Done);
}

Run parseRun(const QByteArray& output)
{
    Run run;
    for (const QByteArray& field : output.trimmed().split(' ')) {
        if (field.startsWith("ms="))
            run.ms = field.mid(3).toDouble();
        else if (field.startsWith("peak_kib="))
            run.peakKib = field.mid(9).toLongLong();
    }
    return run;
}

Run runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_report %s failed\n", qPrintable(arguments.join(u' ')));
        return {};
    }
    return parseRun(child.readAllStandardOutput());
}

// The same rows and fields the export writes, as the sqlite3 tool writes CSV.
double runSqlite(const QString& database, const QString& out)
{
    const QString select =
        QStringLiteral("SELECT '%1', substr(datetime,7,2)||'/'||substr(datetime,5,2)||'/'||substr(datetime,3,2), "
                       "(duration+%2-1)/%2*%3, '%4', replace(desc,char(10),', ') FROM jobs where refid='1';")
            .arg(bench::referenceName)
            .arg(bench::roundingStep * 60000)
            .arg(bench::roundingStep)
            .arg(bench::referenceRate);
    QProcess sqlite;
    sqlite.setStandardOutputFile(out);
    QElapsedTimer clock;
    clock.start();
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database, select});
    if (!sqlite.waitForFinished(-1) || sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed (is it installed? scripts/deps.sh --test)\n");
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double mib(qint64 kib)
{
    return double(kib) / 1024.0;
}

struct Summary {
    double medianMs = -1;
    double bestMs = -1;
    qint64 peakKib = -1; ///< the largest of the runs
};

Summary summarise(const std::vector<Run>& runs)
{
    std::vector<double> ms;
    Summary summary;
    for (const Run& run : runs) {
        ms.push_back(run.ms);
        summary.peakKib = std::max(summary.peakKib, run.peakKib);
    }
    summary.medianMs = median(ms);
    summary.bestMs = *std::min_element(ms.begin(), ms.end());
    return summary;
}

// Each run gets a fresh copy, since an unreported report marks its jobs.
Summary pdfRuns(const QString& database, const QString& folder)
{
    std::vector<Run> runs;
    for (int i = 0; i < runsEach; ++i) {
        const QString copy = folder + QStringLiteral("/timer.dat");
        QDir().mkpath(folder);
        QFile::remove(copy);
        QFile::copy(database, copy);
        runs.push_back(runChild({QStringLiteral("--pdf"), copy}));
    }
    return summarise(runs);
}

Summary csvRuns(const QString& database, const QString& out)
{
    std::vector<Run> runs;
    for (int i = 0; i < runsEach; ++i)
        runs.push_back(runChild({QStringLiteral("--csv"), database, out}));
    return summarise(runs);
}

std::vector<Run> cellRuns(const QString& cells, const QString& out)
{
    std::vector<Run> runs;
    for (int i = 0; i < runsEach; ++i)
        runs.push_back(runChild({QStringLiteral("--cells"), cells, out}));
    return runs;
}

double fpdfMedian(const QString& cells, const QString& out)
{
    std::vector<double> ms;
    for (int i = 0; i < runsEach; ++i) {
        const double run = bench::runFpdf(cells, out);
        if (run < 0)
            return -1;
        ms.push_back(run);
    }
    return median(ms);
}

const char* checked(const QString& pdf)
{
    return bench::qpdfClean(pdf) ? "qpdf --check clean" : "qpdf --check FAILED";
}

// The report of pdfJobs jobs beside the writer alone and FPDF on the same cells; the report of the
// csvJobs file once more for its memory.
void pdfFigures(QTemporaryDir& dir, const QString& pdfDat, int pdfJobs, const QString& bigDat, int bigJobs)
{
    const Summary pdf = pdfRuns(pdfDat, dir.filePath(QStringLiteral("pdf")));
    const QString pdfFile = dir.filePath(QStringLiteral("pdf/report.pdf"));
    const qsizetype pages = bench::pageCountOf(pdfFile);
    std::printf("PDF report of %d jobs: median %.0f ms, best %.0f ms; %lld pages, %.1f MiB, %s\n", pdfJobs,
                pdf.medianMs, pdf.bestMs, static_cast<long long>(pages), double(QFileInfo(pdfFile).size()) / 1048576.0,
                checked(pdfFile));

    const QString cells = dir.filePath(QStringLiteral("cells.txt"));
    store::Database db;
    const bool listed = db.open(pdfDat) && bench::writeCellList(db, requestFor(report::Selection::AllRecords), cells);
    const QString alonePdf = dir.filePath(QStringLiteral("alone.pdf"));
    const Summary alone = listed ? summarise(cellRuns(cells, alonePdf)) : Summary{};
    const QString fpdfPdf = dir.filePath(QStringLiteral("fpdf.pdf"));
    const double fpdf = listed ? fpdfMedian(cells, fpdfPdf) : -1;
    std::printf("the same cells from a ready list: our cell layer alone median %.0f ms (%lld pages); FPDF median "
                "%.0f ms (%lld pages)\n",
                alone.medianMs, static_cast<long long>(bench::pageCountOf(alonePdf)), fpdf,
                static_cast<long long>(bench::pageCountOf(fpdfPdf)));
    if (fpdf > 0)
        std::printf("ratio to FPDF: the report until the viewer is asked %.2f (target <= 0.50), the writer alone "
                    "%.2f\n",
                    pdf.medianMs / fpdf, alone.medianMs / fpdf);

    const QString bigFolder = dir.filePath(QStringLiteral("pdf-big"));
    QDir().mkpath(bigFolder);
    QFile::copy(bigDat, bigFolder + QStringLiteral("/timer.dat"));
    const Run bigRun = runChild({QStringLiteral("--pdf"), bigFolder + QStringLiteral("/timer.dat")});
    const QString bigPdf = bigFolder + QStringLiteral("/report.pdf");
    std::printf("PDF report of %d jobs: %.0f ms; %lld pages, %.1f MiB, %s\n", bigJobs, bigRun.ms,
                static_cast<long long>(bench::pageCountOf(bigPdf)), double(QFileInfo(bigPdf).size()) / 1048576.0,
                checked(bigPdf));
    std::printf("peak memory, PDF report: %.1f MiB at %d jobs, %.1f MiB at %d jobs (target <= 40 MB); the cell "
                "layer alone %.1f MiB\n",
                mib(pdf.peakKib), pdfJobs, mib(bigRun.peakKib), bigJobs, mib(alone.peakKib));
    QFile::remove(bigPdf);
}

int runAll(int pdfJobs, int csvJobs)
{
    QTemporaryDir dir;
    const QString pdfDat = dir.filePath(QStringLiteral("pdf.dat"));
    const QString csvDat = dir.filePath(QStringLiteral("csv.dat"));
    QElapsedTimer clock;
    clock.start();
    if (!bench::writeTimerDat(pdfDat, pdfJobs) || !bench::writeTimerDat(csvDat, csvJobs))
        return 1;
    std::printf("timer.dat files of %d and %d jobs built in %.1f s\n", pdfJobs, csvJobs,
                double(clock.elapsed()) / 1000);

    pdfFigures(dir, pdfDat, pdfJobs, csvDat, csvJobs);

    const QString csvOut = dir.filePath(QStringLiteral("export.csv"));
    const Summary csvSmall = csvRuns(pdfDat, csvOut);
    const Summary csv = csvRuns(csvDat, csvOut);
    const qint64 csvBytes = QFileInfo(csvOut).size();
    std::vector<double> sqliteMs;
    const QString sqliteOut = dir.filePath(QStringLiteral("sqlite.csv"));
    for (int i = 0; i < runsEach; ++i)
        sqliteMs.push_back(runSqlite(csvDat, sqliteOut));
    const double sqliteMedian = median(sqliteMs);
    std::printf("CSV export of %d jobs: median %.0f ms, best %.0f ms (%.1f MiB); sqlite3 -csv: median %.0f ms "
                "(%.1f MiB); ratio %.2f (target <= 0.90)\n",
                csvJobs, csv.medianMs, csv.bestMs, double(csvBytes) / 1048576.0, sqliteMedian,
                double(QFileInfo(sqliteOut).size()) / 1048576.0, csv.medianMs / sqliteMedian);
    std::printf("CSV export of %d jobs: median %.0f ms\n", pdfJobs, csvSmall.medianMs);

    std::printf("peak memory, CSV export: %.1f MiB at %d jobs, %.1f MiB at %d jobs (should not grow)\n",
                mib(csvSmall.peakKib), pdfJobs, mib(csv.peakKib), csvJobs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("--pdf"))
        return runPdf(args[1]);
    if (args.size() == 3 && args[0] == QStringLiteral("--cells"))
        return runCells(args[1], args[2]);
    if (args.size() == 3 && args[0] == QStringLiteral("--csv"))
        return runCsv(args[1], args[2]);
    if (args.size() == 3 && args[0] == QStringLiteral("--build"))
        return bench::writeTimerDat(args[1], args[2].toInt()) ? 0 : 1;
    const int pdfJobs = args.size() > 0 ? args[0].toInt() : 100000;
    const int csvJobs = args.size() > 1 ? args[1].toInt() : 1000000;
    if (pdfJobs < 10 || csvJobs < 1) {
        std::fprintf(stderr, "usage: bench_report [pdf-jobs [csv-jobs]]\n");
        return 2;
    }
    return runAll(pdfJobs, csvJobs);
}
