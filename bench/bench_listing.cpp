// The real window, offscreen, wired as the program wires it, on a timer.dat of one reference with 100,000
// unreported jobs. Three figures, each the median of five runs:
//  - pressing Csv on the Reports page until the report listing holds every line and has been painted (the
//    report's own query, formatting and CSV file included);
//  - the listing alone: the same lines handed to the window's listing until it has been painted, and the
//    memory it holds per line beyond its text (UTF-16). Target: at most 150 ms and 100 bytes a line;
//  - the alternative measured against it: a QTextDocument filled with the same lines on a thread of its
//    own and then shown in a QPlainTextEdit of the listing's size, with the longest the window thread was
//    kept from its events meanwhile.
//
//   bench_listing [jobs [alternative]]     100000 jobs; an alternative of 0 leaves the third figure out
#include "benchwindow.h"
#include "quietdialogs.h"
#include "store/database.h"
#include "ui/desktop/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/reports/listingview.h"
#include "ui/shared/referencelists.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Every dialog answered without a display: the save dialog picks one fixed file, and what would be opened
// is only counted.
class BenchDialogs : public QuietDialogs {
public:
    explicit BenchDialogs(QString csvFile) : m_csvFile(std::move(csvFile)) {}

    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return m_csvFile; }
    void openExternally(const QUrl&, ui::NoProgram) override { ++opened; }

    int opened = 0;

private:
    QString m_csvFile;
};

// Counts the paints a widget gets.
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

// The heap in use, small blocks and mapped ones.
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

// Runs the event loop until done() holds, at most a minute; false when it never did.
template <typename Done> bool waitFor(const QElapsedTimer& clock, Done done)
{
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QApplication::processEvents();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A data folder of its own, so the run touches nothing of the user's.
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    QApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 100000;

    BenchDialogs dialogs(dir.filePath(QStringLiteral("export.csv")));
    bench::BenchWindow setup;
    if (!setup.build(dir, jobs, dialogs) || !setup.show())
        return 1;
    store::Database& db = setup.db;
    ui::MainWindow& window = setup.window();

    window.selectPage(ui::Page::Reports);
    auto* reference = window.control<QComboBox>(ui::Control::ReportReference);
    reference->setCurrentIndex(reference->findText(bench::referenceName));
    auto* listing = window.control<ui::ListingView>(ui::Control::ReportListing);
    auto* csv = window.control<QPushButton>(ui::Control::Csv);

    // A note of several lines takes as many lines in the listing.
    qsizetype expectedLines = jobs;
    {
        store::Query lines(db, QStringLiteral("SELECT sum(length(desc)-length(replace(desc,char(10),''))) FROM jobs;"));
        if (!lines.next())
            return 1;
        expectedLines += lines.int64(0);
    }

    PaintCounter listingPaints(listing->viewport());
    std::vector<double> pressMs;
    for (int run = 0; run < 5; ++run) {
        // Each run reports the same jobs again: the one before marked them.
        if (!db.execute(QStringLiteral("UPDATE jobs SET checked=0;")))
            return 1;
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(csv, Qt::LeftButton);
        int paintsBefore = -1;
        const bool done = waitFor(clock, [&] {
            if (paintsBefore < 0 && listing->lineCount() >= expectedLines)
                paintsBefore = listingPaints.paints;
            return paintsBefore >= 0 && listingPaints.paints > paintsBefore;
        });
        pressMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!done || listing->lineCount() != expectedLines || dialogs.opened != run + 1) {
            std::fprintf(stderr, "run %d: %lld lines listed of %lld, %d files opened\n", run,
                         static_cast<long long>(listing->lineCount()), static_cast<long long>(expectedLines),
                         dialogs.opened);
            return 1;
        }
    }
    const QStringList lines = listing->text().split(u'\n');
    const qsizetype textBytes = listing->text().size() * qsizetype(sizeof(QChar));

    // The listing alone: the same lines, the window's listing, until painted.
    std::vector<double> listingMs;
    double bytesPerLine = 0;
    for (int run = 0; run < 5; ++run) {
        listing->clear();
        QApplication::processEvents();
        const qint64 heapBefore = heapInUse();
        QElapsedTimer clock;
        clock.start();
        for (const QString& line : lines)
            listing->appendLine(line);
        const int paintsBefore = listingPaints.paints;
        if (!waitFor(clock, [&] { return listingPaints.paints > paintsBefore; }))
            return 1;
        listingMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        bytesPerLine = double(heapInUse() - heapBefore - textBytes) / double(lines.size());
    }

    const bool alternative = argc < 3 || std::atoi(argv[2]) != 0;
    std::printf("Csv press to a painted listing of %d jobs (%lld lines), report included: median %.0f ms\n", jobs,
                static_cast<long long>(lines.size()), median(pressMs));
    std::printf("listing alone, lines handed over until painted: median %.1f ms (target <= 150 ms); "
                "%.1f bytes a line beyond its text (target <= 100)\n",
                median(listingMs), bytesPerLine);
    std::fflush(stdout);
    if (!alternative)
        return 0;

    // The alternative: a document filled off the window thread, then shown.
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setFont(listing->font());
    edit.resize(listing->size());
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        return 1;
    PaintCounter editPaints(edit.viewport());
    std::vector<double> documentMs;
    std::vector<double> stallMs;
    double documentBytesPerLine = 0;
    for (int run = 0; run < 3; ++run) {
        edit.setDocument(nullptr);
        QApplication::processEvents();
        const qint64 heapBefore = heapInUse();
        QElapsedTimer clock;
        clock.start();
        std::atomic<QTextDocument*> filled{nullptr};
        QThread* windowThread = QThread::currentThread();
        std::thread worker([&] {
            auto* document = new QTextDocument;
            document->setDocumentLayout(new QPlainTextDocumentLayout(document));
            document->setDefaultFont(listing->font());
            QTextCursor cursor(document);
            for (qsizetype i = 0; i < lines.size(); i += 5000)
                cursor.insertText((i > 0 ? QStringLiteral("\n") : QString()) + lines.mid(i, 5000).join(u'\n'));
            document->moveToThread(windowThread);
            filled = document;
        });
        double longestStall = 0;
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        while (!filled) {
            QApplication::processEvents();
            longestStall = std::max(longestStall, double(sinceEvents.nsecsElapsed()) / 1e6);
            sinceEvents.restart();
            QThread::usleep(200);
        }
        worker.join();
        const int paintsBefore = editPaints.paints;
        QElapsedTimer shown;
        shown.start();
        QTextDocument* document = filled;
        document->setParent(&edit);
        edit.setDocument(document);
        longestStall = std::max(longestStall, double(shown.nsecsElapsed()) / 1e6);
        if (!waitFor(clock, [&] { return editPaints.paints > paintsBefore; }))
            return 1;
        documentMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        stallMs.push_back(longestStall);
        documentBytesPerLine = double(heapInUse() - heapBefore - textBytes) / double(lines.size());
        if (edit.blockCount() != lines.size())
            return 1;
    }

    std::printf("alternative, a QTextDocument filled on a thread of its own, then shown: median %.0f ms "
                "(%.1fx the listing's), %.0f bytes a line beyond the text; the window thread held up to %.0f ms\n",
                median(documentMs), median(documentMs) / median(listingMs), documentBytesPerLine, median(stallMs));
    std::printf("peak memory %.1f MiB\n", double(bench::peakMemoryKib()) / 1024.0);
    return 0;
}
