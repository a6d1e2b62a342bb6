// A running timer in the real window, offscreen, wired as the program wires it: presses Start on Timer 1
// and watches its display for a while. Prints how late each new second is painted after the moment the
// timer reaches it, and how often the program wakes: timer events delivered, and the window thread's
// voluntary context switches (each a wait in the event loop that ended). Targets: never more than 50 ms
// behind the clock, at most 4 wake-ups a second.
//
//   bench_timer_display [seconds]      10 unless given
#include "benchwindow.h"
#include "quietdialogs.h"
#include "store/database.h"
#include "timing/stopwatch.h"
#include "ui/desktop/dialogs.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using NoDialogs = QuietDialogs;

qint64 nowMs()
{
    return timing::steadyClock()();
}

// When the display was painted showing each text, and how many timer events the program got.
class Watcher : public QObject {
public:
    explicit Watcher(QLabel* display) : m_display(display)
    {
        display->installEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    struct Paint {
        qint64 atMs;
        QString text;
    };
    std::vector<Paint> paints;
    long long timerEvents = 0;
    bool counting = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_display && event->type() == QEvent::Paint)
            paints.push_back({nowMs(), m_display->text()});
        // A filter on the application object sees the events of every object.
        if (counting && event->type() == QEvent::Timer)
            ++timerEvents;
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* m_display;
};

// How often the calling thread has given up the processor to wait, from the kernel's count.
long long voluntarySwitches()
{
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLongLong();
    }
    return -1;
}

// " 00:00:05" and "123:00:05" as seconds.
qint64 secondsOf(const QString& reading)
{
    const QStringList parts = reading.trimmed().split(u':');
    if (parts.size() != 3)
        return -1;
    return parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 10;

    NoDialogs dialogs;
    bench::BenchWindow setup;
    if (!setup.build(dir, 10, dialogs) || !setup.show())
        return 1;
    ui::MainWindow& window = setup.window();
    window.selectPage(ui::Page::Timer1);
    auto* display = window.control<QLabel>(ui::Control::Display1);
    Watcher watcher(display);
    QTest::qWait(300);

    auto* start = window.control<QPushButton>(ui::Control::Start1);
    const qint64 before = nowMs();
    QTest::mouseClick(start, Qt::LeftButton);
    const qint64 after = nowMs();
    const std::size_t firstPaint = watcher.paints.size();
    // Half a second in, so the sample holds whole seconds of the timer alone.
    QTest::qWait(500);
    watcher.counting = true;
    const long long switchesBefore = voluntarySwitches();
    QElapsedTimer sample;
    sample.start();
    // An event loop of its own: QTest::qWait would wake every 10 ms itself.
    {
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double sampleSeconds = double(sample.nsecsElapsed()) / 1e9;
    const long long switches = voluntarySwitches() - switchesBefore;
    watcher.counting = false;

    // Each second's first paint, against the moment the timer reached it (the press lies between before
    // and after, so the lateness is known to within that).
    std::vector<double> late;
    qint64 lastSecond = 0;
    for (std::size_t i = firstPaint; i < watcher.paints.size(); ++i) {
        const qint64 second = secondsOf(watcher.paints[i].text);
        if (second <= lastSecond)
            continue;
        lastSecond = second;
        late.push_back(double(watcher.paints[i].atMs - (before + second * 1000)));
    }
    if (late.empty()) {
        std::fprintf(stderr, "the display never showed a new second\n");
        return 1;
    }
    std::sort(late.begin(), late.end());
    std::printf("Timer 1 running %.1f s: %zu new seconds painted, each %.0f to %.0f ms after the timer reached it "
                "(median %.0f ms; press known to %lld ms) (target <= 50 ms)\n",
                sampleSeconds + 0.5, late.size(), late.front(), late.back(), late[late.size() / 2],
                static_cast<long long>(after - before));
    // The sample's own end is one timer event.
    watcher.timerEvents = std::max(0LL, watcher.timerEvents - 1);
    std::printf("wake-ups a second: %.2f timer events, %.2f voluntary context switches of the window thread "
                "(target <= 4)\n",
                double(watcher.timerEvents) / sampleSeconds, double(switches) / sampleSeconds);
    return 0;
}
