/*
 * Checks that the tray offers and does the same as the window's buttons and the commands, and that
 * its icon and tooltip follow the timers. Most tests build a Fixture, move its clock by hand
 * through f.now, drive the program by one way and compare state, display, trace or stored data
 * with what another way gave. The icon tests hand ui::TrayIcon a FakeDesktop, which decides
 * whether a tray exists and lets the test announce one. Displays and tooltips are redrawn from the
 * event loop, so checks after a clock change wait with the QTRY macros.
 */
#include "store/trace.h"
#include "timing/stopwatch.h"
#include "tracecapture.h"
#include "ui/desktop/trayicon.h"
#include "ui/desktop/traymenu.h"
#include "ui/timer/timercommands.h"
#include "ui/timer/timeroperations.h"
#include "ui/timer/timerpage.h"
#include "windowfixture.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

using timing::TimerState;
using ui::Control;

namespace {
// One user's timing, step by step: each step is a button ("start", "pause", "stop") pressed after the clock
// has moved by the milliseconds that follow it, on the window or in the tray.
const QStringList timing = {"start0", "pause61234", "start5000", "stop1000"};

// What a run leaves behind, gathered so that two runs can be compared field by field. A run that
// is refused a step returns an empty one, whose blank display matches no finished run.
struct Outcome {
    TimerState state;
    QString display;
    QStringList trace;
    QByteArray keptFile;
    QStringList references;
};

// The ways a timer is driven: its page's buttons, the tray's actions, and the commands D-Bus and the
// command line use.
enum class Path { Page, Tray, Command };

// Plays the steps on a fixture of its own, so nothing stored by one run reaches the next. The
// index is 0 for Timer 1 and 1 for Timer 2.
Outcome runTiming(int index, Path path)
{
    Fixture f;
    const ui::TimerControls& c = ui::timerControls(index);
    f.typeReference(c.reference, QStringLiteral("Acme"));
    // Started after the reference is typed, so the trace holds what the steps wrote and nothing
    // from the preparation.
    TraceCapture trace;
    ui::TrayMenu& tray = f.program->trayMenu();
    ui::TimerCommands& commands = f.program->commands();
    for (const QString& step : timing) {
        // Splits a step where its digits begin: "pause61234" gives the button "pause" and 61,234
        // milliseconds.
        const qsizetype digits = step.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        // The clock moves before the button is pressed. Timer time is therefore 61,234 up to the
        // pause and 1,000 after the resume, 62,234 in all; the 5,000 between them pass while
        // paused.
        f.now += step.mid(digits).toLongLong();
        const QString button = step.left(digits);
        if (path == Path::Page) {
            f.click(button == QLatin1String("start") ? c.start : button == QLatin1String("pause") ? c.pause : c.stop);
            continue;
        }
        if (path == Path::Command) {
            // Commands count timers from 1, the page and the tray from 0.
            const ui::CommandOutcome done = button == QLatin1String("start")   ? commands.start(index + 1, {})
                                            : button == QLatin1String("pause") ? commands.pause(index + 1)
                                                                               : commands.stop(index + 1);
            if (!done.ok)
                return {};
            continue;
        }
        QAction* action = button == QLatin1String("start")   ? tray.startAction(index)
                          : button == QLatin1String("pause") ? tray.pauseAction(index)
                                                             : tray.stopAction(index);
        // Triggering a disabled action does nothing and reports nothing, so a missing step is
        // caught here and not by a puzzling difference later.
        if (!action->isEnabled())
            return {};
        action->trigger();
    }
    trace.stop();
    timing::TimerSlot& timer = index == 0 ? *f.timer1 : *f.timer2;
    return {timer.state(), f.text(c.display), trace.lines, f.home.readFile(QStringLiteral("timers.state")),
            f.home.rows(QStringLiteral("SELECT name, rate FROM refs;"))};
}

// A desktop whose tray the test puts there or takes away, and whose watch it fires.
struct FakeDesktop {
    bool trayThere = false;
    // Counts how often the icon asked whether there is a tray.
    int looks = 0;
    // The callback the icon hands over when it starts a watch. It stays set after the watch has
    // ended, which lets a test make a late call.
    std::function<void()> mayHaveAppeared;
    // Becomes null when the icon destroys the watch object, which is how a test sees that the
    // watch is over.
    QPointer<QObject> watch;

    ui::TrayFinder finder()
    {
        // Both functions capture this, so the desktop must outlive the icon that uses them; the
        // tests declare it first.
        return {[this] {
                    ++looks;
                    return trayThere;
                },
                [this](std::function<void()> call) {
                    mayHaveAppeared = std::move(call);
                    auto made = std::make_unique<QObject>();
                    // Noted before the object is handed over: the caller owns the watch, and this
                    // pointer merely observes it.
                    watch = made.get();
                    return made;
                }};
    }
};

bool shown(const Fixture& f, Control c)
{
    // isHidden asks about the widget's own flag, so the answer does not depend on whether the
    // window around it is on screen.
    return !f.window->widget(c)->isHidden();
}
} // namespace

// Lets a Path be stored in a test data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Path)

class TestTray : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionsDoWhatTheButtonsDo_data();
    void actionsDoWhatTheButtonsDo();
    void actionsAreEnabledAsTheButtonsAre();
    void switchFromTheMenus_data();
    void switchFromTheMenus();
    void setTimeFromTheMenus_data();
    void setTimeFromTheMenus();
    void nothingReachesPastAQuestion();
    void showVerdalo();
    void toolTip_data();
    void toolTip();
    void toolTipFollowsTheDisplay();
    void iconIsMarkedWhileATimerRuns();
    void iconComesWithATrayThereAtStart();
    void iconComesWhenATrayAppearsLater();
};

void TestTray::actionsDoWhatTheButtonsDo_data()
{
    // There is no row for the page, because the page is what each row is compared with.
    QTest::addColumn<int>("index");
    QTest::addColumn<Path>("path");
    QTest::newRow("Timer 1, tray") << 0 << Path::Tray;
    QTest::newRow("Timer 2, tray") << 1 << Path::Tray;
    QTest::newRow("Timer 1, command") << 0 << Path::Command;
    QTest::newRow("Timer 2, command") << 1 << Path::Command;
}

// The same timing pressed in the window, chosen in the tray or sent as commands ends alike: state,
// display, trace lines ("You pressed Start1" and Timer 1's stop lines included), the kept file and the
// stored reference.
void TestTray::actionsDoWhatTheButtonsDo()
{
    QFETCH(int, index);
    QFETCH(Path, path);
    // Both runs happen within one row, so the expected values come from the program itself; the
    // fixed values below keep two equally wrong runs from passing.
    const Outcome clicked = runTiming(index, Path::Page);
    const Outcome chosen = runTiming(index, path);
    QCOMPARE(clicked.state, TimerState::Stopped);
    QCOMPARE(clicked.display, QStringLiteral(" 00:01:02"));
    QCOMPARE(chosen.state, clicked.state);
    QCOMPARE(chosen.display, clicked.display);
    QCOMPARE(chosen.trace, clicked.trace);
    if (index == 0) {
        // Twice because resuming after the pause presses the same Start button. The line "62234"
        // is the time counted in milliseconds, shown as 00:01:02.
        QCOMPARE(clicked.trace.count(QStringLiteral("You pressed Start1")), 2);
        QVERIFY(clicked.trace.contains(QStringLiteral("62234")));
    }
    // Two files that could not be read would be equal as well, so the file must have content
    // before the comparison means anything.
    QVERIFY(!clicked.keptFile.isEmpty());
    QCOMPARE(chosen.keptFile, clicked.keptFile);
    QCOMPARE(clicked.references, QStringList{"Acme|60"});
    QCOMPARE(chosen.references, clicked.references);
}

void TestTray::actionsAreEnabledAsTheButtonsAre()
{
    Fixture f;
    ui::TrayMenu& tray = f.program->trayMenu();
    // Compares the tray with the window for both timers at one moment. It is called after each
    // change, whether that was made in the tray or in the window, so actions that missed a change
    // are found at the next call.
    const auto check = [&f, &tray](const char* when) {
        for (int index = 0; index < 2; ++index) {
            const ui::TimerControls& c = ui::timerControls(index);
            const QByteArray where = QByteArray(when) + " on Timer " + QByteArray::number(index + 1);
            QVERIFY2(tray.startAction(index)->isEnabled() == shown(f, c.start), where);
            QVERIFY2(tray.pauseAction(index)->isEnabled() == shown(f, c.pause), where);
            QVERIFY2(tray.stopAction(index)->isEnabled() == shown(f, c.stop), where);
            const TimerState state = f.program->timer(index).state();
            // Switching needs a timing under way, running or paused. Setting the time, below, is
            // also offered for a stopped timer, and just an idle one is left out.
            const bool switches = state == TimerState::Running || state == TimerState::Paused;
            QVERIFY2(tray.switchAction(index)->isEnabled() == switches, where);
            QVERIFY2(f.window->timerPage(index).switchAction()->isEnabled() == switches, where);
            const bool setsTime = state != TimerState::Idle;
            QVERIFY2(tray.setTimeAction(index)->isEnabled() == setsTime, where);
            QVERIFY2(f.window->timerPage(index).setTimeAction()->isEnabled() == setsTime, where);
            // The action takes over the button's caption, so when the button turns to "Resume" the
            // action for Timer 2 reads "Resume Timer 2".
            QVERIFY2(tray.startAction(index)->text() ==
                         f.text(c.start) + QStringLiteral(" Timer ") + QString::number(index + 1),
                     where);
        }
    };
    check("idle");
    QVERIFY(tray.showAction()->isEnabled());
    tray.startAction(1)->trigger();
    check("timer 2 running");
    tray.pauseAction(1)->trigger();
    QCOMPARE(tray.startAction(1)->text(), QStringLiteral("Resume Timer 2"));
    check("timer 2 paused");
    f.click(Control::Start1);
    check("timer 1 started in the window");
    f.click(Control::Stop1);
    check("timer 1 stopped");
    f.now += 1000; // a click of its own, not the end of a double-click on Stop
    f.click(Control::Clear1);
    tray.startAction(1)->trigger();
    tray.stopAction(1)->trigger();
    check("timer 2 stopped");
    QVERIFY(tray.menu()->actions().contains(tray.showAction()));
}

void TestTray::switchFromTheMenus_data()
{
    QTest::addColumn<bool>("fromTheTray");
    QTest::newRow("tray") << true;
    QTest::newRow("the display's context menu") << false;
}

// Switch to… asks for the reference, then does what the command does: the same trace, job, kept file and
// timer. Cancelled, it does nothing.
void TestTray::switchFromTheMenus()
{
    QFETCH(bool, fromTheTray);
    // What a switch can change, taken once after the command and once after the menu.
    struct Switched {
        TimerState state;
        QString reference;
        QStringList trace;
        QByteArray keptFile;
        QStringList jobs;
    };
    // Leaves Timer 1 running with 61,234 milliseconds on it, the same starting point for both
    // ways.
    const auto timeAcme = [](Fixture& f) {
        f.typeReference(Control::Reference1, QStringLiteral("Acme"));
        f.click(Control::Start1);
        f.now += 61'234;
    };
    const auto outcome = [](const Fixture& f, const TraceCapture& trace) {
        return Switched{f.timer1->state(), f.text(Control::Reference1), trace.lines,
                        f.home.readFile(QStringLiteral("timers.state")),
                        f.home.rows(QStringLiteral("SELECT * FROM jobs;"))};
    };
    // The inner block ends the command's fixture before the menu's is built, so the two programs
    // do not exist side by side.
    Switched commanded;
    {
        Fixture f;
        timeAcme(f);
        TraceCapture trace;
        QVERIFY(f.program->commands().switchTo(1, QStringLiteral("Other"), QString()).ok);
        trace.stop();
        commanded = outcome(f, trace);
    }
    QCOMPARE(commanded.state, TimerState::Running);
    // The time on Acme became a job. Without this the comparison at the end could hold for two
    // switches that stored nothing.
    QCOMPARE(commanded.jobs.size(), 1);

    Fixture f;
    timeAcme(f);
    QAction* action = f.program->trayMenu().switchAction(0);
    if (!fromTheTray) {
        // With this policy Qt builds the context menu from the label's own actions: first Switch
        // to, then Set time.
        auto* display = f.window->control<QLabel>(Control::Display1);
        QCOMPARE(display->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(display->actions().size(), 2);
        action = display->actions().first();
    }
    QVERIFY(action->isEnabled());
    // The fixture's dialogs have no text to give yet, which counts as cancelling.
    action->trigger(); // the question cancelled
    QCOMPARE(f.dialogs.shown, QStringList{"text: Switch Timer 1: Reference to switch to: []"});
    QCOMPARE(f.timer1->state(), TimerState::Running);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});

    f.dialogs.textToGive = QStringLiteral("Other");
    // Capturing starts after the cancelled question. The clock has not moved since the timing
    // began its 61,234 milliseconds, so both ways switch at the same reading and the kept files
    // can be equal.
    TraceCapture trace;
    action->trigger();
    trace.stop();
    QCOMPARE(f.dialogs.shown.size(), 2); // the question again, and nothing else
    const Switched chosen = outcome(f, trace);
    QCOMPARE(chosen.state, commanded.state);
    QCOMPARE(chosen.reference, commanded.reference);
    QCOMPARE(chosen.trace, commanded.trace);
    QCOMPARE(chosen.keptFile, commanded.keptFile);
    QCOMPARE(chosen.jobs, commanded.jobs);
}

void TestTray::setTimeFromTheMenus_data()
{
    // Two rows cover both menus and both timers, each menu with a different timer.
    QTest::addColumn<bool>("fromTheTray");
    QTest::addColumn<int>("index");
    QTest::newRow("tray, Timer 1") << true << 0;
    QTest::newRow("the display's context menu, Timer 2") << false << 1;
}

// Set time… asks for the reading, proposing the one shown, then does what the command does: the same
// trace, kept file and display; the timer runs on from the new reading. Cancelled, it does nothing.
void TestTray::setTimeFromTheMenus()
{
    QFETCH(bool, fromTheTray);
    QFETCH(int, index);
    const ui::TimerControls& c = ui::timerControls(index);
    // The parts compared here; setting the time is expected to leave the reference alone, so it is
    // not among them.
    struct Set {
        TimerState state;
        QString display;
        QStringList trace;
        QByteArray keptFile;
    };
    const auto runAcme = [&c](Fixture& f) {
        f.typeReference(c.reference, QStringLiteral("Acme"));
        f.click(c.start);
        f.now += 61'234;
    };
    const auto outcome = [&c, index](const Fixture& f, const TraceCapture& trace) {
        return Set{f.program->timer(index).state(), f.text(c.display), trace.lines,
                   f.home.readFile(QStringLiteral("timers.state"))};
    };
    // Milliseconds: 90 minutes of 60,000 each, shown as 01:30:00.
    constexpr qint64 hourAndHalf = 5'400'000;
    Set commanded;
    {
        Fixture f;
        runAcme(f);
        TraceCapture trace;
        QVERIFY(f.program->commands().setElapsed(index + 1, hourAndHalf).ok);
        trace.stop();
        commanded = outcome(f, trace);
    }
    QCOMPARE(commanded.state, TimerState::Running);
    QCOMPARE(commanded.display, QStringLiteral(" 01:30:00"));
    // The whole trace is compared, so the command may write this one line and nothing else.
    QCOMPARE(commanded.trace, QStringList{QStringLiteral("Timer %1 set to 01:30:00").arg(index + 1)});

    Fixture f;
    runAcme(f);
    QAction* action = f.program->trayMenu().setTimeAction(index);
    if (!fromTheTray) {
        auto* display = f.window->control<QLabel>(c.display);
        action = display->actions().at(1);
        QCOMPARE(action, f.window->timerPage(index).setTimeAction());
    }
    QVERIFY(action->isEnabled());
    action->trigger(); // the question cancelled
    // The question proposes the reading in whole seconds: 61,234 milliseconds become 0:01:01.
    const QString asked = QStringLiteral("duration: Set Timer %1 [0:01:01]").arg(index + 1);
    QCOMPARE(f.dialogs.shown, QStringList{asked});
    // Cancelling must keep the exact time; a value taken back from the proposal would be 61,000.
    QCOMPARE(f.program->timer(index).elapsed(), qint64(61'234));

    f.dialogs.durationToGive = hourAndHalf;
    TraceCapture trace;
    action->trigger();
    trace.stop();
    QCOMPARE(f.dialogs.shown, (QStringList{asked, asked})); // the question again, and nothing else
    const Set chosen = outcome(f, trace);
    QCOMPARE(chosen.state, commanded.state);
    QCOMPARE(chosen.display, commanded.display);
    QCOMPARE(chosen.trace, commanded.trace);
    QCOMPARE(chosen.keptFile, commanded.keptFile);
    // One more minute on a running timer takes 01:30:00 to 01:31:00. The display changes when the
    // refresher next runs, hence the waiting comparison.
    f.now += 60'000;
    QTRY_COMPARE(f.text(c.display), QStringLiteral(" 01:31:00"));

    // A timer without a timing offers nothing to set, and nothing is asked.
    f.now += 1000;
    f.click(c.stop);
    f.now += 1000;
    // Clearing may ask a question too, so it is answered yes, and the last check counts just the
    // duration questions.
    f.dialogs.answerYes = true;
    f.click(c.clear);
    QVERIFY(!action->isEnabled());
    // Calls the operation directly, past the disabled action, to show that it refuses by itself
    // and asks nothing. The two questions counted below are the earlier ones.
    QCOMPARE(f.program->operations().askAndSetTime(index).kind, timing::TimerOutcome::NotOffered);
    QCOMPARE(f.dialogs.shown.filter(QStringLiteral("duration:")).size(), 2);
}

// While a question is open the window's buttons cannot be pressed, and the tray does not press them.
void TestTray::nothingReachesPastAQuestion()
{
    Fixture f;
    ui::TrayMenu& tray = f.program->trayMenu();
    // Opened with show and not exec, so the test goes on running while the dialog is modal.
    QDialog question(f.window);
    question.setModal(true);
    question.show();
    QVERIFY(QApplication::activeModalWidget() == &question);
    QVERIFY(tray.startAction(0)->isEnabled()); // a menu opened before the question
    // The action still looks enabled, because the menu updates when it is about to show. The
    // trigger itself therefore has to be refused while a question is open.
    tray.startAction(0)->trigger();
    QCOMPARE(f.timer1->state(), TimerState::Idle);
    // Stands in for the user opening the menu, the moment at which the actions are brought up to
    // date.
    Q_EMIT tray.menu()->aboutToShow();
    QVERIFY(!tray.startAction(0)->isEnabled());
    question.close();
    Q_EMIT tray.menu()->aboutToShow();
    QVERIFY(tray.startAction(0)->isEnabled());
    tray.startAction(0)->trigger();
    QCOMPARE(f.timer1->state(), TimerState::Running);
}

void TestTray::showVerdalo()
{
    Fixture f;
    // The action does no more here than ask through this signal; bringing up the window is left to
    // whoever is connected.
    QSignalSpy asked(&f.program->trayMenu(), &ui::TrayMenu::showRequested);
    f.program->trayMenu().showAction()->trigger();
    QCOMPARE(asked.count(), 1);
}

void TestTray::toolTip_data()
{
    QTest::addColumn<QString>("reference1");
    QTest::addColumn<QString>("steps1"); // buttons pressed on Timer 1, then the clock moves on by ms
    QTest::addColumn<QString>("reference2");
    QTest::addColumn<QString>("steps2");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("toolTip");
    // A reference alone earns no line: with no timing on either timer the tooltip is the program's
    // name.
    QTest::newRow("nothing timed") << "Acme"
                                   << ""
                                   << ""
                                   << "" << qint64(1000) << "Verdalo";
    // 1,385,000 milliseconds are 1,385 seconds, or 23 minutes and 5 seconds.
    QTest::newRow("one running") << "Acme"
                                 << "start"
                                 << ""
                                 << "" << qint64(1'385'000) << "Timer 1 (Acme): 00:23:05, running";
    // The hours run on past 24: 90,061 seconds are 25 hours, 1 minute and 1 second.
    QTest::newRow("longer than a day") << "Acme"
                                       << "start"
                                       << ""
                                       << "" << qint64(90'061'000) << "Timer 1 (Acme): 25:01:01, running";
    QTest::newRow("no reference, paused") << ""
                                          << ""
                                          << ""
                                          << "start pause" << qint64(0) << "Timer 2: 00:00:00, paused";
    // Each timer that has a timing gets a line of its own, Timer 1 first.
    QTest::newRow("both, one stopped") << "Acme"
                                       << "start stop"
                                       << "Globex"
                                       << "start" << qint64(0)
                                       << "Timer 1 (Acme): 00:00:00, stopped\nTimer 2 (Globex): 00:00:00, running";
}

void TestTray::toolTip()
{
    QFETCH(QString, reference1);
    QFETCH(QString, steps1);
    QFETCH(QString, reference2);
    QFETCH(QString, steps2);
    QFETCH(qint64, ms);
    QFETCH(QString, toolTip);
    Fixture f;
    ui::TrayMenu& tray = f.program->trayMenu();
    const QString references[] = {reference1, reference2};
    const QString steps[] = {steps1, steps2};
    for (int index = 0; index < 2; ++index) {
        f.typeReference(ui::timerControls(index).reference, references[index]);
        // Empty parts are skipped, so an empty list of steps presses nothing. A word other than
        // "start" or "pause" is taken as stop.
        for (const QString& step : steps[index].split(u' ', Qt::SkipEmptyParts)) {
            if (step == QLatin1String("start"))
                tray.startAction(index)->trigger();
            else if (step == QLatin1String("pause"))
                tray.pauseAction(index)->trigger();
            else
                tray.stopAction(index)->trigger();
        }
    }
    f.now += ms;
    // The running time of Timer 2 (Globex) is set to zeros before comparing, so that row checks
    // the names, states and line break but not this reading.
    QCOMPARE(tray.toolTip().replace(QRegularExpression(QStringLiteral("Timer 2 \\(Globex\\): [0-9:]+")),
                                    QStringLiteral("Timer 2 (Globex): 00:00:00")),
             toolTip);
}

// The tooltip is told to change with each redraw of the display, once a second, by the timer's own
// refresher: the tray keeps no clock of its own.
void TestTray::toolTipFollowsTheDisplay()
{
    Fixture f;
    ui::TrayMenu& tray = f.program->trayMenu();
    QVERIFY(tray.findChildren<QTimer*>().isEmpty());
    QSignalSpy changed(&tray, &ui::TrayMenu::toolTipChanged);
    // Starting alone must announce a change, before a second has passed; the count after it is the
    // base for the redraws that follow.
    tray.startAction(0)->trigger();
    QVERIFY(changed.count() >= 1);
    const qsizetype afterStart = changed.count();
    f.now += 7000;
    // Two clocks are at work: f.now decides the time shown, while the refresher fires in real time
    // and needs the event loop.
    QTRY_VERIFY(changed.count() > afterStart);
    QCOMPARE(tray.toolTip(), QStringLiteral("Timer 1: 00:00:07, running"));
    tray.pauseAction(0)->trigger();
    // Counted after the pause, since pausing may announce a change of its own.
    const qsizetype afterPause = changed.count();
    f.now += 5000;
    // Real time, a little longer than the one second between redraws, so a refresher still running
    // would have fired.
    QTest::qWait(1200);
    QCOMPARE(changed.count(), afterPause); // nothing redraws a paused timer
}

void TestTray::iconIsMarkedWhileATimerRuns()
{
    Fixture f;
    ui::TrayMenu& tray = f.program->trayMenu();
    QSignalSpy running(&tray, &ui::TrayMenu::runningChanged);
    const QImage plain = tray.icon().pixmap(32, 32).toImage();
    // A missing icon would give an empty image, and two empty images would compare equal further
    // down.
    QCOMPARE(plain.size(), QSize(32, 32));
    tray.startAction(0)->trigger();
    tray.startAction(1)->trigger();
    // The signal tells whether a timer runs at all, so the second start adds nothing. Likewise the
    // first pause below is silent, and stopping the last running timer gives the second signal.
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    const QImage marked = tray.icon().pixmap(32, 32).toImage();
    QVERIFY(marked != plain);
    // The mark is red at the lower right, and the upper left is the program's icon as it was.
    const QColor corner = marked.pixelColor(24, 24);
    // Bounds instead of an exact colour leave room for the shade and for smoothing at the mark's
    // edge.
    QVERIFY2(corner.red() > 150 && corner.green() < 80, qPrintable(corner.name()));
    QCOMPARE(marked.pixelColor(4, 4), plain.pixelColor(4, 4));
    tray.pauseAction(0)->trigger();
    QCOMPARE(running.count(), 1); // Timer 2 still runs
    tray.stopAction(1)->trigger();
    QCOMPARE(running.count(), 2);
    // Pixel for pixel the first image again, so the mark leaves no trace once neither timer runs.
    QCOMPARE(tray.icon().pixmap(32, 32).toImage(), plain);
}

// A tray there at start gets the icon at once, showing the menu's tooltip and menu; nothing is watched.
void TestTray::iconComesWithATrayThereAtStart()
{
    Fixture f;
    FakeDesktop desktop;
    desktop.trayThere = true;
    // The tray is looked for while the icon object is being built, so the checks below need no
    // event loop.
    ui::TrayIcon tray(f.program->trayMenu(), desktop.finder());
    QVERIFY(tray.icon());
    QVERIFY(tray.icon()->isVisible());
    QCOMPARE(tray.icon()->contextMenu(), f.program->trayMenu().menu());
    QCOMPARE(tray.icon()->toolTip(), QStringLiteral("Verdalo"));
    QVERIFY(!tray.watching());
    // The callback was not handed over, which shows that no watch was even asked for.
    QVERIFY(!desktop.mayHaveAppeared);
}

// No tray at start: none is made, and the desktop is watched; a call that finds no tray yet changes
// nothing. The tray that comes gets the icon (following the timers from then on), and the watch ends.
void TestTray::iconComesWhenATrayAppearsLater()
{
    Fixture f;
    FakeDesktop desktop;
    // Set up before the icon object, whose constructor already writes the line checked below.
    TraceCapture trace;
    ui::TrayIcon tray(f.program->trayMenu(), desktop.finder());
    QVERIFY(!tray.icon());
    QVERIFY(tray.watching());
    QVERIFY(desktop.watch);
    QCOMPARE(trace.lines, QStringList{"No system tray: the icon is shown when one appears"});

    desktop.mayHaveAppeared();
    // The first look was made at construction, this is the second. It may come from the event
    // loop, so the test waits for it.
    QTRY_COMPARE(desktop.looks, 2);
    QVERIFY(!tray.icon());
    QVERIFY(desktop.watch);

    // Started while there is no icon yet: the one that comes must show the timers as they are
    // then, not as they were at start.
    f.program->trayMenu().startAction(0)->trigger();
    desktop.trayThere = true;
    desktop.mayHaveAppeared();
    QTRY_VERIFY(tray.icon());
    QVERIFY(tray.icon()->isVisible());
    QCOMPARE(tray.icon()->toolTip(), QStringLiteral("Timer 1: 00:00:00, running"));
    QVERIFY(!tray.watching());
    QVERIFY(!desktop.watch);
    QCOMPARE(trace.lines.filter(QStringLiteral("tray")).last(), QStringLiteral("System tray found: the icon is shown"));
    f.now += 3000;
    QTRY_COMPARE(tray.icon()->toolTip(), QStringLiteral("Timer 1: 00:00:03, running"));

    // A late call of the ended watch makes no second icon.
    QSystemTrayIcon* made = tray.icon();
    const int looks = desktop.looks;
    desktop.mayHaveAppeared();
    QCoreApplication::processEvents();
    QCOMPARE(tray.icon(), made);
    QCOMPARE(desktop.looks, looks);
}

// The test class is defined in this .cpp, so the moc output for its Q_OBJECT is included after it.
QTEST_MAIN(TestTray)
#include "tst_tray.moc"
