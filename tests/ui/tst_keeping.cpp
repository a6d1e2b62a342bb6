#include "store/datetext.h"
#include "timing/keptstate.h"
#include "timing/timerslot.h"
#include "tracecapture.h"
#include "ui/desktop/traymenu.h"
#include "ui/timer/timercommands.h"
#include "ui/timer/timerpage.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using timing::TimerState;
using ui::Control;

Q_DECLARE_METATYPE(timing::TimerState)
Q_DECLARE_METATYPE(timing::SaveStep)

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
    void failedKeepingIsToldOnceASpell_data();
    void failedKeepingIsToldOnceASpell();
    void saveCutShortIsSettled_data();
    void saveCutShortIsSettled();
};

void TestKeeping::closeAndReopen_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before"); // what the user did: "run", "pause", "stop" or "clear"
    QTest::addColumn<qint64>("gap");     // how long the program was closed, on the wall clock
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<QString>("display");
    QTest::addColumn<qint64>("saved"); // the job's duration when it is then stopped and saved
    QTest::addColumn<qint64>("setTo"); // a reading set from the display's menu before the close; 0 for none

    QTest::newRow("running, reopened at once")
        << 0 << "run" << qint64(0) << TimerState::Running << " 00:01:30" << qint64(90'000) << qint64(0);
    QTest::newRow("running, reopened after a day and an hour")
        << 0 << "run" << 25 * hour << TimerState::Running << " 25:01:30" << 25 * hour + 90'000 << qint64(0);
    QTest::newRow("running, reopened after 200 hours")
        << 1 << "run" << 200 * hour << TimerState::Running << " 200:01:30" << 200 * hour + 90'000 << qint64(0);
    QTest::newRow("running, the clock set back while closed")
        << 1 << "run" << -2 * hour << TimerState::Running << " 00:01:30" << qint64(90'000) << qint64(0);
    QTest::newRow("paused does not count the closed time")
        << 0 << "pause" << 5 * hour << TimerState::Paused << " 00:01:30" << qint64(90'000) << qint64(0);
    QTest::newRow("stopped keeps its notes for Save")
        << 1 << "stop" << 48 * hour << TimerState::Stopped << " 00:01:30" << qint64(90'000) << qint64(0);
    QTest::newRow("idle comes back empty")
        << 0 << "clear" << hour << TimerState::Idle << " 00:00:00" << qint64(-1) << qint64(0);
    QTest::newRow("running, set, reopened after an hour")
        << 1 << "run" << hour << TimerState::Running << " 02:30:00" << hour * 5 / 2 << hour * 3 / 2;
    QTest::newRow("paused, set below what it ran")
        << 0 << "pause" << 5 * hour << TimerState::Paused << " 00:00:45" << qint64(45'000) << qint64(45'000);
    QTest::newRow("stopped, set to 10,000 hours")
        << 1 << "stop" << hour << TimerState::Stopped << " 10000:00:00" << 10'000 * hour << 10'000 * hour;
}

void TestKeeping::closeAndReopen()
{
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(qint64, gap);
    QFETCH(TimerState, state);
    QFETCH(QString, display);
    QFETCH(qint64, saved);
    QFETCH(qint64, setTo);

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
    if (before == QLatin1String("clear")) {
        f.now += 1000; // a click of its own, not the end of a double-click on Stop
        f.click(c.clear);
    }
    if (setTo != 0) {
        f.dialogs.durationToGive = setTo;
        f.window->timerPage(index).setTimeAction()->trigger();
        QCOMPARE(f.text(c.display), store::durationText(setTo));
    }
    // Every change of state is on disk at once, before any close; so is a reading set.
    QCOMPARE(onDisk(f).value()[std::size_t(index)].readings.state, state);
    if (setTo != 0 && state != TimerState::Running)
        QCOMPARE(onDisk(f).value()[std::size_t(index)].readings.banked, setTo);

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
    kept[0].readings = {TimerState::Stopped, 61'000, 0, f.wallNow, {}};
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
    if (onSharedBackend())
        QSKIP("a restore replaces timer.dat; a shared database refuses it");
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

// A timer changed while its state file cannot be written is told at once, once until a write goes through
// again: in a box after a press in the window, as a desktop notification (and never as a refusal) after the
// tray or a command; the tray's tooltip says so meanwhile, and every change tries again.
void TestKeeping::failedKeepingIsToldOnceASpell_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("the window's buttons") << "window";
    QTest::newRow("the tray") << "tray";
    QTest::newRow("a command") << "command";
}

void TestKeeping::failedKeepingIsToldOnceASpell()
{
    QFETCH(QString, by);
    Fixture f;
    const QString stateFile = f.home.dataFolder() + timing::keptStateName;
    const auto breakTheFile = [&] {
        QFile::remove(stateFile);
        QVERIFY(QDir().mkpath(stateFile)); // a folder where the file should be: no write can replace it
    };
    ui::TrayMenu& tray = f.program->trayMenu();
    ui::TimerCommands& commands = f.program->commands();
    const auto press = [&](const QString& button) {
        if (by == QLatin1String("window")) {
            f.click(button == QLatin1String("start") ? Control::Start1 : Control::Pause1);
        } else if (by == QLatin1String("tray")) {
            (button == QLatin1String("start") ? tray.startAction(0) : tray.pauseAction(0))->trigger();
        } else {
            const ui::CommandOutcome done =
                button == QLatin1String("start") ? commands.start(1, QStringLiteral("Acme")) : commands.pause(1);
            QVERIFY2(done.ok, qPrintable(done.message));
        }
        QCoreApplication::processEvents();
    };
    const auto told = [&] {
        const QString kind =
            by == QLatin1String("window") ? QStringLiteral("error: ") : QStringLiteral("notification: ");
        return f.dialogs.shown.filter(kind + QStringLiteral("The timers cannot be kept in timers.state")).size();
    };

    breakTheFile();
    press(QStringLiteral("start"));
    QCOMPARE(told(), 1);
    QCOMPARE(f.dialogs.shown.size(), 1); // nothing else: neither a box from outside nor a refusal
    QVERIFY(f.dialogs.shown.first().contains(QStringLiteral("\nVerdalo tries again at every change.\n")));
    QVERIFY(tray.toolTip().contains(QStringLiteral("The timers cannot be kept in timers.state")));
    press(QStringLiteral("pause"));
    QCOMPARE(told(), 1);

    QVERIFY(QDir(stateFile).removeRecursively());
    press(QStringLiteral("start"));
    QCOMPARE(onDisk(f).value()[0].readings.state, TimerState::Running);
    QVERIFY(!tray.toolTip().contains(QStringLiteral("cannot be kept")));

    breakTheFile();
    press(QStringLiteral("pause"));
    QCOMPARE(told(), 2);
}

// A Save ended at any step (as a kill would end it: the files as they are on disk at that moment) neither
// loses the job nor saves it twice once the program is started again.
void TestKeeping::saveCutShortIsSettled_data()
{
    if (onSharedBackend())
        QSKIP("the program killed mid-Save is timer.dat's files copied at that moment; a shared database has none");
    QTest::addColumn<timing::SaveStep>("step");
    QTest::addColumn<TimerState>("after");
    QTest::newRow("the job written, not committed") << timing::SaveStep::JobWritten << TimerState::Stopped;
    QTest::newRow("its row id kept, not committed") << timing::SaveStep::Marked << TimerState::Stopped;
    QTest::newRow("committed, the timer not yet idle") << timing::SaveStep::Committed << TimerState::Idle;
}

void TestKeeping::saveCutShortIsSettled()
{
    QFETCH(timing::SaveStep, step);
    QFETCH(TimerState, after);
    Fixture f;
    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.click(Control::Start1);
    f.now += 3028;
    f.click(Control::Stop1);

    QTemporaryDir killed;
    const QStringList files = {QStringLiteral("timer.dat"), QStringLiteral("timer.dat-journal"), timing::keptStateName};
    f.timer1->setSaveStepHook([&](timing::SaveStep reached) {
        if (reached != step)
            return;
        for (const QString& name : files)
            QFile::copy(f.home.dataFolder() + name, killed.filePath(name));
    });
    f.click(Control::Save1);
    f.close();
    for (const QString& name : files) {
        QFile::remove(f.home.dataFolder() + name);
        QFile::copy(killed.filePath(name), f.home.dataFolder() + name);
    }
    f.open();

    QCOMPARE(f.timer1->state(), after);
    if (after == TimerState::Stopped) {
        QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
        QCOMPARE(f.timer1->stoppedElapsed(), qint64(3028));
        f.click(Control::Save1);
    }
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, duration FROM jobs;")), QStringList{"1|3028"});
    QCOMPARE(f.timer1->state(), TimerState::Idle);
    QVERIFY(!f.home.readFile(timing::keptStateName).contains("saving_job"));
}

QTEST_MAIN(TestKeeping)
#include "tst_keeping.moc"
