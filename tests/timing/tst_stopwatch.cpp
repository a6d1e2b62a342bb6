#include "timing/stopwatch.h"

#include <QTest>

using namespace timing;

Q_DECLARE_METATYPE(TimerState)

class TestStopwatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transitions_data();
    void transitions();
    void buttons_data();
    void buttons();
    void twoTimersAreIndependent();
};

// Each step is "s", "p", "x" (stop) or "c" followed by the milliseconds the fake clock moves on first.
void TestStopwatch::transitions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("stopped");

    QTest::newRow("start, pause, resume twice, stop sums the running spans")
        << QStringList{"s0", "p1000", "s5000", "p2000", "s7000", "x3000"} << TimerState::Stopped << qint64(6000)
        << qint64(6000);
    QTest::newRow("stop right after start") << QStringList{"s0", "x3"} << TimerState::Stopped << qint64(3) << qint64(3);
    QTest::newRow("paused shows the banked time")
        << QStringList{"s0", "p1500", "s9999999", "p500"} << TimerState::Paused << qint64(2000) << qint64(2000);
    QTest::newRow("more than a day") << QStringList{"s0", "x90061001"} << TimerState::Stopped << qint64(90061001)
                                     << qint64(90061001);
    QTest::newRow("beyond 32-bit milliseconds")
        << QStringList{"s1000", "x4300000000"} << TimerState::Stopped << qint64(4300000000) << qint64(4300000000);
    QTest::newRow("clear goes idle") << QStringList{"s0", "x100", "c0"} << TimerState::Idle << qint64(0) << qint64(100);
    QTest::newRow("a new timing starts from zero")
        << QStringList{"s0", "p100", "s0", "x50", "c0", "s1000", "x7"} << TimerState::Stopped << qint64(7) << qint64(7);
}

void TestStopwatch::transitions()
{
    QFETCH(QStringList, steps);
    QFETCH(TimerState, state);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, stopped);

    qint64 now = 1'000'000'000'000; // a clock that has been up for years
    Stopwatch watch([&now] { return now; });
    for (const QString& step : steps) {
        now += step.mid(1).toLongLong();
        switch (step.at(0).toLatin1()) {
        case 's':
            watch.start();
            break;
        case 'p':
            watch.pause();
            break;
        case 'x':
            watch.stop();
            break;
        case 'c':
            watch.clear();
            break;
        }
    }
    QCOMPARE(watch.state(), state);
    QCOMPARE(watch.elapsed(), elapsed);
    QCOMPARE(watch.stoppedElapsed(), stopped);
}

void TestStopwatch::buttons_data()
{
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption");
    QTest::newRow("idle") << TimerState::Idle << "start"
                          << "Start";
    QTest::newRow("running") << TimerState::Running << "stop pause"
                             << "Start";
    QTest::newRow("paused") << TimerState::Paused << "start"
                            << "Resume";
    QTest::newRow("stopped") << TimerState::Stopped << "clear save"
                             << "Start";
}

void TestStopwatch::buttons()
{
    QFETCH(TimerState, state);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    const Buttons b = buttonsFor(state);
    QStringList actual;
    if (b.start)
        actual << QStringLiteral("start");
    if (b.stop)
        actual << QStringLiteral("stop");
    if (b.pause)
        actual << QStringLiteral("pause");
    if (b.clear)
        actual << QStringLiteral("clear");
    if (b.save)
        actual << QStringLiteral("save");
    QCOMPARE(actual.join(u' '), shown);
    QCOMPARE(b.startCaption, caption);
}

void TestStopwatch::twoTimersAreIndependent()
{
    qint64 now = 0;
    const Clock clock = [&now] { return now; };
    Stopwatch one(clock);
    Stopwatch two(clock);
    one.start();
    now = 500;
    two.start();
    now = 2000;
    one.stop();
    now = 600000; // timer 2 runs on for minutes before timer 1 is saved
    QCOMPARE(one.stoppedElapsed(), qint64(2000));
    QCOMPARE(two.state(), TimerState::Running);
    QCOMPARE(two.elapsed(), qint64(599500));
    two.pause();
    now = 700000;
    QCOMPARE(one.elapsed(), qint64(2000));
    QCOMPARE(two.elapsed(), qint64(599500));
}

QTEST_GUILESS_MAIN(TestStopwatch)
#include "tst_stopwatch.moc"
