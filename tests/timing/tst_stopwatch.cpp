/*
 * Drives Stopwatch with a fake clock and checks its state, its running reading and the reading
 * that a save would record. Steps are written as short strings, a letter for the action and the
 * milliseconds that pass before it, and each test replays them in order. The later tests also move
 * a wall clock along, because a timing is kept with wall-clock moments and taken up by a second
 * stopwatch whose own clock starts elsewhere. Changes to a reading are checked directly, through
 * such a restore, and again after more time has passed.
 */
#include "timing/stopwatch.h"

#include <QTest>

#include <limits>

using namespace timing;

// Lets the enum be used as a column type in the data tables.
Q_DECLARE_METATYPE(TimerState)

class TestStopwatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transitions_data();
    void transitions();
    void buttons_data();
    void buttons();
    void twoTimersAreIndependent();
    void keptAndRestored_data();
    void keptAndRestored();
    void restoreClampsWhatAFileSays_data();
    void restoreClampsWhatAFileSays();
    void takeOff_data();
    void takeOff();
    void setElapsed_data();
    void setElapsed();
};

// Each step is "s", "p", "x" (stop) or "c" followed by the milliseconds the fake clock moves on first.
void TestStopwatch::transitions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("stopped");

    // The spans that count are 1000, 2000 and 3000, which make 6000. The 5000 and 7000 pass while
    // the timer is paused.
    QTest::newRow("start, pause, resume twice, stop sums the running spans")
        << QStringList{"s0", "p1000", "s5000", "p2000", "s7000", "x3000"} << TimerState::Stopped << qint64(6000)
        << qint64(6000);
    QTest::newRow("stop right after start") << QStringList{"s0", "x3"} << TimerState::Stopped << qint64(3) << qint64(3);
    // The long pause adds nothing: 1500 + 500. The stopped reading already agrees while the timer
    // is merely paused.
    QTest::newRow("paused shows the banked time")
        << QStringList{"s0", "p1500", "s9999999", "p500"} << TimerState::Paused << qint64(2000) << qint64(2000);
    QTest::newRow("a paused timer stopped keeps the paused time")
        << QStringList{"s0", "p1500", "x600000"} << TimerState::Stopped << qint64(1500) << qint64(1500);
    QTest::newRow("more than a day") << QStringList{"s0", "x90061001"} << TimerState::Stopped << qint64(90061001)
                                     << qint64(90061001);
    // More than 2^32 milliseconds, which is 4294967296.
    QTest::newRow("beyond 32-bit milliseconds")
        << QStringList{"s1000", "x4300000000"} << TimerState::Stopped << qint64(4300000000) << qint64(4300000000);
    // After a clear the running reading is 0, but the stopped reading still holds the last timing.
    QTest::newRow("clear goes idle") << QStringList{"s0", "x100", "c0"} << TimerState::Idle << qint64(0) << qint64(100);
    // The first timing reaches 150 and is cleared; the second counts just its own 7, with nothing
    // carried over.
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
    // The clock captures the variable by reference, so changing the variable is what makes time
    // pass for the stopwatch.
    Stopwatch watch([&now] { return now; });
    for (const QString& step : steps) {
        // Time moves before the action, so "p1000" pauses 1000 ms after the step before it.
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
    QTest::newRow("running") << TimerState::Running << "stop pause switch settime"
                             << "Start";
    // A paused timer offers no stop button, and its start button reads Resume because the banked
    // time is kept.
    QTest::newRow("paused") << TimerState::Paused << "start switch settime"
                            << "Resume";
    QTest::newRow("stopped") << TimerState::Stopped << "clear save settime"
                             << "Start";
}

void TestStopwatch::buttons()
{
    QFETCH(TimerState, state);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    const Buttons b = buttonsFor(state);
    // The names are added in a fixed order, and the expected strings above must list them in that
    // same order.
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
    if (b.switches)
        actual << QStringLiteral("switch");
    if (b.setsTime)
        actual << QStringLiteral("settime");
    QCOMPARE(actual.join(u' '), shown);
    QCOMPARE(b.startCaption, caption);
}

void TestStopwatch::twoTimersAreIndependent()
{
    qint64 now = 0;
    // Both timers read the same clock, so any difference between them comes from their own state.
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
    // Started at 500 and read at 600000. Stopping the first timer at 2000 has no effect on this
    // one.
    QCOMPARE(two.elapsed(), qint64(599500));
    two.pause();
    now = 700000;
    QCOMPARE(one.elapsed(), qint64(2000));
    // Unchanged although the clock has moved on by 100000, because the timer was paused at 600000.
    QCOMPARE(two.elapsed(), qint64(599500));
}

// A timing kept at one wall-clock moment and taken up by a new stopwatch (a new run, its monotonic clock
// starting afresh) at a later one.
void TestStopwatch::keptAndRestored_data()
{
    QTest::addColumn<QString>("steps"); // as in transitions, "s", "p" or "x" and the time before it
    QTest::addColumn<qint64>("closedFor");
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<qint64>("elapsedAfter"); // right after the restore
    QTest::addColumn<qint64>("stoppedAfter"); // after a further minute and a Stop (or the stop reading)

    // The bank is 1000 and the timer runs again when it is kept. The closed hour is added, giving
    // 3'601'000, and the further minute gives 3'661'000.
    QTest::newRow("running counts the closed time")
        << "s0 p1000 s5000 s0" << qint64(3'600'000) << TimerState::Running << qint64(3'601'000) << qint64(3'661'000);
    // The closed hour is not counted. Of the two minutes that follow the restore, the one after
    // resuming counts: 90'000 + 60'000.
    QTest::newRow("paused keeps its bank")
        << "s0 p90000" << qint64(3'600'000) << TimerState::Paused << qint64(90'000) << qint64(150'000);
    QTest::newRow("stopped keeps what Save records")
        << "s0 x45000" << qint64(86'400'000) << TimerState::Stopped << qint64(45'000) << qint64(45'000);
    // The wall clock is two hours earlier at the restore than when the timing was kept. The 20 s
    // that ran before are kept, and the backward jump counts as no time.
    QTest::newRow("clock set back while closed: no time lost or gained")
        << "s0 s20000" << qint64(-7'200'000) << TimerState::Running << qint64(20'000) << qint64(80'000);
}

void TestStopwatch::keptAndRestored()
{
    QFETCH(QString, steps);
    QFETCH(qint64, closedFor);
    QFETCH(TimerState, state);
    QFETCH(qint64, elapsedAfter);
    QFETCH(qint64, stoppedAfter);

    qint64 now = 5'000;
    qint64 wall = 1'766'000'000'000;
    Stopwatch before([&now] { return now; });
    for (const QString& step : steps.split(u' ')) {
        const qint64 ms = step.mid(1).toLongLong();
        now += ms;
        // Both clocks advance together during the first run; they part at the restore.
        wall += ms;
        const char what = step.at(0).toLatin1();
        // A second "s" while running just lets time pass, so a row can end with the timer in the
        // middle of a span.
        if (what == 's' && before.state() != TimerState::Running)
            before.start();
        else if (what == 'p')
            before.pause();
        else if (what == 'x')
            before.stop();
    }
    const KeptReadings kept = before.kept(wall);
    QCOMPARE(kept.state, state);

    // The small start value would give wrong readings if a moment of the first clock were used
    // with the second one.
    qint64 later = 77; // the next run's monotonic clock has nothing to do with this one's
    Stopwatch after([&later] { return later; });
    after.restore(kept, wall + closedFor);
    QCOMPARE(after.state(), state);
    QCOMPARE(after.elapsed(), elapsedAfter);
    later += 60'000;
    // This minute passes while the timer is paused and must not count. It is then resumed and
    // given a minute that does.
    if (state == TimerState::Paused) {
        after.start();
        later += 60'000;
    }
    // A stopped timer is compared as it was restored, to see that its saved reading came through
    // the restore by itself.
    if (state != TimerState::Stopped)
        after.stop();
    QCOMPARE(after.stoppedElapsed(), stoppedAfter);
}

void TestStopwatch::restoreClampsWhatAFileSays_data()
{
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<qint64>("banked");
    QTest::addColumn<qint64>("runningSince");
    QTest::addColumn<qint64>("elapsed");
    // Must equal the wall-clock moment given to restore in the test below, or the last row's
    // difference would not be one minute.
    const qint64 wallNow = 1'766'000'000'000;
    QTest::newRow("negative bank") << TimerState::Paused << qint64(-5000) << qint64(0) << qint64(0);
    QTest::newRow("a bank beyond any timing")
        << TimerState::Stopped << std::numeric_limits<qint64>::max() << qint64(0) << longestTiming;
    // Subtracting the smallest 64-bit value from the present would overflow, so the span has to be
    // limited to the longest timing instead.
    QTest::newRow("running since the far past")
        << TimerState::Running << qint64(0) << std::numeric_limits<qint64>::min() << longestTiming;
    // A start that lies in the future adds nothing, and the bank of 1000 remains.
    QTest::newRow("running since the future")
        << TimerState::Running << qint64(1000) << std::numeric_limits<qint64>::max() << qint64(1000);
    QTest::newRow("running since a minute ago")
        << TimerState::Running << qint64(1000) << wallNow - 60'000 << qint64(61'000);
}

void TestStopwatch::restoreClampsWhatAFileSays()
{
    QFETCH(TimerState, state);
    QFETCH(qint64, banked);
    QFETCH(qint64, runningSince);
    QFETCH(qint64, elapsed);
    qint64 now = 0;
    Stopwatch watch([&now] { return now; });
    (void)watch.restore({state, banked, runningSince, 0, {}}, 1'766'000'000'000);
    QCOMPARE(watch.elapsed(), elapsed);
}

// Time taken off a timing: never more than it holds, counted on from the smaller reading, and kept so a
// new run takes up the same smaller reading.
void TestStopwatch::takeOff_data()
{
    QTest::addColumn<QString>("steps"); // as in keptAndRestored
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("taken");
    QTest::addColumn<qint64>("elapsedAfter");
    QTest::addColumn<qint64>("stoppedAfter"); // after a further minute (running on, or resumed) and a Stop

    QTest::newRow("running, within the current span")
        << "s0 s3600000" << qint64(1'380'000) << qint64(1'380'000) << qint64(2'220'000) << qint64(2'280'000);
    // The timer holds 600'000 banked and 120'000 in the present span. The span covers 120'000 of
    // the amount, and the other 180'000 comes out of the bank: 420'000 is left.
    QTest::newRow("running, reaching into the banked time")
        << "s0 p600000 s5000 s120000" << qint64(300'000) << qint64(300'000) << qint64(420'000) << qint64(480'000);
    // It holds 120'000, so that is what is taken and returned, not the 7'200'000 asked for. It
    // then counts on from zero.
    QTest::newRow("running, more than it ran: down to zero")
        << "s0 p60000 s0 s60000" << qint64(7'200'000) << qint64(120'000) << qint64(0) << qint64(60'000);
    QTest::newRow("running, exactly what it ran")
        << "s0 s90000" << qint64(90'000) << qint64(90'000) << qint64(0) << qint64(60'000);
    QTest::newRow("paused") << "s0 p900000" << qint64(600'000) << qint64(600'000) << qint64(300'000) << qint64(360'000);
    // Taking time off a stopped timer lowers the reading that is saved, not just the one shown.
    QTest::newRow("stopped: what Save records")
        << "s0 x900000" << qint64(1'000'000) << qint64(900'000) << qint64(0) << qint64(0);
    QTest::newRow("nothing taken for a negative span")
        << "s0 s5000" << qint64(-1000) << qint64(0) << qint64(5000) << qint64(65'000);
    // The stopped reading is still 5000 after the clear, but an idle timer has nothing to give, so
    // it stays.
    QTest::newRow("idle holds nothing") << "s0 x5000 c0" << qint64(1000) << qint64(0) << qint64(0) << qint64(5000);
}

void TestStopwatch::takeOff()
{
    QFETCH(QString, steps);
    QFETCH(qint64, ms);
    QFETCH(qint64, taken);
    QFETCH(qint64, elapsedAfter);
    QFETCH(qint64, stoppedAfter);

    qint64 now = 5'000;
    qint64 wall = 1'766'000'000'000;
    Stopwatch watch([&now] { return now; });
    for (const QString& step : steps.split(u' ')) {
        const qint64 stepMs = step.mid(1).toLongLong();
        now += stepMs;
        wall += stepMs;
        const char what = step.at(0).toLatin1();
        if (what == 's' && watch.state() != TimerState::Running)
            watch.start();
        else if (what == 'p')
            watch.pause();
        else if (what == 'x')
            watch.stop();
        else if (what == 'c')
            watch.clear();
    }
    // Read before the change, because taking time off must leave the timer in the state it was in.
    const TimerState state = watch.state();
    QCOMPARE(watch.takeOff(ms), taken);
    QCOMPARE(watch.state(), state);
    QCOMPARE(watch.elapsed(), elapsedAfter);

    // The kept readings say the same: a new run takes up the smaller reading.
    const KeptReadings kept = watch.kept(wall);
    qint64 later = 77;
    Stopwatch after([&later] { return later; });
    // Restored at the same wall-clock moment, so no closed time is added and both stopwatches must
    // agree.
    after.restore(kept, wall);
    QCOMPARE(after.elapsed(), elapsedAfter);

    now += 60'000;
    // As the timer was paused, the minute just added does not count; the one after resuming does.
    if (state == TimerState::Paused) {
        watch.start();
        now += 60'000;
    }
    // Idle and stopped timers are left alone, so their stopped reading is checked as it stands.
    if (state == TimerState::Running || state == TimerState::Paused)
        watch.stop();
    QCOMPARE(watch.stoppedElapsed(), stoppedAfter);
}

// A reading set: the state kept, a running timer counting on from it, and the kept readings saying the same.
void TestStopwatch::setElapsed_data()
{
    QTest::addColumn<QString>("steps"); // as in keptAndRestored
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("set");
    QTest::addColumn<qint64>("elapsedAfter");
    QTest::addColumn<qint64>("stoppedAfter"); // after a further minute (running on, or resumed) and a Stop

    // The reading is set far above the minute the timer has run, and a running timer must still
    // count on from it: 5'460'000 a minute later.
    QTest::newRow("running, set higher") << "s0 s60000" << qint64(5'400'000) << true << qint64(5'400'000)
                                         << qint64(5'460'000);
    // The new 60'000 is below the 600'000 in the bank, so lowering the present span alone could
    // not reach it.
    QTest::newRow("running, set below its banked time")
        << "s0 p600000 s5000 s120000" << qint64(60'000) << true << qint64(60'000) << qint64(120'000);
    QTest::newRow("paused") << "s0 p900000" << qint64(5'400'000) << true << qint64(5'400'000) << qint64(5'460'000);
    QTest::newRow("paused, set lower") << "s0 p900000" << qint64(1000) << true << qint64(1000) << qint64(61'000);
    QTest::newRow("stopped: what Save records")
        << "s0 x900000" << qint64(5'400'000) << true << qint64(5'400'000) << qint64(5'400'000);
    // The value is accepted, but held at the longest timing. A negative one, in the row after
    // next, is accepted as zero.
    QTest::newRow("beyond any timing: held at the longest")
        << "s0 x5000" << std::numeric_limits<qint64>::max() << true << longestTiming << longestTiming;
    QTest::newRow("negative: zero") << "s0 x5000" << qint64(-1) << true << qint64(0) << qint64(0);
    // This is the one row where the call returns false: the timer stays idle at 0, and the old
    // stopped reading of 5000 survives.
    QTest::newRow("idle holds nothing") << "s0 x5000 c0" << qint64(1000) << false << qint64(0) << qint64(5000);
}

void TestStopwatch::setElapsed()
{
    QFETCH(QString, steps);
    QFETCH(qint64, ms);
    QFETCH(bool, set);
    QFETCH(qint64, elapsedAfter);
    QFETCH(qint64, stoppedAfter);

    qint64 now = 5'000;
    qint64 wall = 1'766'000'000'000;
    Stopwatch watch([&now] { return now; });
    for (const QString& step : steps.split(u' ')) {
        const qint64 stepMs = step.mid(1).toLongLong();
        now += stepMs;
        wall += stepMs;
        const char what = step.at(0).toLatin1();
        if (what == 's' && watch.state() != TimerState::Running)
            watch.start();
        else if (what == 'p')
            watch.pause();
        else if (what == 'x')
            watch.stop();
        else if (what == 'c')
            watch.clear();
    }
    const TimerState state = watch.state();
    QCOMPARE(watch.setElapsed(ms), set);
    QCOMPARE(watch.state(), state);
    QCOMPARE(watch.elapsed(), elapsedAfter);

    const KeptReadings kept = watch.kept(wall);
    // The kept start of a running timer must not lie after the moment of keeping, because a start
    // in the future counts as no time when restored.
    if (state == TimerState::Running)
        QVERIFY(kept.runningSince <= wall);
    qint64 later = 77;
    Stopwatch after([&later] { return later; });
    after.restore(kept, wall);
    // Shows that the kept readings carry the new value, so the set time is still there in a new
    // run.
    QCOMPARE(after.elapsed(), elapsedAfter);

    now += 60'000;
    if (state == TimerState::Paused) {
        watch.start();
        now += 60'000;
    }
    if (state == TimerState::Running || state == TimerState::Paused)
        watch.stop();
    QCOMPARE(watch.stoppedElapsed(), stoppedAfter);
}

QTEST_GUILESS_MAIN(TestStopwatch)
#include "tst_stopwatch.moc"
