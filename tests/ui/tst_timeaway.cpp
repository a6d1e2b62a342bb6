#include "fakeidlesource.h"
#include "store/datetext.h"
#include "store/trace.h"
#include "timing/keptstate.h"
#include "tracecapture.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/idlesource.h"
#include "ui/desktop/idlewatch.h"
#include "ui/desktop/translations.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using timing::TimerState;
using ui::Control;

namespace {
constexpr qint64 minute = 60'000;

// A window whose idle time comes from the test; Timer 1 runs on "Acme" from the start.
struct AwayFixture {
    explicit AwayFixture(int idleMinutes = 10, bool withSource = true)
    {
        f.program->watchIdleTime(withSource ? std::make_unique<InjectedIdleSource>(idle) : nullptr, idleMinutes);
        f.typeReference(Control::Reference1, QStringLiteral("Acme"));
        f.click(Control::Start1);
        watch().poll();
    }
    ui::IdleWatch& watch() const { return *f.program->idleWatch(); }

    // The user works for workMs, then is away for awayMs, polled when the watch asks to be, and comes
    // back: the poll after the return sees an input a second ago.
    void workThenAway(qint64 workMs, qint64 awayMs)
    {
        f.now += workMs;
        idle.idleMs = 0;
        watch().poll();
        const qint64 leftAt = f.now;
        while (f.now + watch().pollIntervalMs() < leftAt + awayMs) {
            f.now += watch().pollIntervalMs();
            idle.idleMs = f.now - leftAt;
            watch().poll();
        }
        f.now = leftAt + awayMs + 1000;
        idle.idleMs = 1000;
        watch().poll();
    }

    Fixture f;
    FakeIdle idle;
};

QStringList questions(const FakeDialogs& dialogs)
{
    return dialogs.shown.filter(QRegularExpression(QStringLiteral("^away: ")));
}
} // namespace

class TestTimeAway : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sleepIsTimeAway_data();
    void sleepIsTimeAway();
    void aTimerStartedAfterASleepIsNotAsked();
    // As the program starts: English, with its plural forms.
    void initTestCase() { ui::installTranslations({QStringLiteral("en")}); }
    void keptOrTakenOff_data();
    void keptOrTakenOff();
    void neverMoreThanTheTimerRan();
    void oneQuestionPerRunningTimer();
    void endingUnderAQuestionAsksNoMore();
    void theLimitItselfIsNotAway();
    void noneWithoutASourceOrWhenOff_data();
    void noneWithoutASourceOrWhenOff();
    void pollsSparingly();
    void lateAnswers_data();
    void lateAnswers();
    void questionText_data();
    void questionText();
    void enterAndEscapeKeep_data();
    void enterAndEscapeKeep();
};

void TestTimeAway::keptOrTakenOff_data()
{
    QTest::addColumn<qint64>("awayMs");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<qint64>("takenOff");
    const QString asked23 = QStringLiteral("You were away 23 minutes. Keep them on Timer 1 (Acme), or take them off?");
    QTest::newRow("kept") << 23 * minute << int(ui::TimeAway::Keep) << asked23 << qint64(0);
    QTest::newRow("taken off") << 23 * minute << int(ui::TimeAway::TakeOff) << asked23 << 23 * minute;
    QTest::newRow("below the limit") << 9 * minute << int(ui::TimeAway::TakeOff) << QString() << qint64(0);
    QTest::newRow("at the limit") << 10 * minute << int(ui::TimeAway::TakeOff) << QString() << qint64(0);
    QTest::newRow("just past the limit")
        << 10 * minute + 5000 << int(ui::TimeAway::TakeOff)
        << QStringLiteral("You were away 10 minutes. Keep them on Timer 1 (Acme), or take them off?")
        << 10 * minute + 5000;
}

void TestTimeAway::keptOrTakenOff()
{
    QFETCH(qint64, awayMs);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(qint64, takenOff);
    AwayFixture a;
    a.f.dialogs.timeAwayAnswer = ui::TimeAway(answer);
    TraceCapture trace;
    a.workThenAway(5 * minute, awayMs);
    QCOMPARE(questions(a.f.dialogs), question.isEmpty() ? QStringList() : QStringList{"away: " + question});
    QVERIFY(!a.watch().away());
    QCOMPARE(a.f.timer1->state(), TimerState::Running);
    // Worked 5 minutes, away, back a second ago: exactly the time away goes.
    const qint64 expected = 5 * minute + awayMs + 1000 - takenOff;
    QCOMPARE(a.f.timer1->elapsed(), expected);
    if (takenOff)
        QCOMPARE(a.f.text(Control::Display1), store::durationText(expected)); // shown at once
    if (!question.isEmpty()) {
        const QString said =
            answer == int(ui::TimeAway::TakeOff) ? QStringLiteral("taken off") : QStringLiteral("kept on");
        QCOMPARE(trace.lines.filter(QStringLiteral("Time away")),
                 QStringList{QStringLiteral("Time away %1 Timer 1: %2 ms").arg(said).arg(answer ? takenOff : awayMs)});
    }

    // timers.state already says so: a start after a crash shows the same time.
    if (takenOff) {
        QVERIFY(!a.f.keeper->writePending());
        const std::optional<timing::KeptTimers> kept =
            timing::parseKeptTimers(a.f.home.readFile(timing::keptStateName));
        QVERIFY(kept);
        timing::Stopwatch restored([] { return qint64(0); });
        restored.restore(kept->at(0).readings, a.f.wallNow);
        QCOMPARE(restored.elapsed(), expected);
    }

    // Timing goes on from the smaller reading, and Save records it.
    a.f.now += minute;
    a.f.click(Control::Stop1);
    a.f.click(Control::Save1);
    QCOMPARE(a.f.home.rows(QStringLiteral("SELECT duration FROM jobs;")),
             QStringList{QString::number(expected + minute)});
}

// A timer started while the user was away (by a script, say) counted only from then; the idle span the
// desktop reports is longer than the timer ran, and no more than it ran is taken off.
void TestTimeAway::neverMoreThanTheTimerRan()
{
    Fixture f;
    FakeIdle idle;
    f.dialogs.timeAwayAnswer = ui::TimeAway::TakeOff;
    f.program->watchIdleTime(std::make_unique<InjectedIdleSource>(idle), 10);
    idle.idleMs = 120 * minute; // away for two hours already
    f.click(Control::Start1);
    ui::IdleWatch& watch = *f.program->idleWatch();
    watch.poll();
    QVERIFY(!watch.away());
    f.now += 15 * minute;
    idle.idleMs = 135 * minute;
    watch.poll();
    QVERIFY(watch.away());
    f.now += 2000;
    idle.idleMs = 1000;
    watch.poll();
    QCOMPARE(questions(f.dialogs),
             QStringList{"away: You were away 15 minutes. Keep them on Timer 1, or take them off?"});
    QCOMPARE(f.timer1->elapsed(), qint64(1000));
    QCOMPARE(f.text(Control::Display1), QStringLiteral(" 00:00:01"));
}

void TestTimeAway::oneQuestionPerRunningTimer()
{
    AwayFixture a;
    a.f.dialogs.timeAwayAnswer = ui::TimeAway::TakeOff;
    a.f.typeReference(Control::Reference2, QStringLiteral("Globex"));
    a.f.click(Control::Start2);
    a.f.now += minute;
    a.workThenAway(0, 30 * minute);
    QCOMPARE(questions(a.f.dialogs),
             (QStringList{"away: You were away 30 minutes. Keep them on Timer 1 (Acme), or take them off?",
                          "away: You were away 30 minutes. Keep them on Timer 2 (Globex), or take them off?"}));
    QCOMPARE(a.f.timer1->elapsed(), minute + 1000);
    QCOMPARE(a.f.timer2->elapsed(), minute + 1000);

    // A paused timer is not asked about; back at work, nothing more is asked.
    a.f.click(Control::Pause2);
    a.f.dialogs.shown.clear();
    a.workThenAway(minute, 12 * minute);
    QCOMPARE(questions(a.f.dialogs).size(), 1);
    QVERIFY(questions(a.f.dialogs).at(0).contains(QStringLiteral("Timer 1 (Acme)")));
    QCOMPARE(a.f.timer2->elapsed(), minute + 1000);
}

// A logout while the first question is open ends the program: the time stays, and no second question
// holds up the exit.
void TestTimeAway::endingUnderAQuestionAsksNoMore()
{
    AwayFixture a;
    a.f.dialogs.timeAwayAnswer = ui::TimeAway::Unanswered;
    a.f.click(Control::Start2);
    a.workThenAway(0, 30 * minute);
    QCOMPARE(questions(a.f.dialogs).size(), 1);
    QCOMPARE(a.f.timer1->elapsed(), 30 * minute + 1000);
    QVERIFY(!a.watch().watching());
    a.workThenAway(0, 30 * minute);
    QCOMPARE(questions(a.f.dialogs).size(), 1);
}

// Away means longer than the limit, both for the desktop's idleness and for a timer's share of it.
void TestTimeAway::theLimitItselfIsNotAway()
{
    AwayFixture a;
    a.f.now += 10 * minute;
    a.idle.idleMs = 10 * minute;
    a.watch().poll();
    QVERIFY(!a.watch().away());
    a.f.now += 1;
    a.idle.idleMs = 10 * minute + 1;
    a.watch().poll();
    QVERIFY(a.watch().away());
    // Timer 2 is started (from the tray, say) now, and ran exactly the limit when the user returns.
    a.f.click(Control::Start2);
    a.f.now += 10 * minute + 1000;
    a.idle.idleMs = 1000;
    a.watch().poll();
    QCOMPARE(questions(a.f.dialogs),
             QStringList{"away: You were away 20 minutes. Keep them on Timer 1 (Acme), or take them off?"});
}

void TestTimeAway::noneWithoutASourceOrWhenOff_data()
{
    QTest::addColumn<int>("idleMinutes");
    QTest::addColumn<int>("source"); // 0: none given, 1: one that never answers, 2: one that answers
    QTest::addColumn<QString>("traced");
    QTest::newRow("IdleMinutes 0") << 0 << 2 << "Time away is not asked about: IdleMinutes is 0";
    QTest::newRow("no source answers") << 10 << 1 << "Time away is not asked about: no idle time from the desktop";
    QTest::newRow("no source") << 10 << 0 << "Time away is not asked about: no idle time from the desktop";
}

void TestTimeAway::noneWithoutASourceOrWhenOff()
{
    QFETCH(int, idleMinutes);
    QFETCH(int, source);
    QFETCH(QString, traced);
    Fixture f;
    FakeIdle idle;
    if (source == 1)
        idle.idleMs.reset();
    TraceCapture trace;
    f.program->watchIdleTime(source ? std::make_unique<InjectedIdleSource>(idle) : nullptr, idleMinutes);
    ui::IdleWatch& watch = *f.program->idleWatch();
    for (int round = 0; round < 2; ++round) {
        f.click(Control::Start1);
        watch.poll();
        QTRY_VERIFY(!watch.watching());
        f.now += 60 * minute;
        idle.idleMs = idle.idleMs ? std::optional<qint64>(60 * minute) : std::nullopt;
        watch.poll();
        f.now += 1000;
        idle.idleMs = idle.idleMs ? std::optional<qint64>(1000) : std::nullopt;
        watch.poll();
        f.click(Control::Stop1);
        f.now += 1000; // a click of its own, not the end of a double-click on Stop
        f.click(Control::Clear1);
    }
    QVERIFY(questions(f.dialogs).isEmpty());
    QCOMPARE(trace.lines.filter(QStringLiteral("Time away")), QStringList{traced}); // once only
    QCOMPARE(idle.asks, source == 1 ? 1 : 0);
}

// The source is asked only while a timer runs: rarely while idleness is far from the limit, often once
// the user is away.
void TestTimeAway::pollsSparingly()
{
    AwayFixture a;
    QVERIFY(a.watch().watching());
    QCOMPARE(a.watch().pollIntervalMs(), 30'000);
    a.f.now += 9 * minute + 55'000;
    a.idle.idleMs = 9 * minute + 55'000;
    a.watch().poll();
    QCOMPARE(a.watch().pollIntervalMs(), 6'000); // just after the limit could be passed
    a.f.now += 6'000;
    a.idle.idleMs = 10 * minute + 1'000;
    a.watch().poll();
    QVERIFY(a.watch().away());
    QCOMPARE(a.watch().pollIntervalMs(), 2'000);
    a.f.click(Control::Pause1);
    QVERIFY(!a.watch().watching());
    QVERIFY(!a.watch().away());
    const int asks = a.idle.asks;
    QTest::qWait(50);
    a.watch().poll();
    QCOMPARE(a.idle.asks, asks); // nothing runs: the desktop is not asked
    a.f.click(Control::Start1);
    QVERIFY(a.watch().watching());
}

void TestTimeAway::lateAnswers_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("traced");
    QTest::newRow("the next poll was due") << "poll" << QStringList{"Time away taken off Timer 1: 1801000 ms"};
    QTest::newRow("the timer was stopped") << "stop" << QStringList{};
    QTest::newRow("the program is ending") << "end" << QStringList{};
}

// Back after 30 minutes away, but the desktop's answer saying so comes late: it counts as of the ask, is
// asked about only for a timer that still runs, and never while the program ends; no second ask goes
// out while it is awaited.
void TestTimeAway::lateAnswers()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, traced);
    AwayFixture a;
    a.f.dialogs.timeAwayAnswer = ui::TimeAway::TakeOff;
    TraceCapture trace;
    a.f.now += 30 * minute;
    a.idle.idleMs = 30 * minute;
    a.watch().poll();
    QVERIFY(a.watch().away());
    a.f.now += 2000;
    a.idle.idleMs = 1000;
    a.idle.holdAnswers = true;
    a.watch().poll();
    const int asks = a.idle.asks;
    a.f.now += 5000;
    if (meanwhile == QLatin1String("poll"))
        a.watch().poll();
    else if (meanwhile == QLatin1String("stop"))
        a.f.click(Control::Stop1);
    else
        a.watch().stop();
    QCOMPARE(a.idle.asks, asks);
    a.idle.answerHeld();
    QCOMPARE(trace.lines.filter(QStringLiteral("Time away")), traced);
    QCOMPARE(questions(a.f.dialogs).size(), traced.size());
    QVERIFY(!a.watch().away());
    // Taken off up to the input a second before the ask, not before the answer.
    QCOMPARE(a.f.timer1->elapsed(), 30 * minute + 7000 - (traced.isEmpty() ? 0 : 30 * minute + 1000));

    // Nothing is left awaited: the next poll asks again, while a timer runs.
    a.idle.holdAnswers = false;
    if (meanwhile == QLatin1String("end")) {
        QVERIFY(!a.watch().watching());
        return;
    }
    if (meanwhile == QLatin1String("stop")) {
        QVERIFY(!a.watch().watching());
        a.f.click(Control::Start2);
    }
    a.watch().poll();
    QCOMPARE(a.idle.asks, asks + 1);
    QVERIFY(a.watch().watching());
}

void TestTimeAway::questionText_data()
{
    QTest::addColumn<qint64>("spanMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("23 minutes") << 23 * minute + 29'000
                                << "You were away 23 minutes. Keep them on Timer 1 (Acme), or take them off?";
    QTest::newRow("rounded up") << 22 * minute + 30'000
                                << "You were away 23 minutes. Keep them on Timer 1 (Acme), or take them off?";
    QTest::newRow("one minute") << qint64(61'000)
                                << "You were away 1 minute. Keep it on Timer 1 (Acme), or take it off?";
    QTest::newRow("hours in minutes") << 150 * minute
                                      << "You were away 150 minutes. Keep them on Timer 1 (Acme), or take them off?";
}

void TestTimeAway::questionText()
{
    QFETCH(qint64, spanMs);
    QFETCH(QString, text);
    QCOMPARE(ui::timeAwayQuestion(spanMs, QStringLiteral("Timer 1 (Acme)")), text);
}

void TestTimeAway::enterAndEscapeKeep_data()
{
    QTest::addColumn<int>("key"); // 0: the Take Off button is clicked; -1: the program ends under it
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(ui::TimeAway::Keep);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(ui::TimeAway::Keep);
    QTest::newRow("Take Off") << 0 << int(ui::TimeAway::TakeOff);
    QTest::newRow("the program ends") << -1 << int(ui::TimeAway::Unanswered);
}

// The real question, answered by keys as a user in a hurry would.
void TestTimeAway::enterAndEscapeKeep()
{
    QFETCH(int, key);
    QFETCH(int, answer);
    ui::StandardDialogs dialogs;
    QString buttons;
    QTimer::singleShot(0, [key, &buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            buttons += button->text() + u';';
        if (key < 0) {
            QCoreApplication::exit(0);
            return;
        }
        if (key) {
            QTest::keyClick(box, Qt::Key(key));
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QLatin1String("Take Off"))
                button->click();
        }
    });
    QCOMPARE(int(dialogs.askAboutTimeAway(QStringLiteral("You were away 23 minutes."))), answer);
    QVERIFY(buttons.contains(QStringLiteral("Keep;")) && buttons.contains(QStringLiteral("Take Off;")));
}

// The computer's sleep while a timer runs is time away: asked about from the idle minutes on (Take Off for
// Enter and Escape), kept below them, and the same whether the program ran through it or was started again.
void TestTimeAway::sleepIsTimeAway_data()
{
    QTest::addColumn<int>("idleMinutes");
    QTest::addColumn<qint64>("sleptMs");
    QTest::addColumn<bool>("restarted");
    QTest::addColumn<int>("answer"); // what the user answers when asked; -1: nothing is asked
    QTest::addColumn<qint64>("counted");
    const qint64 hour = 3'600'000;
    QTest::newRow("an hour, taken off") << 10 << hour << false << int(ui::TimeAway::TakeOff) << qint64(0);
    QTest::newRow("an hour, kept") << 10 << hour << false << int(ui::TimeAway::Keep) << hour;
    QTest::newRow("two minutes: kept unasked") << 10 << qint64(120'000) << false << -1 << qint64(120'000);
    QTest::newRow("time away off: kept unasked") << 0 << hour << false << -1 << hour;
    QTest::newRow("an hour while closed, taken off") << 10 << hour << true << int(ui::TimeAway::TakeOff) << qint64(0);
    QTest::newRow("an hour while closed, kept") << 10 << hour << true << int(ui::TimeAway::Keep) << hour;
}

void TestTimeAway::sleepIsTimeAway()
{
    QFETCH(int, idleMinutes);
    QFETCH(qint64, sleptMs);
    QFETCH(bool, restarted);
    QFETCH(int, answer);
    QFETCH(qint64, counted);
    Fixture f;
    f.program->watchSleep(idleMinutes);
    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.click(Control::Start1);
    f.now += 5000;
    f.wallNow += 5000;
    if (answer >= 0)
        f.dialogs.timeAwayAnswer = ui::TimeAway(answer);
    if (restarted) {
        // Closed, asleep, awake again for two seconds, then started: the wall clock went on all the while.
        f.close();
        f.sleep.sleptMs += sleptMs;
        f.wallNow += sleptMs + 2000;
        f.now = 123;
        f.open();
        f.program->watchSleep(idleMinutes);
        // Until the answer the display shows the time awake.
        QCOMPARE(f.timer1->elapsed(), qint64(7000));
        QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shown.isEmpty() || answer < 0, 3000);
        QCoreApplication::processEvents();
        counted += 2000;
    } else {
        // The monotonic clock stands still in sleep; the next second of the display finds the sleep.
        f.sleep.sleptMs += sleptMs;
        QTRY_VERIFY_WITH_TIMEOUT(f.timer1->elapsed() != 5000 || !f.dialogs.shown.isEmpty(), 3000);
        if (answer == int(ui::TimeAway::TakeOff))
            QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shown.isEmpty(), 3000);
    }
    QCOMPARE(f.timer1->elapsed(), 5000 + counted);
    if (answer < 0) {
        QVERIFY(f.dialogs.shown.isEmpty());
        return;
    }
    QCOMPARE(f.dialogs.shown,
             QStringList{"away: You were away 60 minutes (the computer was asleep). Keep them on Timer 1 (Acme), or "
                         "take them off?"});
    QCOMPARE(f.dialogs.awayDefaults, QList<ui::TimeAway>{ui::TimeAway::TakeOff});
    // Asked once: the next seconds find no new sleep.
    QTest::qWait(1200);
    QCOMPARE(f.dialogs.shown.size(), 1);
}

// A timer started after the computer woke did not run through its sleep: nothing is asked or added.
void TestTimeAway::aTimerStartedAfterASleepIsNotAsked()
{
    Fixture f;
    f.program->watchSleep(10);
    f.sleep.sleptMs += 3'600'000;
    f.click(Control::Start1);
    f.now += 1500;
    QTest::qWait(1200);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.timer1->elapsed(), qint64(1500));
}

QTEST_MAIN(TestTimeAway)
#include "tst_timeaway.moc"
