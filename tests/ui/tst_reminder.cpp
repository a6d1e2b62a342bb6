#include "ui/desktop/reminder.h"

#include "fakeidlesource.h"
#include "tracecapture.h"
#include "ui/desktop/traymenu.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>
#include <optional>

using timing::TimerState;
using ui::Control;

namespace {
constexpr qint64 minute = 60'000;
const QString reminded = QStringLiteral("notification: No timer is running [Start Timer 1|Dismiss]");

// A window whose reminder comes after remindMinutes, asking the test's idle time; no timer runs.
struct ReminderFixture {
    explicit ReminderFixture(int remindMinutes = 30)
    {
        f.program->remindWhenNoTimerRuns(std::make_unique<InjectedIdleSource>(idle), remindMinutes);
    }
    ui::Reminder& reminder() const { return *f.program->reminder(); }
    int reminders() const { return int(f.dialogs.shown.count(reminded)); }
    // The clock moves on by ms, and the reminder's timer fires (the test's clock is not the timer's).
    void after(qint64 ms)
    {
        f.now += ms;
        reminder().check();
    }

    Fixture f;
    FakeIdle idle;
};
} // namespace

class TestReminder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remindsAUserAtTheComputer_data();
    void remindsAUserAtTheComputer();
    void asksAtMostOnceAMinuteUntilTheUserIsBack();
    void notAgainUntilATimerRanOrTheMinutesPassedAgain();
    void nothingWhileATimerRunsOrWhenOff();
    void newMinutesApplyAtOnce();
    void aTimerThatRanDuringTheAskIsNoReason();
    void startTimer1DoesWhatTheTraysDoes();
    void dismissChangesNothing();
};

void TestReminder::remindsAUserAtTheComputer_data()
{
    QTest::addColumn<qint64>("quietMs"); // how long no timer has run at the check
    QTest::addColumn<qint64>("idleMs");  // -1: the desktop has no idle time
    QTest::addColumn<int>("asks");
    QTest::addColumn<bool>("remind");
    QTest::newRow("at the computer") << 30 * minute << qint64(5000) << 1 << true;
    QTest::newRow("not yet 30 minutes") << 30 * minute - 1000 << qint64(5000) << 0 << false;
    QTest::newRow("long after") << 300 * minute << qint64(0) << 1 << true;
    QTest::newRow("away") << 30 * minute << 2 * minute << 1 << false;
    QTest::newRow("input just a minute ago is away") << 30 * minute << minute << 1 << false;
    QTest::newRow("input just under a minute ago") << 30 * minute << minute - 1 << 1 << true;
    QTest::newRow("no idle time from the desktop") << 30 * minute << qint64(-1) << 1 << true;
}

// No timer has run for the minutes and the user had input within the last minute: the notification with
// its two buttons, and a trace line.
void TestReminder::remindsAUserAtTheComputer()
{
    QFETCH(qint64, quietMs);
    QFETCH(qint64, idleMs);
    QFETCH(int, asks);
    QFETCH(bool, remind);
    ReminderFixture r;
    QVERIFY(r.reminder().watching());
    QCOMPARE(r.reminder().checkIntervalMs(), 30 * minute);
    r.idle.idleMs = idleMs < 0 ? std::nullopt : std::optional<qint64>(idleMs);
    TraceCapture trace;
    r.after(quietMs);
    QCOMPARE(r.idle.asks, asks);
    QCOMPARE(r.f.dialogs.shown, remind ? QStringList{reminded} : QStringList());
    QCOMPARE(trace.lines, remind ? QStringList{"No timer has run for 30 minutes: reminded"} : QStringList());
    QVERIFY(r.reminder().watching());
}

// A user away is asked about again a minute after each ask, not sooner however often the timer fires,
// and reminded once back.
void TestReminder::asksAtMostOnceAMinuteUntilTheUserIsBack()
{
    ReminderFixture r;
    r.idle.idleMs = 40 * minute;
    r.after(30 * minute);
    QCOMPARE(r.idle.asks, 1);
    QCOMPARE(r.reminder().checkIntervalMs(), minute);
    r.after(20'000);
    QCOMPARE(r.idle.asks, 1);
    QCOMPARE(r.reminder().checkIntervalMs(), 40'000);
    r.after(40'000);
    QCOMPARE(r.idle.asks, 2);
    QCOMPARE(r.reminders(), 0);
    r.idle.idleMs = 3000;
    r.after(minute);
    QCOMPARE(r.idle.asks, 3);
    QCOMPARE(r.reminders(), 1);
    QCOMPARE(r.reminder().checkIntervalMs(), 30 * minute);
}

// Once reminded, the next comes after the minutes once more; a timer that runs in between counts them
// again from when it stopped.
void TestReminder::notAgainUntilATimerRanOrTheMinutesPassedAgain()
{
    ReminderFixture r;
    r.after(30 * minute);
    QCOMPARE(r.reminders(), 1);
    r.after(15 * minute);
    QCOMPARE(r.reminders(), 1);
    QCOMPARE(r.idle.asks, 1);
    r.after(15 * minute);
    QCOMPARE(r.reminders(), 2);

    r.f.click(Control::Start1);
    r.f.now += 5 * minute;
    r.f.click(Control::Pause1);
    QCOMPARE(r.reminder().checkIntervalMs(), 30 * minute);
    r.after(30 * minute - 1000);
    QCOMPARE(r.reminders(), 2);
    r.after(1000);
    QCOMPARE(r.reminders(), 3);
}

// While a timer runs nothing is scheduled or asked, however long it runs; with the minutes at 0 nothing
// ever is.
void TestReminder::nothingWhileATimerRunsOrWhenOff()
{
    ReminderFixture r;
    r.f.click(Control::Start2);
    QVERIFY(!r.reminder().watching());
    r.after(600 * minute);
    QCOMPARE(r.idle.asks, 0);
    r.f.click(Control::Stop2);
    QVERIFY(r.reminder().watching());
    QCOMPARE(r.reminder().checkIntervalMs(), 30 * minute);

    ReminderFixture off(0);
    QVERIFY(!off.reminder().watching());
    off.after(600 * minute);
    off.f.click(Control::Start1);
    off.f.click(Control::Pause1);
    QVERIFY(!off.reminder().watching());
    off.after(600 * minute);
    QCOMPARE(off.idle.asks, 0);
    QCOMPARE(off.reminders(), 0);
}

// New minutes count from the change: turned on, off, and shortened.
void TestReminder::newMinutesApplyAtOnce()
{
    ReminderFixture r(0);
    r.f.now += 120 * minute;
    r.reminder().setRemindMinutes(10);
    QVERIFY(r.reminder().watching());
    QCOMPARE(r.reminder().checkIntervalMs(), 10 * minute);
    r.after(10 * minute);
    QCOMPARE(r.reminders(), 1);
    r.reminder().setRemindMinutes(0);
    QVERIFY(!r.reminder().watching());
    r.after(60 * minute);
    QCOMPARE(r.idle.asks, 1);
    r.reminder().setRemindMinutes(5);
    r.after(5 * minute);
    QCOMPARE(r.reminders(), 2);
}

// An answer that comes after a timer has run (and stopped again) reminds of nothing: the timer ran.
void TestReminder::aTimerThatRanDuringTheAskIsNoReason()
{
    ReminderFixture r;
    r.idle.holdAnswers = true;
    r.after(30 * minute);
    QCOMPARE(r.idle.asks, 1);
    QVERIFY(!r.reminder().watching());
    r.after(minute); // the timer fires again while the answer is awaited: no second ask
    QCOMPARE(r.idle.asks, 1);
    r.f.click(Control::Start1);
    r.f.now += 1000;
    r.f.click(Control::Pause1);
    r.idle.answerHeld();
    QCOMPARE(r.reminders(), 0);
    QCOMPARE(r.reminder().checkIntervalMs(), 30 * minute);
}

// Start Timer 1 starts (or resumes) Timer 1 as the tray's does, with its trace line; and, like the tray,
// not past a question the window waits on, nor when Timer 1's page offers no Start.
void TestReminder::startTimer1DoesWhatTheTraysDoes()
{
    ReminderFixture r;
    r.f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    r.after(30 * minute);
    TraceCapture trace;
    QVERIFY(r.f.dialogs.chooseInNotification(QStringLiteral("Start Timer 1")));
    QCOMPARE(r.f.timer1->state(), TimerState::Running);
    QCOMPARE(trace.lines, QStringList{"You pressed Start1"});
    QCOMPARE(r.f.timer1->reference(), QStringLiteral("Acme"));

    // Paused: it resumes, as the tray's Resume Timer 1.
    r.f.click(Control::Pause1);
    r.after(30 * minute);
    QVERIFY(r.f.dialogs.chooseInNotification(QStringLiteral("Start Timer 1")));
    QCOMPARE(r.f.timer1->state(), TimerState::Running);

    // Stopped, holding a timing to save: the page offers no Start.
    r.f.click(Control::Stop1);
    r.after(30 * minute);
    QVERIFY(r.f.dialogs.chooseInNotification(QStringLiteral("Start Timer 1")));
    QCOMPARE(r.f.timer1->state(), TimerState::Stopped);

    // A question open in the window.
    r.f.click(Control::Clear1);
    r.after(30 * minute);
    QDialog question(r.f.window);
    question.setModal(true);
    question.show();
    QVERIFY(QApplication::activeModalWidget() == &question);
    QVERIFY(r.f.dialogs.chooseInNotification(QStringLiteral("Start Timer 1")));
    QCOMPARE(r.f.timer1->state(), TimerState::Idle);
}

void TestReminder::dismissChangesNothing()
{
    ReminderFixture r;
    r.after(30 * minute);
    const QByteArray kept = r.f.home.readFile(QStringLiteral("timers.state"));
    QVERIFY(r.f.dialogs.chooseInNotification(QStringLiteral("Dismiss")));
    QCOMPARE(r.f.timer1->state(), TimerState::Idle);
    QCOMPARE(r.f.timer2->state(), TimerState::Idle);
    QCOMPARE(r.f.home.readFile(QStringLiteral("timers.state")), kept);
    r.after(29 * minute);
    QCOMPARE(r.reminders(), 1);
}

QTEST_MAIN(TestReminder)
#include "tst_reminder.moc"
