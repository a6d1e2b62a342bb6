// The real window, offscreen, wired as the program wires it, on a timer.dat of one reference with 100,000
// unreported jobs: presses Pdf on the Reports page and times until the viewer is asked to open report.pdf,
// beside FPDF (PHP) drawing the same cells from a ready list. Target: at most 0.5 of FPDF's time.
//
//   bench_pdfwindow [jobs]
#include "benchwindow.h"
#include "pdfpeer.h"
#include "quietdialogs.h"
#include "store/database.h"
#include "ui/desktop/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/shared/referencelists.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Every dialog answered without a display; what would be opened is only counted, and when.
class BenchDialogs : public QuietDialogs {
public:
    void openExternally(const QUrl& url, ui::NoProgram) override
    {
        ++opened;
        openedAtNs = clock.nsecsElapsed();
        openedFile = url.toLocalFile();
    }

    int opened = 0;
    QElapsedTimer clock;
    qint64 openedAtNs = 0;
    QString openedFile;
};

} // namespace

int main(int argc, char** argv)
{
    // A data folder of its own, so the run touches nothing of the user's.
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 100000;

    BenchDialogs dialogs;
    bench::BenchWindow setup;
    if (!setup.build(dir, jobs, dialogs) || !setup.show())
        return 1;
    store::Database& db = setup.db;
    ui::MainWindow& window = setup.window();

    window.selectPage(ui::Page::Reports);
    auto* reference = window.control<QComboBox>(ui::Control::ReportReference);
    reference->setCurrentIndex(reference->findText(bench::referenceName));
    auto* pdf = window.control<QPushButton>(ui::Control::Pdf);

    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
        // Each run reports the same jobs again: the one before marked them.
        if (!db.execute(QStringLiteral("UPDATE jobs SET checked=0;")))
            return 1;
        QApplication::processEvents();
        dialogs.clock.start();
        QTest::mouseClick(pdf, Qt::LeftButton);
        if (dialogs.opened != run + 1) {
            std::fprintf(stderr, "run %d: the viewer was not asked\n", run);
            return 1;
        }
        ms.push_back(double(dialogs.openedAtNs) / 1e6);
        QApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    const double ours = ms[ms.size() / 2];
    const QString pdfFile = dialogs.openedFile;
    const qsizetype pages = bench::pageCountOf(pdfFile);

    // The peer draws the same cells, read from the same jobs.
    report::ReportRequest request;
    request.referenceName = bench::referenceName;
    request.defaultRate = setup.settings.defaultRate;
    request.roundingStep = setup.settings.roundingStep;
    request.dateFormat = setup.settings.dateFormat;
    const QString cells = dir.filePath(QStringLiteral("cells.txt"));
    const QString fpdfFile = dir.filePath(QStringLiteral("fpdf.pdf"));
    std::vector<double> fpdfMs;
    if (bench::writeCellList(db, request, cells)) {
        for (int run = 0; run < 3; ++run)
            fpdfMs.push_back(bench::runFpdf(cells, fpdfFile));
    }
    std::sort(fpdfMs.begin(), fpdfMs.end());
    const double fpdf = fpdfMs.empty() ? -1 : fpdfMs[fpdfMs.size() / 2];

    std::printf("Pdf press on %d jobs until the viewer is asked: median %.0f ms, best %.0f ms, worst %.0f ms "
                "(%lld pages, %s); peak memory %.1f MiB\n",
                jobs, ours, ms.front(), ms.back(), static_cast<long long>(pages),
                bench::qpdfClean(pdfFile) ? "qpdf --check clean" : "qpdf --check FAILED",
                double(bench::peakMemoryKib()) / 1024.0);
    std::printf("FPDF drawing the same cells: median %.0f ms (%lld pages); ratio %.2f (target <= 0.50)\n", fpdf,
                static_cast<long long>(bench::pageCountOf(fpdfFile)), fpdf > 0 ? ours / fpdf : -1.0);
    return 0;
}
