/*
 * Drives the application window with simulated clicks, keys and typing, and follows a timing from
 * Start through Stop to Save or Clear on either of two timers. Each test builds its own Fixture,
 * so no window, clock or stored row carries over from one test to the next. Time is the fixture's
 * now, in milliseconds: it moves when a test adds to it, so expected durations are exact. Outcomes
 * are read from the controls' text, from the dialogs the fixture records instead of showing them
 * to a user, and from rows queried out of the store. The order of steps matters, since Stop
 * registers the reference, Save writes the job, and a click on Clear straight after Stop is taken
 * for the end of a double-click.
 */
#include "store/trace.h"
#include "tracecapture.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using ui::Control;

namespace {
// Asks for the widget's own hidden flag, not isVisible(), which is also false when a parent is
// hidden. A button on a tab page that is not in front therefore still counts as shown.
bool shown(const Fixture& f, Control c)
{
    return !f.window->widget(c)->isHidden();
}
} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is not a test: it
// fills the table for the slot of the same name, which then runs once per row.
class TestTiming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeTimingOnEachTimer_data();
    void wholeTimingOnEachTimer();
    void pauseShowsResume();
    void saveNeedsAReference();
    void aLongPasteIntoTheNotesIsCutToWhatSaveTakes();
    void keyboardStaysOnTheButtons();
    void spaceThreeTimesSavesTheJob();
    void doubleClickOnStopKeepsTheTiming();
    void clearAsksFirst_data();
    void clearAsksFirst();
    void lockElsewhereFailsTheSaveOnce();
    void failedInsertKeepsTheTiming_data();
    void failedInsertKeepsTheTiming();
    void listsInNameOrderEverywhere();
    void stopRegistersTheReference_data();
    void stopRegistersTheReference();
    void otherTimersTextSurvivesARefill();
    void rateFollowsTheChosenReference();
    void timer2DropsApostrophesAtOnce();
    void hourlyRateUpdatesIdleTimersOnly();
    void ratesAreWholeAmounts();
    void timer1StopTraces();
};

void TestTiming::wholeTimingOnEachTimer_data()
{
    // The index counts from 0, so Timer 1 is row value 0. ui::timerControls turns it into that
    // timer's set of controls.
    QTest::addColumn<int>("index");
    QTest::newRow("Timer 1") << 0;
    QTest::newRow("Timer 2") << 1;
}

void TestTiming::wholeTimingOnEachTimer()
{
    QFETCH(int, index);
    Fixture f;
    const ui::TimerControls& c = ui::timerControls(index);
    f.click(c.start);
    QVERIFY(shown(f, c.stop) && shown(f, c.pause) && !shown(f, c.start));
    // 61,234 ms is 1 min 1.234 s. The display drops the fraction and shows 00:01:01, while the job
    // further down must hold the full 61234.
    f.now += 61'234;
    QTRY_COMPARE(f.text(c.display), QStringLiteral(" 00:01:01")); // the refresher redraws on its own
    f.typeReference(c.reference, QStringLiteral("Acme"));
    f.typeInto(c.notes, QStringLiteral("it's done"));
    f.typeInto(c.rate, QStringLiteral("75"));
    f.click(c.stop);
    f.now += 600'000; // what happens after Stop does not count
    QVERIFY(shown(f, c.clear) && shown(f, c.save) && !shown(f, c.stop));
    QCOMPARE(f.text(c.display), QStringLiteral(" 00:01:01"));
    // Save has not been pressed yet: Stop alone has put the new name into the report page's list.
    QCOMPARE(f.items(Control::ReportReference), QStringList{"Acme"});

    f.click(c.save);
    QVERIFY(f.dialogs.shown.isEmpty());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The row reads: refid 1, the first reference in a store that began without any; today's date;
    // the unrounded milliseconds; not checked; and the notes with their apostrophe intact.
    // Apostrophes are taken out of references, not out of notes.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs;")),
             QStringList{QStringLiteral("1|") + today + QStringLiteral("|61234|0|it's done")});
    QCOMPARE(f.home.rows(QStringLiteral("SELECT name, rate FROM refs;")), QStringList{"Acme|75"});
    // Idle again
    QVERIFY(shown(f, c.start) && !shown(f, c.save) && !shown(f, c.clear));
    QCOMPARE(f.text(c.start), QStringLiteral("Start"));
    QCOMPARE(f.text(c.display), QStringLiteral(" 00:00:00"));
    QCOMPARE(f.text(c.reference), QString());
    QCOMPARE(f.text(c.notes), QString());
    // The 75 typed for this job is gone: an idle timer goes back to the default rate, 60 here.
    QCOMPARE(f.text(c.rate), QStringLiteral("60"));
}

void TestTiming::pauseShowsResume()
{
    Fixture f;
    f.click(Control::Start1);
    f.click(Control::Start2);
    // Both timers have run 1000 ms when Timer 1 pauses. The next 50,000 ms count for Timer 2
    // alone, which gives 00:00:51 against 00:00:01. After Resume, Timer 1 gains 2000 more and
    // stops at 3000.
    f.now += 1000;
    f.click(Control::Pause1);
    QCOMPARE(f.text(Control::Start1), QStringLiteral("Resume"));
    QVERIFY(!f.timer1->isRunning());
    QVERIFY(f.timer2->isRunning());
    f.now += 50'000;
    // A plain compare is enough for the paused timer, whose text must not move. Timer 2 needs the
    // retrying compare, because its display changes only when the event loop lets the refresher
    // run.
    QCOMPARE(f.text(Control::Display1), QStringLiteral(" 00:00:01"));
    QTRY_COMPARE(f.text(Control::Display2), QStringLiteral(" 00:00:51"));
    f.click(Control::Start1);
    f.now += 2000;
    f.click(Control::Stop1);
    QCOMPARE(f.timer1->stoppedElapsed(), qint64(3000));
    f.now += 1000; // a click of its own, not the end of a double-click on Stop
    f.click(Control::Clear1);
    // The button read Resume during the pause; the next timing has to begin with Start again, and
    // the discarded one leaves no job.
    QCOMPARE(f.text(Control::Start1), QStringLiteral("Start"));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
}

void TestTiming::saveNeedsAReference()
{
    Fixture f;
    f.click(Control::Start1);
    f.now += 5000;
    // A reference made only of spaces counts as none: Stop adds no row to refs and Save refuses
    // with a message.
    f.typeReference(Control::Reference1, QStringLiteral("   "));
    f.click(Control::Stop1);
    f.click(Control::Save1);
    QCOMPARE(f.dialogs.shown, QStringList{"error: To Save you MUST have a reference!"});
    // The refusal leaves the timer stopped, so the same 5000 ms can still be saved once a name is
    // typed.
    QVERIFY(shown(f, Control::Save1));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM refs;")), QStringList{"0"});

    f.typeReference(Control::Reference1, QStringLiteral("Bolt"));
    f.click(Control::Save1);
    // Still the one message from the first attempt: the second Save adds no dialog.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, duration FROM jobs;")), QStringList{"1|5000"});
    QVERIFY(shown(f, Control::Start1));
}

// One unbroken megabyte pasted into the notes: the field takes what Save takes, at once and with a hint,
// and the job holds it.
void TestTiming::aLongPasteIntoTheNotesIsCutToWhatSaveTakes()
{
    Fixture f;
    f.typeReference(Control::Reference2, QStringLiteral("Acme"));
    f.click(Control::Start2);
    f.now += 5000;
    f.click(Control::Stop2);
    // These 11 characters are already in the field, so of the 1,048,576 pasted ones only 65,536 -
    // 11 = 65,525 fit. The cut must take the end of the paste and leave the earlier text alone.
    f.typeInto(Control::Notes2, QStringLiteral("call back: "));
    QApplication::clipboard()->setText(QString(1 << 20, u'x'));
    // Takes down any tooltip still showing, so that the one checked below can only come from this
    // paste.
    QToolTip::hideText();
    QTest::keyClick(f.window->widget(Control::Notes2), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.text(Control::Notes2).size(), timing::longestNotes);
    QVERIFY(f.text(Control::Notes2).startsWith(QStringLiteral("call back: xxx")));
    // The timer must hold the same cut text as the field, since a longer copy in the timer would
    // no longer match what the user sees.
    QVERIFY(f.timer2->notes() == f.text(Control::Notes2));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QStringLiteral("The notes hold at most 65,536 characters: the pasted text was cut to fit."));
    f.click(Control::Save2);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.home.rows(QStringLiteral("SELECT duration, length(desc) FROM jobs;")), QStringList{"5000|65536"});
}

void TestTiming::keyboardStaysOnTheButtons()
{
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    // QApplication::focusWidget() returns null while no window of the application is active, so
    // the focus checks below depend on this.
    f.window->activateWindow();
    // Checks where the focus is before pressing Space, so each call also proves that the previous
    // button handed the focus on to the right one.
    const auto press = [&f](Control c) {
        QWidget* button = f.window->widget(c);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
    };
    f.window->widget(Control::Start1)->setFocus();
    press(Control::Start1);
    // Set by hand because Pause is not where Start leaves the focus in this walk. From here on the
    // focus moves by itself: Pause to Resume, Resume to Stop, Stop to Save.
    f.window->widget(Control::Pause1)->setFocus();
    press(Control::Pause1);
    press(Control::Start1); // Resume
    press(Control::Stop1);
    QCOMPARE(QApplication::focusWidget(), f.window->widget(Control::Save1)); // never Clear
    f.window->widget(Control::Clear1)->setFocus();
    f.now += 1000; // a press of its own, not the end of a double-click on Stop
    press(Control::Clear1);
    QCOMPARE(QApplication::focusWidget(), f.window->widget(Control::Start1));
    QCOMPARE(f.text(Control::Reference1), QString());
    // Acme is in the list, so an empty text alone would not prove the reset: -1 means that no
    // entry is current either.
    QCOMPARE(f.window->control<QComboBox>(Control::Reference1)->currentIndex(), -1);
}

// Space pressed by habit after Start walks Start, Stop, Save: the timing becomes a job, never discarded.
void TestTiming::spaceThreeTimesSavesTheJob()
{
    Fixture f;
    f.window->activateWindow();
    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.window->widget(Control::Start1)->setFocus();
    // The key goes to whatever has the focus. Space at 4000 starts, at 8000 stops with 4000 ms
    // elapsed, and at 12,000 saves; the last 4000 fall after Stop and are not counted, so the job
    // holds 4000.
    for (int i = 0; i < 3; ++i) {
        f.now += 4000;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refs.name, duration FROM jobs JOIN refs ON refs.rowid = refid;")),
             QStringList{"Acme|4000"});
    QCOMPARE(f.timer1->state(), timing::TimerState::Idle);
    QCOMPARE(QApplication::focusWidget(), f.window->widget(Control::Start1));
}

// Another program holds timer.dat locked across a Stop and a Save: the look-up that cannot be made is a
// failure, not "no such reference", so no second Acme appears once the lock clears, and the Save fails
// whole (the timing kept) instead of leaving a reference or a job behind.
// Clear appears where Stop was: the second click of a double-click on Stop must not discard the timing.
void TestTiming::doubleClickOnStopKeepsTheTiming()
{
    Fixture f;
    f.typeReference(Control::Reference1, QStringLiteral("Acme Ltd"));
    f.click(Control::Start1);
    // 252,000 ms is 4 min 12 s, the 00:04:12 on the display and in the question.
    f.now += 252'000;
    // Through the window, as the desktop delivers it: the second press goes to whatever is under the pointer.
    auto* stop = f.window->control<QPushButton>(Control::Stop1);
    // Sent to the native window with the position mapped into its coordinates. Events sent
    // straight to the Stop button would reach Stop twice and never the Clear button that takes its
    // place.
    QTest::mouseDClick(f.window->windowHandle(), Qt::LeftButton, {}, stop->mapTo(f.window, stop->rect().center()));
    QCOMPARE(f.timer1->state(), timing::TimerState::Stopped);
    QVERIFY(shown(f, Control::Clear1));
    QCOMPARE(f.text(Control::Display1), QStringLiteral(" 00:04:12"));
    QCOMPARE(f.text(Control::Reference1), QStringLiteral("Acme Ltd"));
    // The second click must be swallowed altogether: not even the question may come up.
    QVERIFY(f.dialogs.shown.isEmpty());

    // A click of its own, later, is a Clear, which asks.
    f.now += QApplication::doubleClickInterval();
    f.click(Control::Clear1);
    QCOMPARE(f.dialogs.shown, QStringList{"question: Verdalo: Discard 00:04:12 on Acme Ltd without saving?"});
    // The fixture's dialogs answer yes unless a test sets answerYes to false, so this Clear goes
    // through.
    QCOMPARE(f.timer1->state(), timing::TimerState::Idle);
}

// Each row gives the timer, the reference text, the user's answer and the exact question. The rows
// cover both answers, and an empty reference, for which the "on ..." part is left out.
void TestTiming::clearAsksFirst_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::newRow("No keeps the timing") << 0 << "Acme Ltd" << false << "Discard 00:04:12 on Acme Ltd without saving?";
    QTest::newRow("Yes discards it") << 0 << "Acme Ltd" << true << "Discard 00:04:12 on Acme Ltd without saving?";
    QTest::newRow("without a reference") << 0 << "" << false << "Discard 00:04:12 without saving?";
    // The two leading spaces stay in the question, so after "on" there are three: one from the
    // sentence and two from the typed text.
    QTest::newRow("Timer 2, its reference as typed")
        << 1 << "  Bolt & Co" << true << "Discard 00:04:12 on   Bolt & Co without saving?";
}

void TestTiming::clearAsksFirst()
{
    QFETCH(int, index);
    QFETCH(QString, reference);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    const ui::TimerControls c = ui::timerControls(index);
    Fixture f;
    f.typeReference(c.reference, reference);
    f.typeInto(c.notes, QStringLiteral("call back"));
    f.click(c.start);
    f.now += 252'000;
    f.click(c.stop);
    // Lets a second pass after Stop; without it the click on Clear would count as the tail of a
    // double-click and ask nothing.
    f.now += 1000;
    f.dialogs.answerYes = yes;
    f.click(c.clear);
    QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("question: Verdalo: ") + question});
    // No is the preset answer in every row, whatever the user then picks.
    QCOMPARE(f.dialogs.defaults, QList<ui::DefaultAnswer>{ui::DefaultAnswer::No});
    const timing::TimerSlot& timer = f.program->timer(index);
    // Yes empties the timer and its fields, No leaves it stopped with display, reference and notes
    // as they were. Neither answer writes a job.
    QCOMPARE(timer.state(), yes ? timing::TimerState::Idle : timing::TimerState::Stopped);
    QCOMPARE(f.text(c.display), yes ? QStringLiteral(" 00:00:00") : QStringLiteral(" 00:04:12"));
    QCOMPARE(f.text(c.reference), yes ? QString() : reference);
    QCOMPARE(f.text(c.notes), yes ? QString() : QStringLiteral("call back"));
    QCOMPARE(shown(f, c.save), !yes);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
    if (!yes) {
        // Kept means kept: Save still records the whole timing.
        if (reference.isEmpty())
            f.typeReference(c.reference, QStringLiteral("Acme Ltd"));
        // Save needs a reference, which is why the row without one gets a name first. The 1000 ms
        // that passed before Clear are not in the 252000.
        f.click(c.save);
        QCOMPARE(f.home.rows(QStringLiteral("SELECT duration FROM jobs;")), QStringList{"252000"});
    }
}

void TestTiming::lockElsewhereFailsTheSaveOnce()
{
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"));
    // Limits how long the program's connection waits for a lock, so that Stop and Save give up
    // soon instead of holding up the test.
    f.db.setLockWaitMs(300);
    // Both flags are shared by two threads and so must be atomic: locked tells the test that the
    // lock is held, release tells the thread to let go.
    std::atomic<bool> locked = false;
    std::atomic<bool> release = false;
    // The lock is held through a second connection, opened and used in this thread alone, so it
    // stands in for another program.
    std::thread other([&] {
        store::Database elsewhere;
        if (!f.home.holdLock(elsewhere, TempDataHome::Lock::All))
            return;
        locked = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        (void)elsewhere.execute(QStringLiteral("COMMIT;"));
    });
    // Stop and Save must not run before the lock is in place, or they would simply succeed.
    QTRY_VERIFY(locked);

    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.click(Control::Start1);
    f.now += 5000;
    f.click(Control::Stop1);
    f.click(Control::Save1);
    // Stop and Save have both been clicked by now, yet there is a single message, and it comes
    // from Save.
    QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("error: Error saving the job!\nThe timing is kept; try Save "
                                                         "again.\nAnother program holds a lock on %1.")
                                              .arg(f.home.lockedPlace())});
    QCOMPARE(f.timer1->state(), timing::TimerState::Stopped);

    release = true;
    // The thread ends only after its COMMIT, so once join returns the lock is gone and the second
    // Save can go through.
    other.join();
    f.click(Control::Save1);
    // One Acme, and a job with refid 1, show that the retry used the row present from the start.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT name FROM refs;")), QStringList{"Acme"});
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, duration FROM jobs;")), QStringList{"1|5000"});
}

// Each row gives a script that breaks the store, one that mends it, and the cause expected at the
// end of the error message.
void TestTiming::failedInsertKeepsTheTiming_data()
{
    QTest::addColumn<QString>("breakSql");
    QTest::addColumn<QString>("mendSql");
    QTest::addColumn<QString>("cause");
    // The mending script has to rebuild jobs in the form the backend in use expects: the shared
    // one has an id column of its own and needs desc in quotes, because it is an SQL keyword.
    QTest::newRow("the job cannot be written")
        << "DROP TABLE jobs;"
        << (onSharedBackend() ? "CREATE TABLE jobs (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, refid "
                                "bigint, datetime text, duration bigint, checked integer, \"desc\" text);"
                              : "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc "
                                "VARCHAR(255));")
        << missingTableCause(QStringLiteral("jobs"));
    // Without a row id the job would belong to no reference and never be reported.
    QTest::newRow("the reference cannot be added")
        << refusingTriggerSql(QStringLiteral("refused"), QStringLiteral("BEFORE INSERT"), QStringLiteral("refs"),
                              QStringLiteral("refused"))
        << droppedTriggerSql(QStringLiteral("refused"), QStringLiteral("refs")) << "refused";
}

void TestTiming::failedInsertKeepsTheTiming()
{
    QFETCH(QString, breakSql);
    QFETCH(QString, mendSql);
    QFETCH(QString, cause);
    Fixture f;
    // Run after the fixture has opened the store, so the tables to break already exist.
    QVERIFY(f.db.executeScript(breakSql));
    f.click(Control::Start2);
    f.now += 7000;
    f.typeReference(Control::Reference2, QStringLiteral("Cobalt"));
    f.typeInto(Control::Notes2, QStringLiteral("keep me"));
    f.typeInto(Control::Rate2, QStringLiteral("90"));
    f.click(Control::Stop2);
    f.click(Control::Save2);
    // The same single message is expected in both rows, although in the second one Stop has
    // already tried and failed to add the reference.
    QCOMPARE(f.dialogs.shown,
             QStringList{"error: Error saving the job!\nThe timing is kept; try Save again.\n" + cause});
    QVERIFY(shown(f, Control::Save2) && shown(f, Control::Clear2));
    QCOMPARE(f.text(Control::Reference2), QStringLiteral("Cobalt"));
    QCOMPARE(f.text(Control::Notes2), QStringLiteral("keep me"));
    QCOMPARE(f.text(Control::Rate2), QStringLiteral("90"));
    QCOMPARE(f.text(Control::Display2), QStringLiteral(" 00:00:07"));

    // With the jobs table dropped the query can come back without a row, so a missing first value
    // is read as 0.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")).value(0, QStringLiteral("0")),
             QStringLiteral("0"));

    QVERIFY(f.db.executeScript(mendSql));
    f.click(Control::Save2);
    // Joining through refid proves that the job points at the Cobalt row, not merely that both
    // rows exist.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refs.name, duration, desc FROM jobs JOIN refs ON refs.rowid = refid;")),
             QStringList{"Cobalt|7000|keep me"});
    QCOMPARE(f.timer2->state(), timing::TimerState::Idle);
}

void TestTiming::listsInNameOrderEverywhere()
{
    // Inserted out of name order on purpose: Apple comes last and must be listed first.
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('banana', 5);"
                             "INSERT INTO refs VALUES ('cherry', NULL);"
                             "INSERT INTO refs VALUES ('Apple', 0);"));
    const QStringList order{"Apple", "banana", "cherry"};
    QCOMPARE(f.items(Control::Reference1), order);
    QCOMPARE(f.items(Control::Reference2), order);
    QCOMPARE(f.items(Control::ReportReference), order);
    // The last value follows the order of insertion, so Apple has 3. A NULL rate shows as empty,
    // whereas a rate of 0 shows as 0.
    QCOMPARE(f.dataRows(), (QStringList{"Apple|0|3", "banana|5|1", "cherry||2"}));
    QCOMPARE(f.text(Control::Reference1), QString());
    QCOMPARE(f.text(Control::ReportReference), QString());
    // Only name and rate are columns of the table; the third value in the rows above is not one.
    QCOMPARE(f.window->control<QTreeView>(Control::ReferenceTable)->model()->columnCount(), 2);
}

// The refs column lists the whole table expected after Stop, oldest row first, starting from Acme
// at 25. A positive rate overwrites that of an existing name; an empty field or 0 leaves it at 25.
void TestTiming::stopRegistersTheReference_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rateField");
    QTest::addColumn<QStringList>("refs");
    QTest::newRow("new name at 40") << "Bolt"
                                    << "40" << QStringList{"Acme|25", "Bolt|40"};
    QTest::newRow("existing at 40") << "Acme"
                                    << "40" << QStringList{"Acme|40"};
    QTest::newRow("existing, empty rate field") << "Acme"
                                                << "" << QStringList{"Acme|25"};
    QTest::newRow("existing, rate 0") << "Acme"
                                      << "0" << QStringList{"Acme|25"};
    // For a new name there is no earlier rate to keep, so here the 0 is stored.
    QTest::newRow("new name, rate 0") << "Bolt"
                                      << "0" << QStringList{"Acme|25", "Bolt|0"};
    QTest::newRow("O'Brien is cleaned") << "O'Brien"
                                        << "30" << QStringList{"Acme|25", "OBrien|30"};
    // Names are compared without trimming, so "Acme " gets a row of its own while a text of
    // nothing but spaces gets none.
    QTest::newRow("trailing space is another name") << "Acme "
                                                    << "30" << QStringList{"Acme|25", "Acme |30"};
    QTest::newRow("only spaces adds nothing") << "   "
                                              << "30" << QStringList{"Acme|25"};
    // 99,999,999,999 does not fit into a signed 32-bit integer and ends as its maximum,
    // 2,147,483,647, rather than wrapping round.
    QTest::newRow("beyond 32 bits is the largest rate") << "Huge"
                                                        << "99999999999" << QStringList{"Acme|25", "Huge|2147483647"};
}

void TestTiming::stopRegistersTheReference()
{
    QFETCH(QString, typed);
    QFETCH(QString, rateField);
    QFETCH(QStringList, refs);
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    f.click(Control::Start1);
    f.typeReference(Control::Reference1, typed);
    // Typed after the reference, because a text that matches a stored name can bring that name's
    // rate into the field and replace this one.
    f.typeInto(Control::Rate1, rateField);
    f.click(Control::Stop1);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT name, rate FROM refs ORDER BY rowid;")), refs);
    // Stop writes the cleaned name back into the field: apostrophes go, while spaces stay, even a
    // trailing one.
    QCOMPARE(f.text(Control::Reference1), QString(typed).remove(u'\''));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestTiming::otherTimersTextSurvivesARefill()
{
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    f.typeReference(Control::Reference2, QStringLiteral("half typed"));
    // Picks Acme on the report page. Adding Zulu refills all the lists: the texts in both timers
    // must survive that, while the report choice is expected to be empty afterwards.
    f.window->control<QComboBox>(Control::ReportReference)->setCurrentIndex(0);
    f.click(Control::Start1);
    f.typeReference(Control::Reference1, QStringLiteral("Zulu"));
    f.click(Control::Stop1);
    QCOMPARE(f.items(Control::Reference1), (QStringList{"Acme", "Zulu"}));
    QCOMPARE(f.text(Control::Reference1), QStringLiteral("Zulu"));
    QCOMPARE(f.text(Control::Reference2), QStringLiteral("half typed"));
    QCOMPARE(f.text(Control::ReportReference), QString());
}

void TestTiming::rateFollowsTheChosenReference()
{
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"
                             "INSERT INTO refs VALUES ('Free', 0);"));
    f.typeReference(Control::Reference1, QStringLiteral("Acm"));
    QCOMPARE(f.text(Control::Reference1), QStringLiteral("Acm")); // no name is completed behind the user's back
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("60"));
    // One more letter makes the text equal to a stored name, and only then does the rate change
    // from the default 60 to 25.
    QTest::keyClicks(f.window->control<QComboBox>(Control::Reference1)->lineEdit(), QStringLiteral("e"));
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("25"));
    QCOMPARE(f.timer1->rateText(), QStringLiteral("25"));

    // Choosing from the list counts as a change too; a stored rate of 0 shows the default rate.
    auto* list = f.window->control<QComboBox>(Control::Reference1);
    // The signal is emitted by hand since QComboBox sends textActivated for a user's choice only,
    // not for setCurrentIndex(). Free is entry 1, after Acme.
    Q_EMIT list->textActivated(QStringLiteral("Free"));
    list->setCurrentIndex(1);
    Q_EMIT list->textActivated(list->currentText());
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("60"));
}

void TestTiming::timer2DropsApostrophesAtOnce()
{
    Fixture f;
    f.typeReference(Control::Reference2, QStringLiteral("O'Bri"));
    QCOMPARE(f.text(Control::Reference2), QStringLiteral("OBri"));
    // Continues typing after the apostrophe was removed: the result is OBrien only if the cursor
    // is still at the end of the text.
    QTest::keyClicks(f.window->control<QComboBox>(Control::Reference2)->lineEdit(), QStringLiteral("en"));
    QCOMPARE(f.text(Control::Reference2), QStringLiteral("OBrien"));
    f.typeReference(Control::Reference1, QStringLiteral("O'Bri"));
    QCOMPARE(f.text(Control::Reference1), QStringLiteral("O'Bri")); // Timer 1 cleans only at Stop and Save
}

void TestTiming::hourlyRateUpdatesIdleTimersOnly()
{
    Fixture f;
    f.typeReference(Control::Reference2, QStringLiteral("Acme"));
    f.typeInto(Control::HourlyRate, QStringLiteral("55"));
    QCOMPARE(f.settings.defaultRate, 55);
    // Timer 1 is idle with no reference, so it takes the new default at once.
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("55"));
    QCOMPARE(f.text(Control::Rate2), QStringLiteral("60")); // has a reference text

    f.click(Control::Start1);
    f.typeInto(Control::HourlyRate, QStringLiteral("70"));
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("55")); // running

    // Entering and leaving the field counts as an edit even without typing.
    f.click(Control::Stop1);
    f.now += 1000; // a click of its own, not the end of a double-click on Stop
    f.click(Control::Clear1);
    // The 70 was held back while the timer ran; Clear makes it idle again and it picks up the
    // current default.
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("70"));
    // Puts a value that differs from the default into the field, or the check below would pass
    // without anything having happened.
    f.window->control<QLineEdit>(Control::Rate1)->setText(QStringLiteral("1"));
    f.window->widget(Control::HourlyRate)->setFocus();
    f.window->widget(Control::Notes1)->setFocus();
    QCOMPARE(f.text(Control::Rate1), QStringLiteral("70"));
}

// "85.50" typed into a rate field is 85 an hour, never 8550: the timer's and the Setup page's alike.
void TestTiming::ratesAreWholeAmounts()
{
    Fixture f;
    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.typeInto(Control::Rate1, QStringLiteral("85.50"));
    QCOMPARE(f.timer1->rateText(), QStringLiteral("85"));
    f.click(Control::Start1);
    f.click(Control::Stop1);
    // Stop alone stores the rate with the new name; no time has passed and nothing is saved.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT name, rate FROM refs;")), QStringList{"Acme|85"});

    // A comma ends the whole amount just as a point does, so 70,25 becomes 70 and not 7025.
    f.typeInto(Control::HourlyRate, QStringLiteral("70,25"));
    QCOMPARE(f.text(Control::HourlyRate), QStringLiteral("70"));
    QCOMPARE(f.settings.defaultRate, 70);
}

void TestTiming::timer1StopTraces()
{
    Fixture f;
    // Created after the fixture, so lines traced while the window was being built are not in the
    // capture.
    TraceCapture traces;
    f.click(Control::Start1);
    f.now += 61'000;
    f.click(Control::Stop1);
    f.click(Control::Start2);
    f.click(Control::Stop2);
    traces.stop();
    // The 61,000 ms that ran are traced first, then the 900,000 ms they are counted as, which is
    // 15 minutes; at the default 60 an hour that makes $15. Timer 2 was started and stopped as
    // well but adds no line.
    QCOMPARE(traces.lines, (QStringList{"You pressed Start1", "61000", "900000", " 00:15:00", "$15"}));
}

// Supplies main() with the application object that widgets need. The .moc include below belongs
// with it, because a Q_OBJECT class defined in a .cpp file has its generated code compiled in
// there.
QTEST_MAIN(TestTiming)
#include "tst_timing.moc"
