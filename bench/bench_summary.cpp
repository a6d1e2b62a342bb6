// Times the summary of a year by month over 1,000,000 jobs of 10,000 references, beside the sqlite3 tool
// scanning the same rows of the same file (target: at most 1.5 times the sqlite3 time), and the peak memory
// of the summary's process before and after (it should not grow with the jobs). Then the same year shown in
// the Summary window (offscreen): chosen until its chart and table are painted, beside sqlite3 again.
//
//   bench_summary [jobs [references]]
#include "peakmemory.h"
#include "quietdialogs.h"
#include "report/summary.h"
#include "store/database.h"
#include "store/settings.h"
#include "ui/summary/summarywindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runsEach = 5;
const QString scanSql = QStringLiteral(
    "SELECT refid, datetime, duration, checked FROM jobs WHERE datetime BETWEEN '20240101' AND '20241231';");

// The references and their jobs spread over 2024 (each day, reference and duration from a fixed sequence), a
// third of them reported, written by SQLite itself so the file is built in a second or two.
bool writeTimerDat(const QString& path, int jobs, int references)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    store::Database db;
    if (!db.open(path))
        return false;
    // Joined rather than arg()-filled: the SQL's own % signs would be taken for places.
    const QString jobCount = QString::number(jobs);
    const QString referenceCount = QString::number(references);
    return db.executeScript(
        QStringLiteral("CREATE TABLE refs (name VARCHAR(255), rate INT);"
                       "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc "
                       "VARCHAR(255));"
                       "CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username VARCHAR(255), "
                       "pref VARCHAR(255));"
                       "INSERT INTO system VALUES (60,15,'dd/mm/yy','','');"
                       "BEGIN;"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<") +
        referenceCount + QStringLiteral(") INSERT INTO refs SELECT printf('Client %05d', (i*7919)%") + referenceCount +
        QStringLiteral("), CASE WHEN i%4=0 THEN NULL ELSE 40+i%60 END FROM n;"
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<") +
        jobCount + QStringLiteral("-1) INSERT INTO jobs SELECT 1+(i*104729)%") + referenceCount +
        QStringLiteral(", strftime('%Y%m%d','2024-01-01','+'||((i*31)%366)||' days'), 60000+(i*7919)%28740000, "
                       "CASE WHEN i%3=0 THEN 1 ELSE 0 END, 'work on the site' FROM n;"
                       "COMMIT;"));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double runSqlite(const QString& database)
{
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    sqlite.start(QStringLiteral("sqlite3"), {database, scanSql});
    if (!sqlite.waitForFinished(-1) || sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed (is it installed? scripts/deps.sh --test)\n");
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The window's part paints offscreen, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const int jobs = args.size() > 0 ? args[0].toInt() : 1000000;
    const int references = args.size() > 1 ? args[1].toInt() : 10000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timer.dat"));
    QElapsedTimer clock;
    clock.start();
    if (!writeTimerDat(path, jobs, references)) {
        std::fprintf(stderr, "the timer.dat could not be built\n");
        return 1;
    }
    std::printf("timer.dat of %d jobs over %d references built in %.1f s\n", jobs, references,
                double(clock.elapsed()) / 1000);

    const qint64 peakBefore = bench::peakMemoryKib();
    std::vector<double> summaryMs;
    std::vector<double> sqliteMs;
    std::size_t rows = 0;
    const report::SummaryRequest request{
        {QDate(2024, 1, 1), QDate(2024, 12, 31)}, report::BucketKind::Month, Qt::Monday, 60, 15};
    // In turn, so both meet the same state of the machine and of the file's pages in the cache.
    for (int i = 0; i < runsEach; ++i) {
        store::Database db;
        if (!db.open(path))
            return 1;
        clock.restart();
        const std::optional<report::Summary> summary = report::summarize(db, request);
        summaryMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!summary) {
            std::fprintf(stderr, "the summary failed\n");
            return 1;
        }
        rows = summary->rows.size();
        sqliteMs.push_back(runSqlite(path));
    }
    const double ours = median(summaryMs);
    const double theirs = median(sqliteMs);
    std::printf("summary of 2024 by month, %d jobs, %zu references with jobs: median %.0f ms, best %.0f ms\n", jobs,
                rows, ours, *std::min_element(summaryMs.begin(), summaryMs.end()));
    std::printf("sqlite3 scanning the same rows (%s): median %.0f ms; ratio %.2f (target <= 1.50)\n",
                qPrintable(scanSql), theirs, ours / theirs);
    std::printf("peak memory: %.1f MiB before the summaries, %.1f MiB after\n", double(peakBefore) / 1024.0,
                double(bench::peakMemoryKib()) / 1024.0);

    // The window: the year chosen (read, model reset, chart laid out) until both are painted.
    store::Database db;
    if (!db.open(path))
        return 1;
    store::Settings settings;
    settings.defaultRate = 60;
    settings.roundingStep = 15;
    QuietDialogs dialogs;
    ui::SummaryWindow window(db, settings, dialogs);
    window.show();
    std::vector<double> windowMs;
    std::vector<double> windowSqliteMs;
    for (int i = 0; i < runsEach; ++i) {
        // From another period, so each run reads and shows the year anew.
        window.chooseRange(QDate(2024, 1, 1), QDate(2024, 1, 7));
        (void)window.grab();
        clock.restart();
        window.chooseRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
        (void)window.grab();
        windowMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        windowSqliteMs.push_back(runSqlite(path));
    }
    const double shown = median(windowMs);
    const double scanned = median(windowSqliteMs);
    std::printf("the Summary window showing 2024 by month (chart and table painted): median %.0f ms, best %.0f ms; "
                "sqlite3 %.0f ms; ratio %.2f (target <= 1.50)\n",
                shown, *std::min_element(windowMs.begin(), windowMs.end()), scanned, shown / scanned);
    return 0;
}
