// The shared database on a local PostgreSQL server beside timer.dat, on the same data: 10,000 references and
// 100,000 jobs of the first one. The server is tests/support/pgserver.sh's, started in a temporary folder
// for the run and stopped at its end; it listens on a Unix socket only and runs with fsync, full-page writes
// and synchronous commit off, as that script sets it, so a commit on it waits for no disk while a commit on
// timer.dat syncs the file. Each figure is a median of rounds in which the two backends take turns (each
// first in every other round); figures and ratios are printed, never judged.
//
//  1. A Save in the real window, offscreen: Stop and then Save pressed on Timer 1 with an existing
//     reference, each backend in a process of its own per round; then the same Stop and Save of a
//     timing::TimerSlot alone on the same connection (the database's part, without timers.state). Target:
//     at most 5 ms on the server.
//  2. The unreported PDF report of the 100,000 jobs, marking included (report::runReport, as bench_report
//     runs it), the jobs unmarked again between rounds; and the all-records CSV export of them. Target: at
//     most 1.5x the same on timer.dat.
//  3. Start-up of the real program (app::run) to the first paint, offscreen, on timer.dat, on the shared
//     database (--database) and the bare window (bench_bare_window), in turn as fresh processes; whether
//     the PostgreSQL client library is mapped in each. Target: the shared start at most 1.3x the timer.dat
//     one, and libpq not mapped in the timer.dat start. With VERDALO_BENCH_BEFORE naming another build's
//     bench_startup, its program's start on the same timer.dat is timed in the same turns.
//
//   bench_shared [rounds [references [jobs]]]      9, 10000 and 100000 unless given
//   bench_shared program [arguments]               the program itself with the first-paint probe
//   bench_shared save <timer.dat or URI> <saves>   one process's Saves, printing each one's milliseconds
//   bench_shared --build <folder> [references [jobs]]
//                  only builds <folder>/data/timer/ and a server in <folder>/pg filled alike, left running
//                  (pgserver.sh stop <folder>/pg ends it), and prints its URI: to profile one of the runs
#include "app/application.h"
#include "benchdata.h"
#include "benchwindow.h"
#include "firstpaint.h"
#include "quietdialogs.h"
#include "report/csvexport.h"
#include "report/pdfreport.h"
#include "report/reportrun.h"
#include "store/database.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/startup.h"
#include "timing/stopwatch.h"
#include "timing/timerslot.h"
#include "ui/mainwindow.h"
#include "ui/shared/control.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

bool probing = false;

void probeOnStart()
{
    if (probing)
        bench::installFirstPaintProbe();
}
Q_COREAPP_STARTUP_FUNCTION(probeOnStart)

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double elapsedMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

QString referenceName(int i)
{
    return i == 0 ? bench::referenceName : QStringLiteral("Client %1 project").arg(i, 5, 10, QChar(u'0'));
}

bool isUri(const QString& target)
{
    return target.startsWith(QStringLiteral("postgresql:"));
}

// ---- the data ----

// timer.dat as the program leaves it: the first reference holding every job, the others none, and a
// timer.ini beside it so that a start is an ordinary one.
bool writeDataFolder(const QString& folder, int references, int jobs)
{
    QDir().mkpath(folder);
    if (!bench::writeTimerDat(folder + QStringLiteral("timer.dat"), jobs))
        return false;
    store::Database db;
    if (!db.open(folder + QStringLiteral("timer.dat")))
        return false;
    store::Transaction transaction(db);
    for (int i = 1; i < references; ++i) {
        if (!db.execute(QStringLiteral("INSERT INTO refs VALUES (?,?);"), {referenceName(i), qint64(40 + i % 60)}))
            return false;
    }
    if (!transaction.commit())
        return false;
    QFile ini(folder + QStringLiteral("timer.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Main]\nLeft=100\nTop=100\n") > 0;
}

// Copies the rows of one table of the file into the shared database, many rows a statement, keeping the
// row ids, and moves the table's id sequence past them.
bool copyTable(store::Database& file, store::Database& shared, const QString& table, const QString& columns,
               int columnCount)
{
    constexpr int rowsAStatement = 1000;
    store::Query rows(file, QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid;").arg(columns, table));
    const QString head = QStringLiteral("INSERT INTO %1 (id, %2) VALUES ").arg(table, columns);
    QString tuple = QStringLiteral("(?");
    for (int c = 0; c < columnCount; ++c)
        tuple += QStringLiteral(",?");
    tuple += u')';
    bool more = rows.next();
    while (more) {
        QVariantList values;
        QString sql = head;
        int count = 0;
        for (; more && count < rowsAStatement; more = rows.next(), ++count) {
            if (count > 0)
                sql += u',';
            sql += tuple;
            for (int c = 0; c <= columnCount; ++c)
                values << rows.value(c);
        }
        if (!shared.execute(sql + u';', values))
            return false;
    }
    return !rows.failed() &&
           shared.execute(
               QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), max(id)) FROM %1;").arg(table));
}

// The shared database's tables made as a first start makes them, then the file's references and jobs.
bool fillShared(const QString& uri, const QString& dataHome, const QString& timerDat)
{
    store::Database shared;
    store::Settings settings;
    const store::StartupResult started = store::startUp(dataHome, QStringLiteral("dd/MM/yy"), shared, settings, uri);
    if (started.outcome != store::StartupOutcome::Ready) {
        std::fprintf(stderr, "the shared database could not be set up: %s\n", qPrintable(shared.lastError().message));
        return false;
    }
    store::Database file;
    if (!file.open(timerDat))
        return false;
    const bool copied = copyTable(file, shared, QStringLiteral("refs"), QStringLiteral("name, rate"), 2) &&
                        copyTable(file, shared, QStringLiteral("jobs"),
                                  QStringLiteral("refid, datetime, duration, checked, \"desc\""), 5) &&
                        shared.execute(QStringLiteral("VACUUM ANALYZE;"));
    if (!copied)
        std::fprintf(stderr, "copying into the shared database failed: %s\n", qPrintable(shared.lastError().message));
    return copied;
}

// The server of the run, in a short folder of its own (a socket's path must fit in 107 bytes).
class Server {
public:
    explicit Server(QString script) : m_script(std::move(script)), m_dir(QStringLiteral("/tmp/verdalo-pgb-XXXXXX")) {}
    /// A server in folder, kept running at the end.
    Server(QString script, const QString& folder) : m_script(std::move(script)), m_folder(folder) {}
    ~Server()
    {
        if (!m_uri.isEmpty() && m_folder.isEmpty())
            run(QStringLiteral("stop"));
    }
    bool start()
    {
        m_uri = run(QStringLiteral("start"));
        return !m_uri.isEmpty();
    }
    const QString& uri() const { return m_uri; }

private:
    QString run(const QString& command)
    {
        QProcess script;
        script.start(QStringLiteral("bash"), {m_script, command, m_folder.isEmpty() ? m_dir.path() : m_folder});
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            std::fprintf(stderr, "pgserver.sh %s: %s\n", qPrintable(command),
                         script.readAllStandardError().constData());
            return {};
        }
        return QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    }
    QString m_script;
    QString m_folder;
    QTemporaryDir m_dir;
    QString m_uri;
};

// ---- 1. Save ----

// The child: the real window over the database at target; saves times Start, then Stop and Save timed,
// each on another existing reference. Prints "save <ms>" for each.
int runSaves(const QString& target, int saves)
{
    QuietDialogs dialogs;
    bench::BenchWindow setup;
    const bool opened = isUri(target) ? setup.db.openShared(target) : setup.db.open(target);
    if (!opened) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(target));
        return 1;
    }
    const QString dataFolder = QDir::currentPath();
    setup.adopt(dataFolder, dialogs);
    if (isUri(target))
        setup.program().useSharedDatabase(target);
    if (!setup.show())
        return 1;
    ui::MainWindow& window = setup.window();
    window.selectPage(ui::Page::Timer1);
    auto* reference = window.control<QComboBox>(ui::Control::Reference1);
    auto* notes = window.control<QPlainTextEdit>(ui::Control::Notes1);
    auto* start = window.control<QPushButton>(ui::Control::Start1);
    auto* stop = window.control<QPushButton>(ui::Control::Stop1);
    auto* save = window.control<QPushButton>(ui::Control::Save1);
    if (reference == nullptr || start == nullptr || stop == nullptr || save == nullptr) {
        std::fprintf(stderr, "the Timer 1 page's controls were not found\n");
        return 1;
    }
    QTest::qWait(200);
    const auto jobCount = [&setup] {
        store::Query count(setup.db, QStringLiteral("SELECT count(*) FROM jobs;"));
        return count.next() ? count.int64(0) : -1;
    };
    const qint64 jobsBefore = jobCount();
    for (int i = 0; i < saves; ++i) {
        reference->setEditText(referenceName(1 + (i * 37) % 9000));
        if (notes != nullptr)
            notes->setPlainText(QStringLiteral("call with client about the invoice template"));
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::qWait(5);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(stop, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        const double ms = elapsedMs(clock);
        std::printf("save %.3f\n", ms);
        // What the Save set off afterwards (a change told by the server, the lists) settles untimed.
        QTest::qWait(30);
    }
    // The same Stop and Save on a timer of its own, without the window: the database's part alone (no
    // timers.state written and synced, nothing shown).
    timing::TimerSlot slot(1, timing::steadyClock());
    for (int i = 0; i < saves; ++i) {
        const int index = 1 + (i * 53) % 9000;
        slot.setReference(referenceName(index));
        slot.setRateText(QString::number(40 + index % 60));
        slot.setNotes(QStringLiteral("call with client about the invoice template"));
        (void)slot.start();
        QElapsedTimer clock;
        clock.start();
        (void)slot.stop(setup.db, setup.settings);
        const bool saved = slot.save(setup.db, setup.settings, QDate::currentDate()).done();
        std::printf("%s %.3f\n", saved ? "slot" : "slot-unsaved", elapsedMs(clock));
    }
    std::printf("unsaved %lld\n", static_cast<long long>(2 * saves - (jobCount() - jobsBefore)));
    std::fflush(stdout);
    return 0;
}

struct Saves {
    std::vector<double> window;
    std::vector<double> slot;
};

Saves savesOf(const QString& self, const QString& target, int saves, const QProcessEnvironment& env,
              const QString& folder)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("save"), target, QString::number(saves)});
    Saves ms;
    if (!child.waitForFinished(300000))
        return ms;
    int unsaved = 0;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("save "))
            ms.window.push_back(line.mid(5).toDouble());
        else if (line.startsWith("slot "))
            ms.slot.push_back(line.mid(5).toDouble());
        else if (line.startsWith("unsaved "))
            unsaved = line.mid(8).toInt();
    }
    if (unsaved > 0)
        std::printf("  %d of the Saves wrote no job on %s\n", unsaved, isUri(target) ? "the server" : "timer.dat");
    return ms;
}

void printSaves(const char* what, const std::vector<double>& shared, const std::vector<double>& file,
                const std::vector<double>& sharedRounds, const std::vector<double>& fileRounds)
{
    if (file.empty() || shared.empty()) {
        std::printf("%s: no figures (a run failed)\n", what);
        return;
    }
    const auto [sharedLow, sharedHigh] = std::minmax_element(sharedRounds.begin(), sharedRounds.end());
    const auto [fileLow, fileHigh] = std::minmax_element(fileRounds.begin(), fileRounds.end());
    std::printf("%s, %zu and %zu Saves: shared %.2f ms (rounds' medians %.2f-%.2f), timer.dat %.2f ms "
                "(%.2f-%.2f), ratio %.2f; target on the server <= 5 ms\n",
                what, shared.size(), file.size(), median(shared), *sharedLow, *sharedHigh, median(file), *fileLow,
                *fileHigh, median(shared) / median(file));
}

void compareSaves(const QString& self, const QString& timerDat, const QString& uri, const QProcessEnvironment& env,
                  const QString& folder, int rounds)
{
    constexpr int savesARound = 20;
    Saves file, shared, fileRounds, sharedRounds;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool onServer = (turn == 0) == (round % 2 == 0);
            const Saves ms = savesOf(self, onServer ? uri : timerDat, savesARound, env, folder);
            Saves& all = onServer ? shared : file;
            Saves& medians = onServer ? sharedRounds : fileRounds;
            all.window.insert(all.window.end(), ms.window.begin(), ms.window.end());
            all.slot.insert(all.slot.end(), ms.slot.begin(), ms.slot.end());
            if (!ms.window.empty())
                medians.window.push_back(median(ms.window));
            if (!ms.slot.empty())
                medians.slot.push_back(median(ms.slot));
        }
    }
    printSaves("Save in the window (Stop and Save pressed, timers.state synced)", shared.window, file.window,
               sharedRounds.window, fileRounds.window);
    printSaves("Save of the timer alone (TimerSlot stop and save)", shared.slot, file.slot, sharedRounds.slot,
               fileRounds.slot);
    std::fflush(stdout);
}

// ---- 2. Reports ----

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

bool openTarget(store::Database& db, const QString& target)
{
    return isUri(target) ? db.openShared(target) : db.open(target);
}

// One report on a fresh connection, timed from the connection's open to the report written; -1 when it failed.
double reportOnce(const QString& target, report::Selection selection, const QString& folder)
{
    QDir::setCurrent(folder);
    QElapsedTimer clock;
    clock.start();
    store::Database db;
    if (!openTarget(db, target))
        return -1;
    report::ReportOutcome outcome;
    if (selection == report::Selection::Unreported) {
        report::PdfReport pdf([](const QString&) {});
        outcome = report::runReport(db, requestFor(selection), pdf, [](const QString&) {}).outcome;
    } else {
        QString remembered;
        const QString out = folder + QStringLiteral("/report.csv");
        report::CsvExport csv(
            remembered, QString(), [&out](const QString&) { return out; }, [](const QString&) {});
        outcome = report::runReport(db, requestFor(selection), csv, [](const QString&) {}).outcome;
    }
    return outcome == report::ReportOutcome::Done ? elapsedMs(clock) : -1;
}

// Every job unreported again: the file copied anew, the server's rows updated and vacuumed.
bool unmark(const QString& pristine, const QString& timerDat, const QString& uri)
{
    QFile::remove(timerDat);
    if (!QFile::copy(pristine, timerDat))
        return false;
    store::Database db;
    return db.openShared(uri) && db.execute(QStringLiteral("UPDATE jobs SET checked=0 WHERE checked=1;")) &&
           db.execute(QStringLiteral("VACUUM jobs;"));
}

void compareReports(const QString& pristine, const QString& timerDat, const QString& uri, const QString& folder,
                    int rounds)
{
    for (const report::Selection selection : {report::Selection::Unreported, report::Selection::AllRecords}) {
        std::vector<double> file, shared;
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool onServer = (turn == 0) == (round % 2 == 0);
                if (selection == report::Selection::Unreported && !unmark(pristine, timerDat, uri)) {
                    std::printf("report: the jobs could not be unmarked\n");
                    return;
                }
                const double ms = reportOnce(onServer ? uri : timerDat, selection, folder);
                if (ms >= 0)
                    (onServer ? shared : file).push_back(ms);
            }
        }
        if (file.empty() || shared.empty()) {
            std::printf("report: no figures (a report failed)\n");
            return;
        }
        std::printf("%s, %zu and %zu runs: shared %.0f ms, timer.dat %.0f ms, ratio %.2f (target <= 1.50)\n",
                    selection == report::Selection::Unreported ? "unreported PDF report, marking included"
                                                               : "all-records CSV export",
                    shared.size(), file.size(), median(shared), median(file), median(shared) / median(file));
        std::fflush(stdout);
    }
}

// ---- 3. Start-up ----

struct Start {
    double ms;
    double peakMiB;
    int libpq;
};

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<Start> startOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    const qint64 started = nowNs();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    long long paintedNs = 0;
    long long peakKib = 0;
    int libpq = -1; // a probe of another build may not tell
    const QByteArray out = process.readAllStandardOutput();
    if (std::sscanf(out.constData(), "painted %lld peak %lld libpq %d", &paintedNs, &peakKib, &libpq) < 2) {
        std::fprintf(stderr, "%s: no paint reported: %s %s\n", qPrintable(program), out.constData(),
                     process.readAllStandardError().constData());
        return std::nullopt;
    }
    return Start{double(paintedNs - started) / 1e6, double(peakKib) / 1024.0, libpq};
}

struct Contender {
    const char* name;
    QString program;
    QStringList arguments;
    std::vector<double> ms;
    std::vector<double> mib;
    int libpqMapped = 0;
    int libpqUnknown = 0;
};

void compareStarts(std::vector<Contender>& contenders, const QProcessEnvironment& env, int rounds)
{
    const std::size_t n = contenders.size();
    for (int round = 0; round < rounds; ++round) {
        // The order turns with every round, so none always finds the caches another warmed.
        for (std::size_t turn = 0; turn < n; ++turn) {
            Contender& c = contenders[(turn + std::size_t(round)) % n];
            const auto start = startOnce(c.program, c.arguments, env);
            if (!start)
                continue;
            c.ms.push_back(start->ms);
            c.mib.push_back(start->peakMiB);
            if (start->libpq > 0)
                ++c.libpqMapped;
            else if (start->libpq < 0)
                ++c.libpqUnknown;
        }
    }
    const Contender& file = contenders[0];
    for (const Contender& c : contenders) {
        if (c.ms.empty()) {
            std::printf("  %-28s no figures (every start failed)\n", c.name);
            continue;
        }
        std::printf("  %-28s %zu starts: to first paint %.0f ms (%.2fx timer.dat's), peak %.1f MiB (%.2fx); ", c.name,
                    c.ms.size(), median(c.ms), median(c.ms) / median(file.ms), median(c.mib),
                    median(c.mib) / median(file.mib));
        if (c.libpqUnknown > 0)
            std::printf("libpq not told\n");
        else
            std::printf("libpq mapped in %d of %zu\n", c.libpqMapped, c.ms.size());
    }
    std::printf("  targets: the shared start <= 1.30x timer.dat's; libpq mapped in none of the timer.dat starts\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "program") == 0) {
        probing = true;
        std::vector<char*> programArgs{argv[0]};
        for (int i = 2; i < argc; ++i)
            programArgs.push_back(argv[i]);
        programArgs.push_back(nullptr);
        return app::run(argc - 1, programArgs.data());
    }
    if (argc > 3 && std::strcmp(argv[1], "save") == 0) {
        QApplication app(argc, argv);
        return runSaves(QString::fromLocal8Bit(argv[2]), std::max(1, std::atoi(argv[3])));
    }

    QCoreApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--build") == 0) {
        const QString root = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
        const int references = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10000;
        const int jobs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 100000;
        Server server(QStringLiteral(VERDALO_PGSERVER_SCRIPT), root + QStringLiteral("/pg"));
        const QString folder = root + QStringLiteral("/data/timer/");
        if (!server.start() || !writeDataFolder(folder, references, jobs) ||
            !fillShared(server.uri(), root + QStringLiteral("/shared-home"), folder + QStringLiteral("timer.dat")))
            return 1;
        std::printf("%s\n", qPrintable(server.uri()));
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int references = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    const int jobs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).absolutePath() + QStringLiteral("/bench_bare_window");
    if (!QFileInfo::exists(bare)) {
        std::fprintf(stderr, "bench_bare_window is not built beside bench_shared\n");
        return 1;
    }

    QTemporaryDir dir;
    const QString dataHome = dir.filePath(QStringLiteral("data"));
    const QString folder = dataHome + QStringLiteral("/timer/");
    const QString timerDat = folder + QStringLiteral("timer.dat");
    const QString pristine = dir.filePath(QStringLiteral("pristine.dat"));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    // This process's own start-up call below traces nothing into the user's folders either.
    qputenv("HOME", dir.path().toLocal8Bit());

    Server server(QStringLiteral(VERDALO_PGSERVER_SCRIPT));
    if (!server.start())
        return 1;
    if (!writeDataFolder(folder, references, jobs) || !QFile::copy(timerDat, pristine) ||
        !fillShared(server.uri(), dir.filePath(QStringLiteral("shared-home")), timerDat))
        return 1;
    std::printf("shared database beside timer.dat: %d references, %d jobs of one; medians of %d rounds in turn; "
                "the server on a Unix socket with fsync, full_page_writes and synchronous_commit off "
                "(tests/support/pgserver.sh), timer.dat synced at each commit\n",
                references, jobs, rounds);
    std::fflush(stdout);

    compareSaves(self, timerDat, server.uri(), env, folder, rounds);
    compareReports(pristine, timerDat, server.uri(), dir.path(), rounds);

    // The starts find every job unreported and no timer running.
    if (!unmark(pristine, timerDat, server.uri()))
        return 1;
    QFile::remove(folder + QStringLiteral("timers.state"));
    std::vector<Contender> contenders;
    contenders.push_back({"timer.dat", self, {QStringLiteral("program")}, {}, {}});
    contenders.push_back(
        {"shared (--database)", self, {QStringLiteral("program"), QStringLiteral("--database"), server.uri()}, {}, {}});
    contenders.push_back({"bare window", bare, {}, {}, {}});
    const QString before = qEnvironmentVariable("VERDALO_BENCH_BEFORE");
    if (!before.isEmpty())
        contenders.push_back({"timer.dat, the other build", before, {QStringLiteral("program")}, {}, {}});
    std::printf("start-up to the first paint, offscreen, %d rounds:\n", rounds);
    compareStarts(contenders, env, rounds);
    return 0;
}
