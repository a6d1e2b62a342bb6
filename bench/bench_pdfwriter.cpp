// The PDF writer alone, beside the floor of what it does: the pages of the report of 100,000 jobs (6,498
// pages) are drawn once, read back and replayed into the writer on 1, 2 and 4 packing threads; the floor is
// the same pages compressed the same way on as many threads, split evenly and without any queue, plus one
// write of a file of the same size (opened, written, synced, renamed). Target: the writer within 1.2 of the
// floor on each count of threads. The runs alternate, writer and floor, five of each.
//
//   bench_pdfwriter [jobs [folder]]    folder: where the files go, /dev/shm (a tmpfs) when there is one
#include "benchdata.h"
#include "report/pdfreport.h"
#include "report/pdfwriter.h"
#include "report/reportrun.h"
#include "store/database.h"
#include "store/datetext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libdeflate.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int runsEach = 5;

// What one page's replay does: a run of operators as they are, or a font selected.
struct Step {
    std::size_t from = 0;
    std::size_t length = 0; ///< 0 for a font
    report::PdfWriter::Font font = report::PdfWriter::Font::Helvetica;
    float sizePoints = 0;
};

struct Page {
    std::string content;
    float lineWidth = 0;
    std::vector<Step> steps;
};

bool inflated(libdeflate_decompressor* unpacker, const char* packed, std::size_t size, std::string& content)
{
    content.resize(size * 4);
    while (true) {
        std::size_t length = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(unpacker, packed, size, content.data(), content.size(), &length);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            content.resize(content.size() * 2);
            continue;
        }
        content.resize(length);
        return result == LIBDEFLATE_SUCCESS;
    }
}

// The content streams of a PDF file our writer wrote, decompressed, in the order they stand in the file,
// which is the order of the pages.
std::vector<std::string> pageContents(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::string> contents;
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> unpacker(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    qsizetype at = 0;
    while ((at = bytes.indexOf("/Filter /FlateDecode\n>>\nstream\r\n", at)) >= 0) {
        const qsizetype lengthAt = bytes.lastIndexOf("/Length ", at) + 8;
        const qsizetype length = bytes.mid(lengthAt, at - lengthAt).trimmed().toLongLong();
        at = bytes.indexOf("stream\r\n", at) + 8;
        std::string content;
        if (!inflated(unpacker.get(), bytes.constData() + at, static_cast<std::size_t>(length), content))
            return {};
        contents.push_back(std::move(content));
        at += length;
    }
    return contents;
}

// Splits a page into the steps that replay it: its first line is the line width beginPage() writes, and
// each "/F<n> <size> Tf" line a font selected (the faces named in their order on the page, as the writer
// names them).
Page replayOf(std::string content)
{
    Page page;
    page.content = std::move(content);
    const std::string& text = page.content;
    std::size_t line = text.find('\n') + 1;
    page.lineWidth = std::strtof(text.c_str(), nullptr);
    std::size_t run = line;
    while (line < text.size()) {
        const std::size_t end = text.find('\n', line) + 1;
        if (text.compare(end - 4, 4, " Tf\n") == 0 && text.compare(line, 2, "/F") == 0) {
            if (line > run)
                page.steps.push_back({run, line - run});
            char* after = nullptr;
            const long name = std::strtol(text.c_str() + line + 2, &after, 10);
            const float size = std::strtof(after, nullptr);
            page.steps.push_back(
                {0, 0, name == 1 ? report::PdfWriter::Font::Helvetica : report::PdfWriter::Font::HelveticaBold, size});
            run = end;
        }
        line = end;
    }
    if (text.size() > run)
        page.steps.push_back({run, text.size() - run});
    return page;
}

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The writer from its start to the file in place; -1 when it failed.
double writerMs(const std::vector<Page>& pages, int threads, const QString& out, const QDateTime& created)
{
    QElapsedTimer clock;
    clock.start();
    report::PdfWriter writer(out, created, threads);
    for (const Page& page : pages) {
        writer.beginPage(page.lineWidth);
        for (const Step& step : page.steps) {
            if (step.length == 0)
                writer.setFont(step.font, step.sizePoints);
            else
                writer.appendOperators(page.content.data() + step.from, static_cast<qsizetype>(step.length));
        }
    }
    if (!writer.commit())
        return -1;
    return msSince(clock);
}

struct Floor {
    double deflateMs = 0;
    double writeMs = 0;
};

// The pages compressed as the writer compresses them, on that many threads taking the next page in turn,
// then a file of fileBytes written at once and put in place as the writer puts its own.
Floor floorMs(const std::vector<Page>& pages, int threads, const QString& out, const std::string& fileBytes)
{
    Floor floor;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::vector<unsigned char>> packed(pages.size());
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&] {
            libdeflate_compressor* const packer = libdeflate_alloc_compressor(1);
            for (std::size_t i = next++; i < pages.size(); i = next++) {
                const std::string& content = pages[i].content;
                std::vector<unsigned char>& bytes = packed[i];
                bytes.resize(libdeflate_zlib_compress_bound(packer, content.size()));
                bytes.resize(
                    libdeflate_zlib_compress(packer, content.data(), content.size(), bytes.data(), bytes.size()));
            }
            libdeflate_free_compressor(packer);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    floor.deflateMs = msSince(clock);

    clock.start();
    const QByteArray temporary = QFile::encodeName(out + QStringLiteral(".tmp"));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, fileBytes.data(), fileBytes.size()) != static_cast<ssize_t>(fileBytes.size()) ||
        ::fdatasync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.constData(), QFile::encodeName(out)) != 0)
        floor.writeMs = -1;
    else
        floor.writeMs = msSince(clock);
    return floor;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString base = argc > 2                                             ? QString::fromLocal8Bit(argv[2])
                         : QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                              : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/bench_pdfwriter-XXXXXX"));
    if (jobs < 1 || !dir.isValid()) {
        std::fprintf(stderr, "usage: bench_pdfwriter [jobs [folder]]\n");
        return 2;
    }

    // The report drawn once, as the program draws it.
    const QString dat = dir.filePath(QStringLiteral("timer.dat"));
    if (!bench::writeTimerDat(dat, jobs))
        return 1;
    QDir::setCurrent(dir.path());
    {
        store::Database db;
        if (!db.open(dat))
            return 1;
        report::ReportRequest request;
        request.referenceName = bench::referenceName;
        request.selection = report::Selection::AllRecords;
        request.defaultRate = 60;
        request.roundingStep = bench::roundingStep;
        request.dateFormat = store::dayFirstFormat;
        report::PdfReport pdf([](const QString&) {}, QStringLiteral("report.pdf"), QStringLiteral("$"), 1);
        if (report::runReport(db, request, pdf, [](const QString&) {}).outcome != report::ReportOutcome::Done)
            return 1;
    }
    const std::vector<std::string> contents = pageContents(dir.filePath(QStringLiteral("report.pdf")));
    std::vector<Page> pages;
    std::size_t contentBytes = 0;
    for (const std::string& content : contents) {
        contentBytes += content.size();
        pages.push_back(replayOf(content));
    }

    const QString writerFile = dir.filePath(QStringLiteral("writer.pdf"));
    const QString floorFile = dir.filePath(QStringLiteral("floor.pdf"));
    const QDateTime created = QDateTime::currentDateTime();
    // The file whose size the floor writes, and a check that the replay gives the same pages.
    if (writerMs(pages, 1, writerFile, created) < 0 || pageContents(writerFile) != contents) {
        std::fprintf(stderr, "the replayed pages differ from the report's\n");
        return 1;
    }
    QFile written(writerFile);
    if (!written.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray writtenBytes = written.readAll();
    const std::string fileBytes(writtenBytes.constData(), static_cast<std::size_t>(writtenBytes.size()));

    std::printf("%zu pages, %.1f MiB of page contents, a file of %.2f MB, in %s; %u cores\n", pages.size(),
                double(contentBytes) / 1048576.0, double(fileBytes.size()) / 1e6, qPrintable(base),
                std::thread::hardware_concurrency());
    for (const int threads : {1, 2, 4}) {
        std::vector<double> writer;
        std::vector<double> floor;
        std::vector<double> deflate;
        std::vector<double> write;
        for (int run = 0; run < runsEach; ++run) {
            writer.push_back(writerMs(pages, threads, writerFile, created));
            const Floor f = floorMs(pages, threads, floorFile, fileBytes);
            floor.push_back(f.deflateMs + f.writeMs);
            deflate.push_back(f.deflateMs);
            write.push_back(f.writeMs);
        }
        const double ours = median(writer);
        const double least = median(floor);
        std::printf("%d packing thread(s): the writer median %.0f ms (best %.0f); the floor median %.0f ms "
                    "(deflate %.0f + write %.0f); ratio %.2f (target <= 1.20)\n",
                    threads, ours, *std::min_element(writer.begin(), writer.end()), least, median(deflate),
                    median(write), ours / least);
    }
    return 0;
}
