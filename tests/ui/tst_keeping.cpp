#include "timing/keptstate.h"
#include "tracecapture.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using timing::TimerState;
using ui::Control;

Q_DECLARE_METATYPE(timing::TimerState)

namespace {
constexpr qint64 hour = 3'600'000;

bool shown(const Fixture& f, Control c)
{
    return !f.window->widget(c)->isHidden();
}

std::optional<timing::KeptTimers> onDisk(const Fixture& f)
{
    return timing::parseKeptTimers(f.home.readFile(timing::keptStateName));
}
} // namespace

// The timers survive the window being closed and the program started again: whatever state a timer
// was in, it comes back in it, with its fields; a running one has counted on while the program was closed.
class TestKeeping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeAndReopen_data();
    void closeAndReopen();
    void typingIsKeptWithinASecond();
    void damagedFileIsSetAside();
    void longTextsAreTakenUpCut();
    void keptThroughARestore();
    void unkeptTimingIsNotClosedSilently_data();
    void unkeptTimingIsNotClosedSilently();
};

void TestKeeping::closeAndReopen_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before"); // what the user did: "run", "pause", "stop" or "clear"
    QTest::addColumn<qint64>("gap");     // how long the program was closed, on the wall clock
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<QString>("display");
    QTest::addColumn<qint64>("saved"); // the job's duration when it is then stopped and saved

    QTest::newRow("running, reopened at once")
        << 0 << "run" << qint64(0) << TimerState::Running << " 00:01:30" << qint64(90'000);
    QTest::newRow("running, reopened after a day and an hour")
        << 0 << "run" << 25 * hour << TimerState::Running << " 25:01:30" << 25 * hour + 90'000;
    QTest::newRow("running, reopened after 200 hours")
        << 1 << "run" << 200 * hour << TimerState::Running << " 200:01:30" << 200 * hour + 90'000;
    QTest::newRow("running, the clock set back while closed")
        << 1 << "run" << -2 * hour << TimerState::Running << " 00:01:30" << qint64(90'000);
    QTest::newRow("paused does not count the closed time")
        << 0 << "pause" << 5 * hour << TimerState::Paused << " 00:01:30" << qint64(90'000);
    QTest::newRow("stopped keeps its notes for Save")
        << 1 << "stop" << 48 * hour << TimerState::Stopped << " 00:01:30" << qint64(90'000);
    QTest::newRow("idle comes back empty") << 0 << "clear" << hour << TimerState::Idle << " 00:00:00" << qint64(-1);
}

void TestKeeping::closeAndReopen()
{
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(qint64, gap);
    QFETCH(TimerState, state);
    QFETCH(QString, display);
    QFETCH(qint64, saved);

    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 40);"));
    const ui::TimerControls& c = ui::timerControls(index);
    f.typeReference(c.reference, QStringLiteral("Acme"));
    f.typeInto(c.rate, QStringLiteral("75"));
    f.typeInto(c.notes, QStringLiteral("first line"));
    QTest::keyClick(f.window->widget(c.notes), Qt::Key_Return);
    QTest::keyClicks(f.window->widget(c.notes), QStringLiteral("second \"line\""));
    f.click(c.start);
    f.now += 90'000;
    f.wallNow += 90'000;
    if (before == QLatin1String("pause"))
        f.click(c.pause);
    if (before == QLatin1String("stop") || before == QLatin1String("clear"))
        f.click(c.stop);
    if (before == QLatin1String("clear"))
        f.click(c.clear);
    // Every change of state is on disk at once, before any close.
    QCOMPARE(onDisk(f).value()[std::size_t(index)].readings.state, state);

    f.reopen(gap);
    timing::TimerSlot& timer = index == 0 ? *f.timer1 : *f.timer2;
    QCOMPARE(timer.state(), state);
    QCOMPARE(f.text(c.display), display);
    // Whole on screen, however many digits the hours take.
    auto* shownDisplay = f.window->control<QLabel>(c.display);
    QVERIFY(QFontMetrics(shownDisplay->font()).horizontalAdvance(display) <= shownDisplay->width());
    const timing::Buttons buttons = timing::buttonsFor(state);
    QCOMPARE(shown(f, c.start), buttons.start);
    QCOMPARE(shown(f, c.stop), buttons.stop);
    QCOMPARE(shown(f, c.save), buttons.save);
    QCOMPARE(f.text(c.start), buttons.startCaption);
    QCOMPARE(timer.isRunning(), state == TimerState::Running);
    // The other timer was idle and stays so.
    QCOMPARE((index == 0 ? *f.timer2 : *f.timer1).state(), TimerState::Idle);
    if (state == TimerState::Idle) {
        QCOMPARE(f.text(c.reference), QString());
        QCOMPARE(f.text(c.notes), QString());
        return;
    }
    QCOMPARE(f.text(c.reference), QStringLiteral("Acme"));
    QCOMPARE(f.text(c.rate), QStringLiteral("75"));
    QCOMPARE(f.text(c.notes), QStringLiteral("first line\nsecond \"line\""));

    // Jobs are written only by Save, with the time the timer holds.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
    if (state == TimerState::Paused)
        f.click(c.start);
    if (state != TimerState::Stopped)
        f.click(c.stop);
    f.click(c.save);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT duration, desc FROM jobs;")),
             QStringList{QString::number(saved) + QStringLiteral("|first line\nsecond \"line\"")});
    QCOMPARE(onDisk(f).value()[std::size_t(index)].readings.state, TimerState::Idle);
}

// A kill -9 loses at most the last second of typing: the fields are written within a second of a change,
// also while the typing goes on.
void TestKeeping::typingIsKeptWithinASecond()
{
    Fixture f;
    f.click(Control::Start2);
    f.typeInto(Control::Notes2, QStringLiteral("call back"));
    QVERIFY(f.keeper->writePending());
    QCOMPARE(onDisk(f).value()[1].notes, QString());
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(f).value()[1].notes, QStringLiteral("call back"), 2000);

    f.typeReference(Control::Reference2, QStringLiteral("Bolt"));
    QTRY_COMPARE_WITH_TIMEOUT(onDisk(f).value()[1].reference, QStringLiteral("Bolt"), 2000);
    QCOMPARE(onDisk(f).value()[1].readings.state, TimerState::Running);
}

void TestKeeping::damagedFileIsSetAside()
{
    Fixture f;
    f.close();
    const QByteArray damaged = "{\"verdalo_timers\": 1, \"timers\": [{\"state\": \"Running\"";
    QVERIFY(f.home.writeFile(QStringLiteral("timers.state"), damaged));
    f.open();
    QCOMPARE(f.timer1->state(), TimerState::Idle);
    QCOMPARE(f.timer2->state(), TimerState::Idle);
    QCOMPARE(f.home.readFile(QStringLiteral("timers.state.bad")), damaged);
    // A sound file takes its place at once.
    QVERIFY(onDisk(f));
}

// A state file whose reference and notes are each one unbroken megabyte: the timing comes back whole, the
// texts cut to what a timer keeps (with a trace line each), and the file is not taken for damaged.
void TestKeeping::longTextsAreTakenUpCut()
{
    Fixture f;
    f.close();
    timing::KeptTimers kept;
    kept[0].readings = {TimerState::Stopped, 61'000, 0, f.wallNow};
    kept[0].reference = QString(1 << 20, u'r');
    kept[0].rate = QStringLiteral("75");
    kept[0].notes = QString(1 << 20, u'x');
    QVERIFY(timing::writeKeptTimers(f.home.dataFolder() + timing::keptStateName, kept));
    TraceCapture trace;
    f.open();
    trace.stop();
    QCOMPARE(f.timer1->state(), TimerState::Stopped);
    QCOMPARE(f.timer1->stoppedElapsed(), qint64(61'000));
    QCOMPARE(f.text(Control::Reference1).size(), timing::longestReference);
    QCOMPARE(f.text(Control::Notes1).size(), timing::longestNotes);
    QVERIFY(f.timer1->reference() == f.text(Control::Reference1));
    QVERIFY(f.timer1->notes() == f.text(Control::Notes1));
    QVERIFY(trace.lines.contains(QStringLiteral("Timer 1's kept reference cut from 1048576 to 32767 characters")));
    QVERIFY(trace.lines.contains(QStringLiteral("Timer 1's kept notes cut from 1048576 to 65536 characters")));
    QVERIFY(!QFile::exists(f.home.dataFolder() + QStringLiteral("timers.state.bad")));
    f.click(Control::Save1);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.home.rows(QStringLiteral("SELECT length(refs.name), jobs.duration, length(jobs.desc) FROM jobs JOIN "
                                        "refs ON refs.rowid = jobs.refid;")),
             QStringList{"32767|61000|65536"});
}

// The program a restore starts takes the timers up where this one left them.
void TestKeeping::keptThroughARestore()
{
    Fixture f;
    f.click(Control::Start1);
    f.typeInto(Control::Notes1, QStringLiteral("still typing"));
    QVERIFY(f.keeper->writePending());
    const QString backup = f.home.base() + QStringLiteral("/timer.dat");
    QVERIFY(QFile::copy(f.home.dataFolder() + QStringLiteral("timer.dat"), backup));
    f.dialogs.fileToChoose = backup;
    f.click(Control::Restore);
    QVERIFY(f.program->endNow());
    QCOMPARE(onDisk(f).value()[0].notes, QStringLiteral("still typing"));
}

// A state file that cannot be written (here a folder stands in its place) must not lose a timing at a
// close without a word.
void TestKeeping::unkeptTimingIsNotClosedSilently_data()
{
    QTest::addColumn<bool>("timing");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("closes");
    QTest::newRow("nothing timed: closes without asking") << false << false << true;
    QTest::newRow("a timing held, No: stays open") << true << false << false;
    QTest::newRow("a timing held, Yes: closes") << true << true << true;
}

void TestKeeping::unkeptTimingIsNotClosedSilently()
{
    QFETCH(bool, timing);
    QFETCH(bool, answerYes);
    QFETCH(bool, closes);
    Fixture f;
    if (timing)
        f.click(Control::Start1);
    QFile::remove(f.home.dataFolder() + timing::keptStateName); // there only once a timer has changed
    QVERIFY(QDir().mkpath(f.home.dataFolder() + timing::keptStateName));
    f.dialogs.answerYes = answerYes;
    QCOMPARE(f.keeper->keepBeforeClose(f.dialogs), closes);
    QCOMPARE(f.dialogs.defaults.size(), timing ? 1 : 0);
    if (timing)
        QCOMPARE(f.dialogs.defaults.first(), ui::DefaultAnswer::No);
}

QTEST_MAIN(TestKeeping)
#include "tst_keeping.moc"
