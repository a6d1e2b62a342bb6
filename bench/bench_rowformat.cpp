// Times the formatting a report does for every job, each function on its own over the notes of the
// benchmark's jobs: the display date, the duration text, the stored duration read from its text, the notes
// as WinAnsi bytes for the PDF and the job's CSV line (as the export appends it). Prints nanoseconds a job for each,
// and their sum.
//
//   bench_rowformat [jobs]      100,000 unless given
#include "benchdata.h"
#include "report/csvexport.h"
#include "report/winansi.h"
#include "store/datetext.h"
#include "store/wholenumber.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

struct Job {
    QString storedDate;
    QString durationText; ///< the stored duration as text, as a text column gives it
    qint64 durationMs = 0;
    QString notes;
};

std::vector<Job> jobsOf(int count)
{
    bench::Numbers numbers(12345);
    const QDate first(2021, 1, 1);
    std::vector<Job> jobs;
    jobs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Job job;
        job.storedDate = first.addDays(qint64(i) * 3650 / count).toString(QStringLiteral("yyyyMMdd"));
        job.durationMs = 60000 + qint64(numbers.below(28740)) * 1000 + numbers.below(1000);
        job.durationText = QString::number(job.durationMs);
        job.notes = bench::jobNotes(numbers);
        jobs.push_back(job);
    }
    return jobs;
}

constexpr int jobCount = 1000;

// The best of five passes of rounds over every job, in nanoseconds a job; sink keeps the results alive.
template <typename Format> double nsPerJob(const std::vector<Job>& jobs, int rounds, Format format)
{
    double best = -1;
    qint64 sink = 0;
    for (int pass = 0; pass < 5; ++pass) {
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < rounds; ++round) {
            for (const Job& job : jobs)
                sink += format(job);
        }
        const double ns = double(clock.nsecsElapsed()) / double(jobs.size()) / rounds;
        if (best < 0 || ns < best)
            best = ns;
    }
    if (sink == 42)
        std::printf(" ");
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const int calls = args.isEmpty() ? 1000000 : args[0].toInt();
    if (calls < jobCount) {
        std::fprintf(stderr, "usage: bench_rowformat [calls, at least %d]\n", jobCount);
        return 2;
    }
    const std::vector<Job> jobs = jobsOf(jobCount);
    const int rounds = calls / jobCount;
    const report::CsvLines lines({bench::referenceName, bench::referenceRate});
    QByteArray line;

    struct Figure {
        const char* name;
        double ns;
    };
    const Figure figures[] = {
        {"displayDateOf",
         nsPerJob(jobs, rounds,
                  [](const Job& j) { return store::displayDateOf(j.storedDate, store::dayFirstFormat).size(); })},
        {"durationText", nsPerJob(jobs, rounds, [](const Job& j) { return store::durationText(j.durationMs).size(); })},
        {"wholeNumber", nsPerJob(jobs, rounds, [](const Job& j) { return store::wholeNumber(j.durationText); })},
        {"toWinAnsi", nsPerJob(jobs, rounds, [](const Job& j) { return report::toWinAnsi(j.notes).size(); })},
        {"CSV line", nsPerJob(jobs, rounds,
                              [&lines, &line](const Job& j) {
                                  line.resize(0);
                                  lines.append(line, {QStringLiteral("15/03/24"), j.durationMs, j.notes});
                                  return line.size();
                              })},
    };
    double sum = 0;
    for (const Figure& figure : figures) {
        std::printf("%-14s %7.1f ns a job\n", figure.name, figure.ns);
        sum += figure.ns;
    }
    std::printf("%-14s %7.1f ns a job (%d calls of each)\n", "together", sum, rounds * jobCount);
    return 0;
}
