// The real window, offscreen, wired as the program wires it, on a timer.dat of one reference with 100,000
// unreported jobs: presses Csv on the Reports page and times until the report listing holds every line and
// the event loop has nothing left to do. Target: under 1 s.
//
//   bench_listing [jobs]
#include "benchdata.h"
#include "store/database.h"
#include "store/settings.h"
#include "timing/stopwatch.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/program.h"
#include "ui/referencelists.h"
#include "ui/timerslot.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Every dialog answered without a display: the save dialog picks one fixed file, and what would be opened
// is only counted.
class BenchDialogs : public ui::Dialogs {
public:
    explicit BenchDialogs(QString csvFile) : m_csvFile(std::move(csvFile)) {}

    void showError(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&, ui::DefaultAnswer) override { return false; }
    ui::TimeAway askAboutTimeAway(const QString&) override { return ui::TimeAway::Keep; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return m_csvFile; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    void openExternally(const QUrl&, ui::NoProgram) override { ++opened; }
    bool startProgramAgain() override { return false; }

    int opened = 0;

private:
    QString m_csvFile;
};

} // namespace

int main(int argc, char** argv)
{
    // A data folder of its own, so the run touches nothing of the user's.
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("HOME", dir.path().toLocal8Bit());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 100000;

    const QString dataFolder = dir.filePath(QStringLiteral("data/timer/"));
    QDir().mkpath(dataFolder);
    const QString path = dataFolder + QStringLiteral("timer.dat");
    if (jobs < 1 || !bench::writeTimerDat(path, jobs))
        return 1;

    store::Database db;
    if (!db.open(path))
        return 1;
    QDir::setCurrent(dataFolder); // as start-up leaves it
    store::Settings settings;
    settings.defaultRate = 60;
    settings.roundingStep = bench::roundingStep;
    settings.dateFormat = store::dayFirstFormat;
    BenchDialogs dialogs(dir.filePath(QStringLiteral("export.csv")));
    ui::Program program(settings, db, dialogs, timing::steadyClock(),
                        [] { return QDateTime::currentMSecsSinceEpoch(); });
    ui::MainWindow& window = program.window();
    program.start();
    window.applyTimerFont();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    window.selectPage(ui::Page::Reports);
    auto* reference = window.control<QComboBox>(ui::Control::ReportReference);
    reference->setCurrentIndex(reference->findText(bench::referenceName));
    auto* listing = window.control<QPlainTextEdit>(ui::Control::ReportListing);
    auto* csv = window.control<QPushButton>(ui::Control::Csv);

    // A note of several lines takes as many lines in the listing.
    int expectedLines = jobs;
    {
        store::Query lines(db, QStringLiteral("SELECT sum(length(desc)-length(replace(desc,char(10),''))) FROM jobs;"));
        if (!lines.next())
            return 1;
        expectedLines += int(lines.int64(0));
    }

    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
        // Each run reports the same jobs again: the one before marked them.
        if (!db.execute(QStringLiteral("UPDATE jobs SET checked=0;")))
            return 1;
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(csv, Qt::LeftButton);
        while (listing->blockCount() < expectedLines && clock.elapsed() < 60000)
            QApplication::processEvents();
        QApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (listing->blockCount() != expectedLines || dialogs.opened != run + 1) {
            std::fprintf(stderr, "run %d: %d lines listed of %d, %d files opened\n", run, listing->blockCount(),
                         expectedLines, dialogs.opened);
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "Csv press to a listing of %d jobs (%d lines): median %.0f ms, best %.0f ms, worst %.0f ms (target < 1000 ms); "
        "peak memory %.1f MiB\n",
        jobs, expectedLines, ms[ms.size() / 2], ms.front(), ms.back(), double(bench::peakMemoryKib()) / 1024.0);
    return 0;
}
