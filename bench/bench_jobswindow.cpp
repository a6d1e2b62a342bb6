// The Jobs window on a reference with 1,000,000 unreported jobs, offscreen, wired as the program wires it,
// beside the Reports page's listing of the same selection in the same run (the listing is what the window
// takes the place of for looking at jobs). Figures, each the median of its runs:
//  - Jobs pressed on the Reports page until the window's first rows are painted, and until its totals are
//    shown (targets 150 ms and 300 ms);
//  - scrolling to the last row until it is painted (target 100 ms);
//  - a duration edited through the table's model, and its undo, each until the row shows it (target 10 ms;
//    each is one transaction on timer.dat);
//  - the heap the open window holds per job (target 100 bytes);
//  - Csv pressed on the Reports page until its listing is complete and painted, and the ratio of the first
//    figure to it.
//
//   bench_jobswindow [jobs]     1000000 jobs unless given
#include "benchwindow.h"
#include "quietdialogs.h"
#include "report/joblisting.h"
#include "store/database.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsmodel.h"
#include "ui/jobs/jobswindow.h"
#include "ui/mainwindow.h"
#include "ui/program.h"
#include "ui/reports/listingview.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

class BenchDialogs : public QuietDialogs {
public:
    explicit BenchDialogs(QString csvFile) : m_csvFile(std::move(csvFile)) {}
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return m_csvFile; }
    bool askYesNo(const QString&, const QString&, ui::DefaultAnswer) override { return true; }

private:
    QString m_csvFile;
};

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Done> bool waitFor(const QElapsedTimer& clock, Done done)
{
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QApplication::processEvents();
    }
    return true;
}

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 1000000;

    BenchDialogs dialogs(dir.filePath(QStringLiteral("export.csv")));
    bench::BenchWindow setup;
    if (!setup.build(dir, jobs, dialogs) || !setup.show())
        return 1;
    ui::MainWindow& window = setup.window();
    ui::Program& program = setup.program();

    window.selectPage(ui::Page::Reports);
    auto* reference = window.control<QComboBox>(ui::Control::ReportReference);
    reference->setCurrentIndex(reference->findText(bench::referenceName));
    auto* jobsButton = window.control<QPushButton>(ui::Control::Jobs);

    std::vector<double> firstRowsMs, totalsMs, scrollMs, editMs, undoMs;
    double bytesPerJob = 0;
    for (int run = 0; run < 5; ++run) {
        if (ui::JobsWindow* open = program.jobsWindow())
            open->close();
        QApplication::processEvents();
        const qint64 heapBefore = heapInUse();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(jobsButton, Qt::LeftButton);
        ui::JobsWindow* shown = program.jobsWindow();
        if (!shown)
            return 1;
        QTableView* table = shown->table();
        PaintCounter paints(table->viewport());
        double firstAt = -1;
        double totalsAt = -1;
        if (!waitFor(clock, [&] {
                if (firstAt < 0 && paints.paints > 0 && table->model()->rowCount() > 0)
                    firstAt = msSince(clock);
                if (totalsAt < 0 && program.jobsModel()->isComplete() &&
                    shown->totals()->text().startsWith(QLatin1String("Total")))
                    totalsAt = msSince(clock);
                return firstAt >= 0 && totalsAt >= 0 && table->model()->rowCount() == jobs;
            }))
            return 1;
        firstRowsMs.push_back(firstAt);
        totalsMs.push_back(totalsAt);
        // The first run's: later ones start with the model's listing of the run before still held.
        if (run == 0)
            bytesPerJob = double(heapInUse() - heapBefore) / double(jobs);

        const int before = paints.paints;
        clock.restart();
        table->scrollToBottom();
        if (!waitFor(clock, [&] { return paints.paints > before; }))
            return 1;
        scrollMs.push_back(msSince(clock));

        ui::JobsModel* model = program.jobsModel();
        const QModelIndex last = model->index(jobs - 1, ui::JobsWindow::DurationColumn);
        const QString shownBefore = last.data().toString();
        clock.restart();
        if (!model->setData(last, qint64(3600000 + run * 1000), Qt::EditRole))
            return 1;
        const int edited = paints.paints;
        if (!waitFor(clock, [&] { return paints.paints > edited; }))
            return 1;
        editMs.push_back(msSince(clock));
        clock.restart();
        program.jobsHistory().stack().undo();
        const int undone = paints.paints;
        if (!waitFor(clock, [&] { return paints.paints > undone; }))
            return 1;
        undoMs.push_back(msSince(clock));
        if (last.data().toString() != shownBefore)
            return 1;
    }
    if (ui::JobsWindow* open = program.jobsWindow())
        open->close();

    // For comparison: the listing read in one pass on the window thread.
    std::vector<double> listingLoadMs;
    for (int run = 0; run < 5; ++run) {
        report::JobListing listing;
        QElapsedTimer clock;
        clock.start();
        if (!listing.load(setup.db, 1, report::JobSelection{}))
            return 1;
        if (!waitFor(clock, [&] { return listing.isComplete(); }) || listing.size() != jobs)
            return 1;
        listingLoadMs.push_back(msSince(clock));
    }

    // The Reports page's listing of the same selection: Csv until every line is painted.
    auto* listing = window.control<ui::ListingView>(ui::Control::ReportListing);
    auto* csv = window.control<QPushButton>(ui::Control::Csv);
    PaintCounter listingPaints(listing->viewport());
    std::vector<double> listingMs;
    for (int run = 0; run < 3; ++run) {
        if (!setup.db.execute(QStringLiteral("UPDATE jobs SET checked=0;")))
            return 1;
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(csv, Qt::LeftButton);
        int paintsBefore = -1;
        if (!waitFor(clock, [&] {
                if (paintsBefore < 0 && listing->lineCount() >= jobs)
                    paintsBefore = listingPaints.paints;
                return paintsBefore >= 0 && listingPaints.paints > paintsBefore;
            }))
            return 1;
        listingMs.push_back(msSince(clock));
    }

    std::printf("Jobs window on %d jobs: first rows painted %.1f ms (target <= 150), totals %.1f ms (target <= 300)\n",
                jobs, median(firstRowsMs), median(totalsMs));
    std::printf("the same listing read in one pass on one connection: %.1f ms\n", median(listingLoadMs));
    std::printf("scroll to the last row %.1f ms (target <= 100); edit %.1f ms, undo %.1f ms (target <= 10)\n",
                median(scrollMs), median(editMs), median(undoMs));
    std::printf("heap held by the open window: %.1f bytes a job (target <= 100)\n", bytesPerJob);
    std::printf("Reports page, Csv to a painted listing of the same jobs: %.0f ms; the window's first rows take "
                "%.3f of it\n",
                median(listingMs), median(firstRowsMs) / median(listingMs));
    std::printf("peak memory %.1f MiB\n", double(bench::peakMemoryKib()) / 1024.0);
    return 0;
}
