// The Jobs window's table below its widgets, on one reference with 1,000,000 jobs (among another's): the
// first rows, the totals, the last row, one edit and its undo, and the memory the listing holds a job.
#include "benchdata.h"
#include "report/joblisting.h"
#include "store/settings.h"
#include "ui/desktop/dialogs.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsmodel.h"
#include "ui/jobs/jobsoperations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace {
// Stands in for the program's dialogs so that no question can stop the run: each answer comes back
// at once, without a display.
class QuietDialogs : public ui::Dialogs {
public:
    // Goes to stderr, which keeps stdout for the figures alone.
    void showError(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString&, const QString&) override {}
    // Yes to every question, so a step that asks before it changes jobs goes ahead.
    bool askYesNo(const QString&, const QString&, ui::DefaultAnswer) override { return true; }
    ui::TimeAway askAboutTimeAway(const QString&, ui::TimeAway byDefault) override { return byDefault; }
    QString askForText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<qint64> askForDuration(const QString&, qint64) override { return std::nullopt; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    void openExternally(const QUrl&, ui::NoProgram) override {}
    bool startProgramAgain() override { return false; }
    void notify(const QString&) override {}
    void notifyWithActions(const QString&, std::vector<ui::NotificationAction>) override {}
};

// Taken from nanoseconds to keep the fraction: 1,500,000 ns gives 1.5, where elapsed() would give
// whole milliseconds, too coarse against a 10 ms target.
double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Resident memory in KiB, or -1 where the status file can't be opened or has no VmRSS line. From
// "VmRSS:   123456 kB" the label's six characters are cut, the rest trimmed, and the part before
// the space gives 123456.
qint64 residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read whole, since files under /proc report a size of 0 and a loop on atEnd() could stop
    // before the first line.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    // Declared first so that it is destroyed last: the database in it is closed before the folder
    // is removed.
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString path = dir.filePath(QStringLiteral("timer.dat"));
    if (!bench::writeTimerDat(path, jobs))
        return 1;
    store::Database db;
    if (!db.open(path))
        return 1;
    // Another reference's jobs after them, which every read by reference must pass over.
    if (!db.executeScript(QStringLiteral("INSERT INTO refs VALUES ('Other', 10);"
                                         "INSERT INTO jobs SELECT 2, datetime, duration, 0, \"desc\" FROM jobs "
                                         "WHERE rowid % 10 = 0;")))
        return 1;
    QTextStream out(stdout);
    store::Settings settings;
    QuietDialogs dialogs;
    ui::JobsHistory history(dialogs);
    ui::JobsOperations operations(history, dialogs);
    operations.setDatabase(&db);
    operations.setSettings(&settings);
    ui::JobsModel model(operations);
    const report::JobSelection all{report::Selection::AllRecords, {}, {}};

    // Each round undoes its own changes, so the next one starts from the same jobs.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            // What one pass over the table costs SQLite alone: the floor of any read by reference.
            store::Query scan(db, QStringLiteral("SELECT count(*), sum(duration) FROM jobs WHERE refid=1;"));
            // One step is enough: an aggregate without GROUP BY gives a single row, and SQLite has
            // passed over the table by the time it returns it.
            scan.next();
        }
        const double scanned = ms(timer);
        timer.restart();
        report::JobListing first;
        if (!first.loadFirst(db, 1, all, ui::JobsModel::pageSize) || !first.fetch(db, 0, 40))
            return 1;
        const double firstRows = ms(timer);

        // Taken with the separate listing above already filled, and that one lives to the end of
        // the round, so it doesn't count as growth. The model outlives the rounds, so from the
        // second on this figure includes whatever it still holds.
        const qint64 before = residentKib();
        timer.restart();
        if (!model.load(1, bench::referenceName, all))
            return 1;
        model.data(model.index(0, ui::JobsModel::NotesColumn));
        const double shown = ms(timer);
        // The timer runs on from the load, so the totals' figure includes the first row's. Events
        // are run while waiting so that work posted to this thread can be delivered.
        while (!model.isComplete())
            QCoreApplication::processEvents();
        const report::ReportTotals totals = model.totals();
        const double totalled = ms(timer);
        const qint64 after = residentKib();

        timer.restart();
        model.data(model.index(model.rowCount() - 1, ui::JobsModel::NotesColumn));
        const double lastRow = ms(timer);

        const int row = model.rowCount() / 2;
        timer.restart();
        model.setData(model.index(row, ui::JobsModel::NotesColumn), QStringLiteral("edited %1").arg(round));
        const double edited = ms(timer);
        timer.restart();
        // Takes back the latest change, so it must directly follow the edit it is timed for.
        operations.undo();
        const double undone = ms(timer);

        // Copied before the timer starts, so the copying isn't measured and the ids don't depend
        // on the model's listing while the jobs are marked.
        std::vector<qint64> marked(model.listing().rowIds().begin(), model.listing().rowIds().begin() + 100000);
        timer.restart();
        operations.setReported(marked, true);
        const double marking = ms(timer);
        timer.restart();
        operations.undo();
        const double unmarking = ms(timer);

        // The listing's bytes a job are worked out, not measured: 16 for each slot reserved, used
        // or not. A capacity of 1,048,576 for 1,000,000 jobs would print about 16.8.
        out << "round " << round << ": " << model.rowCount() << " jobs\n"
            << "  SQLite's own pass over the jobs (count and sum by reference): " << scanned << " ms\n"
            << "  first part read, first page fetched (listing alone): " << firstRows << " ms\n"
            << "  the table's first row, from its load: " << shown << " ms (target 150 ms)\n"
            << "  every job read, totals " << totals.totalMs / 60000 << " min: " << totalled
            << " ms from the load (target 300 ms)\n"
            << "  last row: " << lastRow << " ms (target 100 ms)\n"
            << "  one edit: " << edited << " ms, its undo: " << undone << " ms (target 10 ms)\n"
            << "  100,000 jobs marked: " << marking << " ms, its undo: " << unmarking << " ms\n"
            << "  listing memory: " << double(model.listing().rowIds().capacity() * 16) / model.rowCount()
            << " bytes a job; resident growth " << (after - before) << " KiB\n";
        // The stream keeps its own buffer; flushing shows each round as it ends and keeps it ahead
        // of later errors.
        out.flush();
    }
    return 0;
}
