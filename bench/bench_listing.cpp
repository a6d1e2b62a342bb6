// The real window, offscreen, wired as the program wires it, on a timer.dat of one reference with 100,000
// unreported jobs. Three figures, each the median of five runs:
//  - pressing Csv on the Reports page until the report listing holds every line and has been painted (the
//    report's own query, formatting and CSV file included);
//  - the listing alone: the same lines handed to the window's listing until it has been painted, and the
//    memory it holds per line beyond the UTF-8 bytes of its text, beside the listing's storage as it was
//    (one UTF-16 text and a 64-bit start a line). Target: at most 150 ms and 16 bytes a line;
//  - the alternative measured against it: a QTextDocument filled with the same lines on a thread of its
//    own and then shown in a QPlainTextEdit of the listing's size, with the longest the window thread was
//    kept from its events meanwhile.
//
//   bench_listing [jobs [alternative]]     100000 jobs; an alternative of 0 leaves the third figure out
//
// Reports in a row, in the same window: the resident memory (VmRSS) when idle, after one and after five
// all-records Csv reports, and the peak of the first above idle, then the listing alone as above.
// Target: after five within 10% of after one.
//
//   bench_listing --reports [jobs [reports]]     1000000 jobs, 5 reports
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
#include <QRadioButton>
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

// The memory this process holds, in bytes.
qint64 residentBytes()
{
    return bench::residentKib() * 1024;
}

// The same after the heap gave back what it can.
qint64 trimmedResidentBytes()
{
    malloc_trim(0);
    return residentBytes();
}

// Sets the peak (VmHWM) back to what the process holds now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The listing's storage as it was, for comparison: the whole text in UTF-16 and a 64-bit start a line.
struct Utf16Listing {
    static bool isBreak(QChar c) { return c == u'\n' || c == u'\r' || c.unicode() == 0x2028 || c.unicode() == 0x2029; }

    QString text;
    std::vector<qsizetype> starts;

    void append(QStringView line)
    {
        if (!starts.empty())
            text += u'\n';
        starts.push_back(text.size());
        if (std::none_of(line.begin(), line.end(), isBreak)) {
            text += line;
            return;
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (!isBreak(line[i])) {
                text += line[i];
                continue;
            }
            if (line[i] == u'\r' && i + 1 < line.size() && line[i + 1] == u'\n')
                ++i;
            text += u'\n';
            starts.push_back(text.size());
        }
    }
    void settle()
    {
        text.squeeze();
        starts.shrink_to_fit();
    }
};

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

// The listing alone, five times each: the lines handed to the window's listing until it has been painted,
// and the same lines appended to the storage it had. Prints the median times and what each holds a line
// beyond the UTF-8 bytes of the text (the resident memory it adds, after the heap gave back what it can).
bool listingAlone(ui::ListingView* listing, const PaintCounter& paints, const QStringList& lines,
                  std::vector<double>* listingMs)
{
    const qsizetype utf8Bytes = listing->text().toUtf8().size();
    const double lineCount = double(lines.size());
    double bytesPerLine = 0;
    for (int run = 0; run < 5; ++run) {
        listing->clear();
        QApplication::processEvents();
        const qint64 before = trimmedResidentBytes();
        QElapsedTimer clock;
        clock.start();
        for (const QString& line : lines)
            listing->appendLine(line);
        const int paintsBefore = paints.paints;
        if (!waitFor(clock, [&] { return paints.paints > paintsBefore; }))
            return false;
        listingMs->push_back(double(clock.nsecsElapsed()) / 1e6);
        bytesPerLine = double(trimmedResidentBytes() - before - utf8Bytes) / lineCount;
    }
    std::vector<double> oldMs;
    double oldBytesPerLine = 0;
    for (int run = 0; run < 5; ++run) {
        const qint64 before = trimmedResidentBytes();
        QElapsedTimer clock;
        clock.start();
        Utf16Listing old;
        for (const QString& line : lines)
            old.append(line);
        old.settle();
        oldMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        oldBytesPerLine = double(trimmedResidentBytes() - before - utf8Bytes) / lineCount;
    }
    std::printf("listing alone, %lld lines (%.1f bytes of UTF-8 text a line) handed over until painted: median %.1f ms "
                "(target <= 150 ms at 100,000 jobs); %.1f bytes a line beyond the UTF-8 text (target <= 16)\n",
                static_cast<long long>(lines.size()), double(utf8Bytes) / lineCount, median(*listingMs), bytesPerLine);
    std::printf("the storage it had (UTF-16 text, 64-bit starts), the same lines appended: median %.1f ms; %.1f bytes "
                "a line beyond the UTF-8 text\n",
                median(oldMs), oldBytesPerLine);
    return true;
}

// Reports in a row in one window: the resident memory idle, after the first and after the last report,
// the first report's peak above idle, then the listing alone on its lines.
int reportsInARow(ui::MainWindow& window, BenchDialogs& dialogs, int jobs, int reports)
{
    window.selectPage(ui::Page::Reports);
    auto* reference = window.control<QComboBox>(ui::Control::ReportReference);
    reference->setCurrentIndex(reference->findText(bench::referenceName));
    window.control<QRadioButton>(ui::Control::AllRecords)->setChecked(true);
    auto* listing = window.control<ui::ListingView>(ui::Control::ReportListing);
    auto* csv = window.control<QPushButton>(ui::Control::Csv);
    PaintCounter listingPaints(listing->viewport());
    QApplication::processEvents();
    const qint64 idle = residentBytes();
    resetPeak();
    std::vector<qint64> after;
    qint64 firstPeak = 0;
    for (int run = 0; run < reports; ++run) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(csv, Qt::LeftButton);
        const int paintsBefore = listingPaints.paints;
        if (!waitFor(clock, [&] { return dialogs.opened == run + 1 && listingPaints.paints > paintsBefore; })) {
            std::fprintf(stderr, "report %d never listed\n", run + 1);
            return 1;
        }
        QApplication::processEvents();
        if (run == 0)
            firstPeak = bench::peakMemoryKib() * 1024;
        after.push_back(residentBytes());
        // What the heap could give back besides, for the figures only: the next report starts from the heap
        // as the program left it.
        const struct mallinfo2 heap = mallinfo2();
        std::printf("report %d of %d jobs (%lld lines): %.0f ms, resident %.1f MiB (heap: %.1f MiB in use, %.1f MiB "
                    "free)\n",
                    run + 1, jobs, static_cast<long long>(listing->lineCount()), double(clock.nsecsElapsed()) / 1e6,
                    double(after.back()) / 1048576.0, double(heap.uordblks + heap.hblkhd) / 1048576.0,
                    double(heap.fordblks) / 1048576.0);
        std::fflush(stdout);
    }
    const double mib = 1048576.0;
    std::printf("resident idle %.1f MiB; after one report %.1f MiB (+%.1f), after %d %.1f MiB (+%.1f): %.3f of after "
                "one (target <= 1.10); the first report's peak %.1f MiB above idle\n",
                double(idle) / mib, double(after.front()) / mib, double(after.front() - idle) / mib, reports,
                double(after.back()) / mib, double(after.back() - idle) / mib,
                double(after.back()) / double(after.front()), double(firstPeak - idle) / mib);
    std::fflush(stdout);
    const QStringList lines = listing->text().split(u'\n');
    std::vector<double> listingMs;
    return listingAlone(listing, listingPaints, lines, &listingMs) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A data folder of its own, so the run touches nothing of the user's.
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    QApplication app(argc, argv);
    const bool inARow = argc > 1 && QByteArray(argv[1]) == "--reports";
    const int first = inARow ? 2 : 1;
    const int jobs = argc > first ? std::atoi(argv[first]) : inARow ? 1000000 : 100000;

    BenchDialogs dialogs(dir.filePath(QStringLiteral("export.csv")));
    bench::BenchWindow setup;
    if (!setup.build(dir, jobs, dialogs) || !setup.show())
        return 1;
    store::Database& db = setup.db;
    ui::MainWindow& window = setup.window();
    if (inARow)
        return reportsInARow(window, dialogs, jobs, argc > 3 ? std::max(1, std::atoi(argv[3])) : 5);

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

    const bool alternative = argc < 3 || std::atoi(argv[2]) != 0;
    std::vector<double> listingMs;
    std::printf("Csv press to a painted listing of %d jobs (%lld lines), report included: median %.0f ms\n", jobs,
                static_cast<long long>(lines.size()), median(pressMs));
    if (!listingAlone(listing, listingPaints, lines, &listingMs))
        return 1;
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

    std::printf(
        "alternative, a QTextDocument filled on a thread of its own, then shown: median %.0f ms "
        "(%.1fx the listing's), %.0f bytes a line beyond its UTF-16 text; the window thread held up to %.0f ms\n",
        median(documentMs), median(documentMs) / median(listingMs), documentBytesPerLine, median(stallMs));
    std::printf("peak memory %.1f MiB\n", double(bench::peakMemoryKib()) / 1024.0);
    return 0;
}
