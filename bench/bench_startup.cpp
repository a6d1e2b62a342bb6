// Start-up of the real program against a bare Qt window (bench_bare_window): on a data folder of 10,000
// references and 1,000,000 jobs, each started as a fresh process, the two alternating, until its first
// window has been painted. Prints the median time from the process's start to that paint and the median
// peak memory (VmHWM) then, ours beside the bare window's, with the ratio; offscreen, and under Xvfb when it
// is installed. Target: at most 1.3x the bare window offscreen and 1.15x under Xvfb, in time and memory.
//
//   bench_startup [rounds [references [jobs]]]      7, 10000 and 1000000 unless given
//
// Run as "bench_startup program" it is the program itself (app::run) with the first-paint probe.
#include "app/application.h"
#include "benchdata.h"
#include "firstpaint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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

struct Start {
    double ms;
    double peakMiB;
};

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One fresh process until its first paint; nothing when it did not paint within 30 s.
std::optional<Start> startOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 started = nowNs();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    long long paintedNs = 0;
    long long peakKib = 0;
    const QByteArray out = process.readAllStandardOutput();
    if (std::sscanf(out.constData(), "painted %lld peak %lld", &paintedNs, &peakKib) != 2) {
        std::fprintf(stderr, "%s: no paint reported: %s %s\n", qPrintable(program), out.constData(),
                     process.readAllStandardError().constData());
        return std::nullopt;
    }
    return Start{double(paintedNs - started) / 1e6, double(peakKib) / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A data folder as the program leaves it: timer.dat with the references (the first one holding every job)
// and a timer.ini, so the start is an ordinary one, without the welcome box.
bool writeDataFolder(const QString& dataHome, int references, int jobs)
{
    const QString folder = dataHome + QStringLiteral("/timer/");
    QDir().mkpath(folder);
    if (!bench::writeTimerDat(folder + QStringLiteral("timer.dat"), jobs))
        return false;
    store::Database db;
    if (!db.open(folder + QStringLiteral("timer.dat")))
        return false;
    store::Transaction transaction(db);
    for (int i = 1; i < references; ++i) {
        if (!db.execute(QStringLiteral("INSERT INTO refs VALUES (?,?);"),
                        {QStringLiteral("Client %1 project").arg(i, 5, 10, QChar(u'0')), qint64(40 + i % 60)}))
            return false;
    }
    if (!transaction.commit())
        return false;
    QFile ini(folder + QStringLiteral("timer.ini"));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Main]\nLeft=100\nTop=100\n") > 0;
}

// Xvfb on a display of its own, or nothing when it is not installed or does not start.
struct Xvfb {
    QProcess process;
    QString display;

    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        if (!process.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && display.isEmpty(); ++i) {
            process.waitForReadyRead(100);
            display = QString::fromLatin1(process.readAllStandardOutput()).trimmed();
        }
        if (display.isEmpty())
            return false;
        display.prepend(u':');
        return true;
    }
    ~Xvfb()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(3000);
        }
    }
};

void compare(const char* platform, double target, const QString& self, const QString& bare,
             const QProcessEnvironment& env, int rounds)
{
    std::vector<double> ourMs, ourMiB, bareMs, bareMiB;
    for (int round = 0; round < rounds; ++round) {
        // Each goes first in every other round, so neither always finds the caches the other warmed.
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == (round % 2 == 0);
            const auto start = ours ? startOnce(self, {QStringLiteral("program")}, env) : startOnce(bare, {}, env);
            if (!start)
                continue;
            (ours ? ourMs : bareMs).push_back(start->ms);
            (ours ? ourMiB : bareMiB).push_back(start->peakMiB);
        }
    }
    if (ourMs.empty() || bareMs.empty()) {
        std::printf("%s: no figures (a start failed every time)\n", platform);
        return;
    }
    std::printf("%s, %zu and %zu starts: to first paint %.0f ms, bare window %.0f ms, ratio %.2f (target <= %.2f); "
                "peak memory %.1f MiB, bare window %.1f MiB, ratio %.2f (target <= %.2f)\n",
                platform, ourMs.size(), bareMs.size(), median(ourMs), median(bareMs), median(ourMs) / median(bareMs),
                target, median(ourMiB), median(bareMiB), median(ourMiB) / median(bareMiB), target);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "program") == 0) {
        probing = true;
        char* programArgs[] = {argv[0], nullptr};
        return app::run(1, programArgs);
    }

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int references = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    const int jobs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1000000;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).absolutePath() + QStringLiteral("/bench_bare_window");
    if (!QFileInfo::exists(bare)) {
        std::fprintf(stderr, "bench_bare_window is not built beside bench_startup\n");
        return 1;
    }

    // A home of its own, so the runs touch nothing of the user's and reach no session bus.
    QTemporaryDir dir;
    const QString dataHome = dir.filePath(QStringLiteral("data"));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!writeDataFolder(dataHome, references, jobs))
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // A bus address that leads nowhere: without one, libdbus would launch a bus of its own for each start.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    std::printf("start-up on %d references and %d jobs, median of %d rounds\n", references, jobs, rounds);

    QProcessEnvironment offscreen = env;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    compare("offscreen", 1.3, self, bare, offscreen, rounds);

    Xvfb xvfb;
    if (xvfb.start()) {
        QProcessEnvironment x11 = env;
        x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        x11.insert(QStringLiteral("DISPLAY"), xvfb.display);
        x11.remove(QStringLiteral("WAYLAND_DISPLAY"));
        compare("Xvfb", 1.15, self, bare, x11, rounds);
    } else {
        std::printf("Xvfb: skipped (not installed or did not start)\n");
    }
    return 0;
}
