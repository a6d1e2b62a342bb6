/*
 * Drives the two timers through ui::TimerCommands and compares each result with what the window's
 * buttons give: state, field texts, trace lines, job rows and the kept state on disk. Most tests
 * build a Fixture, which holds the program, its window, its database and a clock that a test moves
 * by adding milliseconds to f.now, so expected readings are exact. Commands count the timers from
 * 1, while the control tables and the program's own timers count from 0. Where a save, start or
 * switch may fail, ui::runCollecting runs it, so a message meant for a dialog ends up in the
 * outcome. Refusals are checked twice over: for their words, and for leaving the timers, fields
 * and jobs as promised.
 */
#include "store/trace.h"
#include "timing/keptstate.h"
#include "tracecapture.h"
#include "ui/timer/timercommands.h"
#include "ui/timer/timeroperations.h"
#include "windowfixture.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using timing::TimerState;
using ui::CommandOutcome;

namespace {
// Brings the timer into a state the way a user would, with its buttons.
void bringTo(Fixture& f, int timer, TimerState state)
{
    // The table counts from 0, so timer 1 has index 0.
    const ui::TimerControls& c = ui::timerControls(timer - 1);
    // An idle timer needs no click, and the clock stays put too, so its reading is 0.
    if (state == TimerState::Idle)
        return;
    f.click(c.start);
    // The timing reaches 3000 ms before any pause or stop. The 3000 in the expected jobs and
    // readings of the switch test comes from here.
    f.now += 3000;
    // Both states are reached straight from running. Stopped cannot go by way of Paused, because a
    // paused timer refuses to stop.
    if (state == TimerState::Paused)
        f.click(c.pause);
    if (state == TimerState::Stopped)
        f.click(c.stop);
}

// One unbroken line of length characters: no space, no line break, as a paste of a long file can be.
QString unbrokenLine(qsizetype length, char16_t letter = u'x')
{
    return QString(length, QChar(letter));
}

// 1 << 20 is 1,048,576, the count the refusal messages quote with commas.
constexpr qsizetype megabyte = 1 << 20;

// Turns the command word of a data row into a call. A word that is none of the four tested falls
// through to save, so a new command needs its own branch here.
CommandOutcome run(ui::TimerCommands& commands, const QString& command, int timer)
{
    if (command == QLatin1String("start"))
        return commands.start(timer, QString());
    if (command == QLatin1String("pause"))
        return commands.pause(timer);
    if (command == QLatin1String("stop"))
        return commands.stop(timer);
    // 5,400,000 ms is 90 minutes, a duration that setElapsed accepts, so a refusal must come from
    // the state or the timer number and not from the value.
    if (command == QLatin1String("set"))
        return commands.setElapsed(timer, 5'400'000);
    return commands.save(timer, QString());
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending then runs once for each row.
class TestTimerCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startTypesTheReferenceAndPressesStart_data();
    void startTypesTheReferenceAndPressesStart();
    void commandsRunTheButtonsOperations();
    void commandsTheStateOffersNoButtonForAreRefused_data();
    void commandsTheStateOffersNoButtonForAreRefused();
    void aFailedSaveAnswersWithTheWindowsMessage_data();
    void aFailedSaveAnswersWithTheWindowsMessage();
    void textsTooLongAreRefusedBeforeTheWindowHoldsThem_data();
    void textsTooLongAreRefusedBeforeTheWindowHoldsThem();
    void aSaveOfTextsTooLongSaysWhy_data();
    void aSaveOfTextsTooLongSaysWhy();
    void switchSavesTheTimingAndStartsAgain_data();
    void switchSavesTheTimingAndStartsAgain();
    void switchTracesWhatStopAndSaveTraceThenItsOwnLine();
    void nothingRunsWhileTheWindowWaitsForAnAnswer();
    void collectingAnswersQuestionsWithTheirDefault();
    void everyChangeOfStateIsSignalled();
    void setElapsedSetsTheReading_data();
    void setElapsedSetsTheReading();
};

void TestTimerCommands::startTypesTheReferenceAndPressesStart_data()
{
    // QFETCH finds a column by its name and expects exactly the type given here, so a column and
    // its fetch must change together. Plain string literals streamed into a row are stored as
    // QString.
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("shownReference");
    QTest::addColumn<QString>("rate");
    // The 25 is the rate the test inserts for Acme. The other names are not in the table and get
    // 60.
    QTest::newRow("Timer 1, a known reference: its rate") << 1 << "Acme"
                                                          << "Acme"
                                                          << "25";
    QTest::newRow("Timer 1, a new reference: the default rate") << 1 << "Bolt"
                                                                << "Bolt"
                                                                << "60";
    QTest::newRow("Timer 2 drops apostrophes as typed") << 2 << "O'Neil"
                                                        << "ONeil"
                                                        << "60";
    // Starting without a reference is allowed; the lack of one is refused at save or switch.
    QTest::newRow("no reference: the field stays empty") << 2 << ""
                                                         << ""
                                                         << "60";
}

void TestTimerCommands::startTypesTheReferenceAndPressesStart()
{
    QFETCH(int, timer);
    QFETCH(QString, reference);
    QFETCH(QString, shownReference);
    QFETCH(QString, rate);
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    // A second TimerCommands over the program's own operations. It works on the same timers as the
    // window, which is why the fields and buttons can be checked after a call.
    ui::TimerCommands commands(f.program->operations());
    const ui::TimerControls& c = ui::timerControls(timer - 1);

    const CommandOutcome outcome = commands.start(timer, reference);
    // QVERIFY2 prints the refusal's words if the start fails, which a bare check of ok would hide.
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.program->timer(timer - 1).state(), TimerState::Running);
    QCOMPARE(f.text(c.reference), shownReference);
    QCOMPARE(f.text(c.rate), rate);
    // isHidden asks about the button's own flag and not about its parents, so the check does not
    // depend on the window being on screen.
    QVERIFY(!f.window->widget(c.stop)->isHidden());
    f.now += 65'000;
    // The status is worked out when asked for: the clock has moved 65,000 ms since the start, and
    // the reading must be just that.
    const ui::TimerStatus status = commands.status(timer);
    QCOMPARE(status.timer, timer);
    QCOMPARE(status.state, TimerState::Running);
    QCOMPARE(status.reference, shownReference);
    QCOMPARE(status.elapsedMs, qint64(65'000));
    QVERIFY(f.dialogs.shown.isEmpty());
}

// The whole timing from outside gives the same trace lines, reference and job as the buttons give.
void TestTimerCommands::commandsRunTheButtonsOperations()
{
    // The button run has a block of its own, so its fixture and trace capture are destroyed before
    // the second run opens. Only its lines survive, in this list.
    QStringList buttonTraces;
    {
        Fixture f;
        TraceCapture traces;
        f.typeReference(Control::Reference1, QStringLiteral("Acme"));
        f.click(Control::Start1);
        f.now += 20'000;
        f.click(Control::Pause1);
        f.now += 500'000;
        f.click(Control::Start1);
        f.now += 41'000;
        f.click(Control::Stop1);
        buttonTraces = traces.lines;
    }
    // Two empty captures would also compare equal. This proves that the capture works, and with
    // the comparison below it means a command traces the same button line as a click.
    QVERIFY(buttonTraces.contains(QStringLiteral("You pressed Start1")));

    Fixture f;
    ui::TimerCommands& commands = f.program->commands(); // as the program wires them
    TraceCapture traces;
    QVERIFY(commands.start(1, QStringLiteral("Acme")).ok);
    f.now += 20'000;
    QVERIFY(commands.pause(1).ok);
    QCOMPARE(timing::stateName(commands.status(1).state), QStringLiteral("paused"));
    f.now += 500'000; // a pause does not count
    // On a paused timer start resumes. The empty reference does not wipe the first one: the job
    // saved below still belongs to Acme.
    QVERIFY(commands.start(1, QString()).ok);
    f.now += 41'000;
    QVERIFY(commands.stop(1).ok);
    // Ends the capture before the comparison. The status call above fell within it, so equal lists
    // also show that asking for a status leaves no trace line.
    traces.stop();
    QCOMPARE(traces.lines, buttonTraces);
    // Acme was new to this database, so it was added at the default rate of 60, and the resume
    // added no second row.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT name, rate FROM refs;")), QStringList{"Acme|60"});
    // 20,000 ms before the pause and 41,000 ms after it make 61,000; the 500,000 in between are
    // left out.
    QCOMPARE(commands.status(1).elapsedMs, qint64(61'000));

    f.typeInto(Control::Notes1, QStringLiteral("typed in the window"));
    QVERIFY(commands.save(1, QString()).ok); // no notes given: the field's are kept
    // A save that succeeds empties the timer: idle, no reference, a reading of 0.
    QCOMPARE(f.timer1->state(), TimerState::Idle);
    QCOMPARE(commands.status(1).reference, QString());
    QCOMPARE(commands.status(1).elapsedMs, qint64(0));

    QVERIFY(commands.start(2, QStringLiteral("Acme")).ok);
    f.now += 7000;
    QVERIFY(commands.stop(2).ok);
    QVERIFY(commands.save(2, QStringLiteral("from a script")).ok);
    // Sorting by rowid gives the order of insertion. Both jobs carry refid 1, since the two timers
    // share the one Acme row, and notes passed to save are stored in place of the field's.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, duration, desc FROM jobs ORDER BY rowid;")),
             (QStringList{"1|61000|typed in the window", "1|7000|from a script"}));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestTimerCommands::commandsTheStateOffersNoButtonForAreRefused_data()
{
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("message");
    QTest::newRow("start, running") << TimerState::Running << "start" << 1 << "Timer 1 is already running.";
    QTest::newRow("start, stopped") << TimerState::Stopped << "start" << 2
                                    << "Timer 2 holds a stopped timing: save it or clear it first.";
    QTest::newRow("pause, idle") << TimerState::Idle << "pause" << 1 << "Timer 1 is not running.";
    QTest::newRow("pause, paused") << TimerState::Paused << "pause" << 1 << "Timer 1 is already paused.";
    QTest::newRow("pause, stopped") << TimerState::Stopped << "pause" << 2 << "Timer 2 is not running.";
    QTest::newRow("stop, idle") << TimerState::Idle << "stop" << 2 << "Timer 2 is not running.";
    QTest::newRow("stop, paused") << TimerState::Paused << "stop" << 1
                                  << "Timer 1 is paused: resume it before you stop it.";
    QTest::newRow("stop, stopped") << TimerState::Stopped << "stop" << 1 << "Timer 1 is already stopped.";
    QTest::newRow("save, idle") << TimerState::Idle << "save" << 1 << "Timer 1 has no timing to save.";
    QTest::newRow("save, running") << TimerState::Running << "save" << 2
                                   << "Timer 2 is running: stop it before you save.";
    QTest::newRow("save, paused") << TimerState::Paused << "save" << 1
                                  << "Timer 1 is paused: resume and stop it before you save.";
    // 0 and 3 are the numbers just outside the valid pair. The number is refused before any state
    // is looked at, so the message names no state.
    QTest::newRow("timer 0") << TimerState::Idle << "start" << 0 << "There is no timer 0; the timers are 1 and 2.";
    QTest::newRow("timer 3") << TimerState::Idle << "save" << 3 << "There is no timer 3; the timers are 1 and 2.";
    QTest::newRow("set, idle") << TimerState::Idle << "set" << 2 << "Timer 2 has no timing to set: start it first.";
    // Timer 1 is the one set running here, to show that a command for a timer that does not exist
    // leaves a live timing alone.
    QTest::newRow("set, timer 3") << TimerState::Running << "set" << 3
                                  << "There is no timer 3; the timers are 1 and 2.";
}

void TestTimerCommands::commandsTheStateOffersNoButtonForAreRefused()
{
    QFETCH(TimerState, state);
    QFETCH(QString, command);
    QFETCH(int, timer);
    QFETCH(QString, message);
    Fixture f;
    ui::TimerCommands commands(f.program->operations());
    // A number that is no timer has no controls to click, so timer 1 stands in for it: 0 and 3
    // both give 1, while 2 stays 2.
    const int shownTimer = ui::TimerCommands::isTimer(timer) ? timer : 1;
    bringTo(f, shownTimer, state);
    const ui::TimerStatus before = commands.status(shownTimer);
    // Created after bringTo, so the changes made by its clicks are not counted and a refused
    // command must leave the count at 0.
    QSignalSpy changes(&commands, &ui::TimerCommands::stateChanged);

    const CommandOutcome outcome = run(commands, command, timer);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, message);
    QCOMPARE(commands.status(shownTimer).state, before.state);
    // The clock does not move between the two readings, so they must be equal even for a running
    // timer.
    QCOMPARE(commands.status(shownTimer).elapsedMs, before.elapsedMs);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
}

void TestTimerCommands::aFailedSaveAnswersWithTheWindowsMessage_data()
{
    QTest::addColumn<int>("timer");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("jobsTableGone");
    QTest::addColumn<QString>("message");
    // A reference of blanks counts as none. The start still takes it, and the save is what
    // refuses.
    QTest::newRow("no reference") << 1 << "  "
                                  << "notes" << false << "To Save you MUST have a reference!";
    // The expected text has three parts: what failed, that the timing is kept, and the database's
    // cause, which the helper words for the dropped table.
    QTest::newRow("job not written") << 2 << "Acme" << QString() << true
                                     << "Error saving the job!\nThe timing is kept; try Save again.\n" +
                                            missingTableCause(QStringLiteral("jobs"));
}

// The window's own refusal or failure comes back as the answer, no box opens for it, and the timing is kept.
void TestTimerCommands::aFailedSaveAnswersWithTheWindowsMessage()
{
    QFETCH(int, timer);
    QFETCH(QString, reference);
    QFETCH(QString, notes);
    QFETCH(bool, jobsTableGone);
    QFETCH(QString, message);
    Fixture f;
    ui::TimerCommands commands(f.program->operations());
    QVERIFY(commands.start(timer, reference).ok);
    f.now += 5000;
    QVERIFY(commands.stop(timer).ok);
    // The table is dropped after the stop, so the timing is complete and writing the job is the
    // step that fails.
    if (jobsTableGone)
        QVERIFY(f.db.execute(QStringLiteral("DROP TABLE jobs;")));
    // While the lambda runs, messages go to f.collecting, and runCollecting hands them back in the
    // outcome. Without it the error would land in f.dialogs, as the click at the end of this test
    // shows.
    const CommandOutcome outcome = ui::runCollecting(f.collecting, [&] { return commands.save(timer, notes); });
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, message);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(commands.status(timer).state, TimerState::Stopped);
    QCOMPARE(commands.status(timer).elapsedMs, qint64(5000));
    // With the table dropped there is nothing to count, and the query itself would fail.
    if (!jobsTableGone)
        QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});

    // Outside a call the same refusal is a box again.
    f.click(ui::timerControls(timer - 1).save);
    // FakeDialogs records an error box as its text after "error: ". The list was empty before the
    // click, so one entry means one box.
    QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("error: ") + message});
}

// A field takes minutes to lay out one unbroken line of a megabyte, so a text longer than a timer keeps is
// refused before the timer, and so its field, ever holds it; the timing and the fields stay as they were.
// At their longest they are taken.
void TestTimerCommands::textsTooLongAreRefusedBeforeTheWindowHoldsThem_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: taken
    QTest::newRow("save, notes of one unbroken 1 MB line")
        << "save" << unbrokenLine(megabyte)
        << "These notes are too long to save (1,048,576 characters; at most 65,536).\nThe timing is kept.";
    // The limits are tested on both sides: 65,536 + 1 = 65,537 characters are refused here, and
    // the row at exactly 65,536 is taken.
    QTest::newRow("save, notes one character too long")
        << "save" << unbrokenLine(timing::longestNotes + 1)
        << "These notes are too long to save (65,537 characters; at most 65,536).\nThe timing is kept.";
    QTest::newRow("save, notes at their longest") << "save" << unbrokenLine(timing::longestNotes) << QString();
    // Unlike the messages for notes, this one says nothing of a kept timing, because at start
    // there is none yet.
    QTest::newRow("start, a reference of one unbroken 1 MB line")
        << "start" << unbrokenLine(megabyte, u'r')
        << "This reference is too long (1,048,576 characters; at most 32,767).";
    QTest::newRow("start, a reference one character too long")
        << "start" << unbrokenLine(timing::longestReference + 1, u'r')
        << "This reference is too long (32,768 characters; at most 32,767).";
    QTest::newRow("start, a reference at its longest")
        << "start" << unbrokenLine(timing::longestReference, u'r') << QString();
}

void TestTimerCommands::textsTooLongAreRefusedBeforeTheWindowHoldsThem()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    ui::TimerCommands& commands = f.program->commands();
    // A save needs a stopped timing. The notes typed here give a refused save something it must
    // leave untouched; a start needs no preparation, as the timer is idle.
    if (command == QLatin1String("save")) {
        QVERIFY(commands.start(1, QStringLiteral("Acme")).ok);
        f.now += 5000;
        QVERIFY(commands.stop(1).ok);
        f.typeInto(Control::Notes1, QStringLiteral("typed"));
    }
    const CommandOutcome outcome = ui::runCollecting(f.collecting, [&] {
        return command == QLatin1String("save") ? commands.save(1, text) : commands.start(1, text);
    });
    QVERIFY(f.dialogs.shown.isEmpty());
    if (message.isEmpty()) {
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        if (command == QLatin1String("save")) {
            // Asking the database for the length keeps a mismatch readable: it prints a number
            // instead of 65,536 letters.
            QCOMPARE(f.home.rows(QStringLiteral("SELECT length(desc) FROM jobs;")),
                     QStringList{QString::number(timing::longestNotes)});
        } else {
            QCOMPARE(f.timer1->state(), TimerState::Running);
            // The size is read from the field, so a field that cut the text short would be caught
            // here, even if the timer held it whole.
            QCOMPARE(f.text(Control::Reference1).size(), timing::longestReference);
            // QVERIFY instead of QCOMPARE keeps the 32,767 letters out of a failure report.
            QVERIFY(f.timer1->reference() == text);
        }
        return;
    }
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, message);
    if (command == QLatin1String("save")) {
        QCOMPARE(f.timer1->state(), TimerState::Stopped);
        QCOMPARE(f.timer1->stoppedElapsed(), qint64(5000));
        // The timer and its field are checked apart, because the refused text could have reached
        // one without the other.
        QCOMPARE(f.timer1->notes(), QStringLiteral("typed"));
        QCOMPARE(f.text(Control::Notes1), QStringLiteral("typed"));
        QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
    } else {
        QCOMPARE(f.timer1->state(), TimerState::Idle);
        QCOMPARE(f.timer1->reference(), QString());
        QCOMPARE(f.text(Control::Reference1), QString());
    }
}

// The timer's own refusal of texts it cannot keep, as the window shows it at Save; the timing is kept. The
// timers here are bound to no page: no field could hold such a reference.
void TestTimerCommands::aSaveOfTextsTooLongSaysWhy_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("message");
    QTest::newRow("notes") << "Acme" << unbrokenLine(megabyte)
                           << "error: These notes are too long to save (1,048,576 characters; at most 65,536).\n"
                              "The timing is kept.";
    QTest::newRow("reference") << unbrokenLine(timing::longestReference + 1, u'r') << "notes"
                               << "error: This reference is too long to save (32,768 characters; at most 32,767).\n"
                                  "The timing is kept.";
}

void TestTimerCommands::aSaveOfTextsTooLongSaysWhy()
{
    QFETCH(QString, reference);
    QFETCH(QString, notes);
    QFETCH(QString, message);
    Fixture f;
    // The two timers read this variable through their lambdas, so it is declared before them and
    // outlives them.
    qint64 now = 0;
    timing::TimerSlot timer1(0, [&now] { return now; });
    timing::TimerSlot timer2(1, [&now] { return now; });
    FakeDialogs dialogs;
    // Built by hand with its own timers and dialogs; the fixture lends just the settings and the
    // database. Being declared last, it is destroyed before the objects handed to it.
    ui::TimerOperations operations(timer1, timer2, f.settings, dialogs);
    operations.setDatabase(f.db);
    // The timer itself accepts the long reference, and starting and stopping must work with it.
    // The refusal comes at save.
    timer2.setReference(reference);
    // TimerOperations counts from 0, unlike TimerCommands, so 1 means timer2 here and in the calls
    // below.
    QVERIFY(operations.startOrResume(1).done());
    now += 5000;
    QVERIFY(operations.stop(1).done());
    timer2.setNotes(notes);
    QCOMPARE(operations.save(1).done(), false);
    QCOMPARE(dialogs.shown, QStringList{message});
    QCOMPARE(timer2.state(), TimerState::Stopped);
    QCOMPARE(timer2.stoppedElapsed(), qint64(5000));
}

void TestTimerCommands::switchSavesTheTimingAndStartsAgain_data()
{
    QTest::addColumn<int>("timer");
    QTest::addColumn<TimerState>("from");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("switchTo");
    QTest::addColumn<bool>("jobsTableGone");
    QTest::addColumn<QString>("message"); // empty: switched
    QTest::addColumn<TimerState>("after");
    QTest::addColumn<QString>("shownReference");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("jobs");
    // The values must be streamed in the order of the columns above. Rows that expect no saved job
    // leave out the last argument and get an empty list.
    const auto row = [](const char* name, int timer, TimerState from, const char* reference, const char* switchTo,
                        bool jobsTableGone, const char* message, TimerState after, const char* shownReference,
                        const char* rate, const char* notes, QStringList jobs = {}) {
        QTest::newRow(name) << timer << from << QString::fromUtf8(reference) << QString::fromUtf8(switchTo)
                            << jobsTableGone << QString::fromUtf8(message) << after << QString::fromUtf8(shownReference)
                            << QString::fromUtf8(rate) << QString::fromUtf8(notes) << jobs;
    };
    using S = TimerState;
    // A job reads name|rate|duration|notes. The old timing is saved under Acme at 25 with the 3000
    // ms from bringTo, and the timer then runs under Other at 40.
    row("running: saved, started on a known reference at its rate", 1, S::Running, "Acme", "Other", false, "",
        S::Running, "Other", "40", "", {"Acme|25|3000|switched away"});
    // Neither name is in the table, so both get the rate 60: Bolt when its job is saved, Newco
    // when the timer starts again.
    row("paused: the paused time saved under a new reference, Timer 2 drops apostrophes", 2, S::Paused, "Bolt",
        "New'co", false, "", S::Running, "Newco", "60", "", {"Bolt|60|3000|switched away"});
    // Typing a known reference fills in its rate without a start, hence 25 beside an idle timer.
    row("idle: refused", 1, S::Idle, "Acme", "Other", false, "Timer 1 is not running.", S::Idle, "Acme", "25", "");
    row("stopped: refused", 2, S::Stopped, "Acme", "Other", false,
        "Timer 2 holds a stopped timing: save it or clear it first.", S::Stopped, "Acme", "25", "");
    row("a blank reference: nothing changes", 1, S::Running, "Acme", "  ", false,
        "To switch you must name the reference to switch to.", S::Running, "Acme", "25", "");
    // The lack of a reference is noticed before the timing is stopped, so the timer is still
    // running and the notes field still empty.
    row("a timing without a reference: nothing changes", 1, S::Running, "", "Other", false,
        "To Save you MUST have a reference!", S::Running, "", "60", "");
    // This failure comes later than the refusals above: the paused timing has already been stopped
    // and given its notes, so the timer ends as Stopped with the notes in its field, ready for
    // another save.
    row("the job not written: nothing switched, the timing kept", 2, S::Paused, "Acme", "Other", true,
        qPrintable("Error saving the job!\nThe timing is kept; try Save again.\n" +
                   missingTableCause(QStringLiteral("jobs"))),
        S::Stopped, "Acme", "25", "switched away");
}

// Switch over D-Bus or the command line: the job in timer.dat, the timer on again under its new reference,
// and timers.state keeping it so; or refused with the window's words, keeping the timing as Save keeps it.
void TestTimerCommands::switchSavesTheTimingAndStartsAgain()
{
    QFETCH(int, timer);
    QFETCH(TimerState, from);
    QFETCH(QString, reference);
    QFETCH(QString, switchTo);
    QFETCH(bool, jobsTableGone);
    QFETCH(QString, message);
    QFETCH(TimerState, after);
    QFETCH(QString, shownReference);
    QFETCH(QString, rate);
    QFETCH(QString, notes);
    QFETCH(QStringList, jobs);
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25); INSERT INTO refs VALUES ('Other', 40);"));
    ui::TimerCommands& commands = f.program->commands();
    // This timer's index is timer - 1. The other timer's, used further down for its reference
    // list, is 2 - timer: timer 1 gives 1 and timer 2 gives 0.
    const ui::TimerControls& c = ui::timerControls(timer - 1);
    if (!reference.isEmpty())
        f.typeReference(c.reference, reference);
    bringTo(f, timer, from);
    if (from == TimerState::Paused)
        f.now += 600'000; // the time since the pause is not the timing's
    if (jobsTableGone)
        QVERIFY(f.db.execute(QStringLiteral("DROP TABLE jobs;")));

    const CommandOutcome outcome = ui::runCollecting(
        f.collecting, [&] { return commands.switchTo(timer, switchTo, QStringLiteral("switched away")); });
    // Compared before ok, so that an unexpected refusal shows its words in the report.
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.ok, message.isEmpty());
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(commands.status(timer).state, after);
    const bool switched = outcome.ok;
    // After a switch the new timing has just begun and reads 0, as an idle timer does. In the
    // other rows the 3000 ms are kept, and the 600,000 added after a pause do not show.
    QCOMPARE(commands.status(timer).elapsedMs, qint64(switched || from == TimerState::Idle ? 0 : 3000));
    QCOMPARE(f.text(c.reference), shownReference);
    QCOMPARE(f.text(c.rate), rate);
    QCOMPARE(f.text(c.notes), notes);
    if (!jobsTableGone)
        QCOMPARE(f.home.rows(QStringLiteral("SELECT refs.name, refs.rate, jobs.duration, jobs.desc FROM jobs JOIN refs "
                                            "ON refs.rowid = jobs.refid;")),
                 jobs);
    // A reference the Switch added is in every list, the other timer's too.
    if (switched)
        QVERIFY(f.items(ui::timerControls(2 - timer).reference).contains(jobs.first().section(u'|', 0, 0)));
    // Reads the state back from the file, so what was written to disk is compared and not what the
    // program holds in memory. The result is empty if the text cannot be parsed, hence the check
    // before it is used.
    const std::optional<timing::KeptTimers> kept = timing::parseKeptTimers(f.home.readFile(timing::keptStateName));
    // In the idle row no timing ever began, so nothing is asked of the file.
    if (from != TimerState::Idle) {
        QVERIFY(kept);
        const timing::KeptTimer& keptTimer = kept->at(std::size_t(timer - 1));
        QCOMPARE(keptTimer.readings.state, after);
        QCOMPARE(keptTimer.reference, shownReference);
        QCOMPARE(keptTimer.rate, rate);
    }
    // Moving the clock shows that the timer really runs again and that nothing of the saved 3000
    // ms carries over: 5000 ms later it reads 5000.
    if (switched) {
        f.now += 5000;
        QCOMPARE(commands.status(timer).elapsedMs, qint64(5000));
    }
}

// One step of its own, after exactly what Stop and Save write when they are pressed.
void TestTimerCommands::switchTracesWhatStopAndSaveTraceThenItsOwnLine()
{
    // Acme is known, so neither path refills the lists in between.
    const QString acme = QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);");
    // Brings both runs to the same point, running at 61,234 ms with notes typed, so that any
    // difference afterwards comes from the switch itself.
    const auto timeAcme = [](Fixture& f) {
        f.typeReference(Control::Reference1, QStringLiteral("Acme"));
        f.typeInto(Control::Notes1, QStringLiteral("first part"));
        f.click(Control::Start1);
        f.now += 61'234;
    };
    QStringList pressed;
    QStringList pressedJobs;
    {
        Fixture f(acme);
        timeAcme(f);
        // The capture opens after the start, so it holds the lines of Stop and Save alone. The
        // second run opens its capture at the same point.
        TraceCapture traces;
        f.click(Control::Stop1);
        f.click(Control::Save1);
        pressed = traces.lines;
        pressedJobs = f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs;"));
    }
    // Makes sure the capture holds the measured duration, so the comparison below cannot pass on
    // empty lists.
    QVERIFY(pressed.contains(QStringLiteral("61234")));
    Fixture f(acme);
    timeAcme(f);
    TraceCapture traces;
    // Empty notes leave those in the field, so the job gets "first part", just as it does when
    // Save is pressed.
    QVERIFY(f.program->commands().switchTo(1, QStringLiteral("Bolt"), QString()).ok);
    traces.stop();
    QCOMPARE(traces.lines, pressed + QStringList{"Switched Timer 1 to Bolt"});
    // The datetime column can be compared as well, because the clock makes the same moves in both
    // runs.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs;")), pressedJobs);
    QCOMPARE(f.timer1->state(), TimerState::Running);
}

// A question or file dialog is open in the window: its answer must find the timers as they were.
void TestTimerCommands::nothingRunsWhileTheWindowWaitsForAnAnswer()
{
    Fixture f;
    ui::TimerCommands commands(f.program->operations());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Verdalo"), QStringLiteral("Delete?"),
                    QMessageBox::Yes | QMessageBox::No, f.window);
    // A box opened with show() is not modal by itself. It must be made so for activeModalWidget to
    // report it, and show() returns at once where exec() would block the test.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    // Runs the event loop until the box is the active modal widget; a command sent earlier might
    // not find it.
    QTRY_VERIFY(QApplication::activeModalWidget() == &box);
    const CommandOutcome outcome = commands.start(1, QStringLiteral("Acme"));
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, QStringLiteral("Verdalo is waiting for an answer in its window; answer it first."));
    QCOMPARE(f.timer1->state(), TimerState::Idle);
    QCOMPARE(f.text(Control::Reference1), QString());
    box.close();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The same call succeeds once the box is gone, so the refusal was due to the box alone and
    // left nothing behind.
    QVERIFY(commands.start(1, QStringLiteral("Acme")).ok);
}

void TestTimerCommands::collectingAnswersQuestionsWithTheirDefault()
{
    // The fake's answers differ from what collecting should give: yes where the default is No, a
    // path, a duration. A question wrongly passed on would therefore change a result.
    FakeDialogs shown;
    shown.answerYes = true;
    shown.fileToChoose = QStringLiteral("/tmp/chosen");
    shown.durationToGive = 60'000;
    ui::CollectingDialogs dialogs(shown);
    {
        // Collecting lasts as long as this object lives; the closing brace ends it and dialogs
        // reach the fake again.
        ui::CollectingDialogs::Collecting collecting(dialogs);
        QVERIFY(!dialogs.askYesNo(QStringLiteral("Verdalo"), QStringLiteral("Delete all?"), ui::DefaultAnswer::No));
        QVERIFY(dialogs.askYesNo(QStringLiteral("Verdalo"), QStringLiteral("Keep?"), ui::DefaultAnswer::Yes));
        // With nobody to ask, choosing a file gives an empty name and asking for a duration gives
        // no value.
        QCOMPARE(dialogs.chooseSaveFile(QStringLiteral("Backup"), QStringLiteral("/tmp/timer.dat"), {}), QString());
        QCOMPARE(dialogs.chooseOpenFile(QStringLiteral("Restore"), QStringLiteral("/tmp/timer.dat"), {}), QString());
        QCOMPARE(dialogs.askForDuration(QStringLiteral("Set Timer 1"), 1000), std::nullopt);
        {
            // Collectors nest: the inner one takes the messages shown during its life, and the
            // outer list below does not contain "inner".
            ui::CollectingDialogs::Collecting inner(dialogs);
            dialogs.showError(QStringLiteral("inner"));
            QCOMPARE(inner.messages(), QStringList{"inner"});
        }
        dialogs.showError(QStringLiteral("first"));
        dialogs.showInformation(QStringLiteral("Verdalo"), QStringLiteral("second"));
        QCOMPARE(collecting.messages(), (QStringList{"first", "second"}));
    }
    QVERIFY(shown.shown.isEmpty());
    dialogs.showError(QStringLiteral("shown"));
    // The fake's yes now wins over the default No, which shows that the question was passed on.
    QVERIFY(dialogs.askYesNo(QStringLiteral("Verdalo"), QStringLiteral("Delete all?"), ui::DefaultAnswer::No));
    QCOMPARE(dialogs.chooseSaveFile(QStringLiteral("Backup"), QStringLiteral("/tmp/timer.dat"), {}),
             QStringLiteral("/tmp/chosen"));
    // The error, the question and the file choice made since collecting ended are three entries;
    // those made during it left none.
    QCOMPARE(shown.shown.size(), 3);
}

// Buttons, commands and the kept state taken up again all tell whoever listens.
void TestTimerCommands::everyChangeOfStateIsSignalled()
{
    Fixture f;
    // Held by pointer so that the test can destroy the listener halfway while the program goes on.
    auto commands = std::make_unique<ui::TimerCommands>(f.program->operations());
    QSignalSpy changes(commands.get(), &ui::TimerCommands::stateChanged);
    f.click(Control::Start2);
    QVERIFY(commands->pause(2).ok);
    f.click(Control::Start1);
    // One signal each for the click on Start2, the pause by command and the click on Start1. The
    // signal's argument is the timer number counted from 1.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.at(0).at(0).toInt(), 2);
    QCOMPARE(changes.at(1).at(0).toInt(), 2);
    QCOMPARE(changes.at(2).at(0).toInt(), 1);
    // The keeper still keeps every change, and nothing reaches a listener that is gone.
    commands.reset();
    f.click(Control::Stop1);
    // Opens the program again from what it kept: timer 1 as stopped after the listener was gone,
    // timer 2 as paused by the command.
    f.reopen();
    QCOMPARE(f.timer1->state(), TimerState::Stopped);
    QCOMPARE(f.timer2->state(), TimerState::Paused);
}

void TestTimerCommands::setElapsedSetsTheReading_data()
{
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("message"); // empty: done
    QTest::addColumn<QString>("display"); // what the display shows after it, when done
    // 5,400,000 ms are 90 minutes, shown as 01:30:00. The expected texts include the leading blank
    // of the display.
    QTest::newRow("running") << TimerState::Running << qint64(5'400'000) << QString() << " 01:30:00";
    QTest::newRow("paused") << TimerState::Paused << qint64(45'000) << QString() << " 00:00:45";
    // The upper limit itself is allowed: 10,000 hours of 3,600,000 ms are 36,000,000,000 ms. One
    // millisecond more is refused in the last row.
    QTest::newRow("stopped") << TimerState::Stopped << qint64(36'000'000'000) << QString() << " 10000:00:00";
    QTest::newRow("zero") << TimerState::Running << qint64(0) << "A duration must be more than 0" << QString();
    QTest::newRow("negative") << TimerState::Paused << qint64(-5) << "A duration must be more than 0" << QString();
    QTest::newRow("beyond 10,000 hours") << TimerState::Stopped << qint64(36'000'000'001)
                                         << "A duration must be at most 10,000 hours" << QString();
}

// From outside, Set time sets the reading as the menus do, the state kept, and tells of it; a reading out of
// range is refused in the words a typed one is, and changes nothing.
void TestTimerCommands::setElapsedSetsTheReading()
{
    QFETCH(TimerState, state);
    QFETCH(qint64, ms);
    QFETCH(QString, message);
    QFETCH(QString, display);
    Fixture f;
    ui::TimerCommands commands(f.program->operations());
    bringTo(f, 1, state);
    const qint64 before = commands.status(1).elapsedMs;
    // Made after bringTo, so its clicks are not counted.
    QSignalSpy changes(&commands, &ui::TimerCommands::stateChanged);

    const CommandOutcome outcome = commands.setElapsed(1, ms);
    QCOMPARE(outcome.ok, message.isEmpty());
    QCOMPARE(outcome.message, message);
    QCOMPARE(commands.status(1).state, state);
    // The clock stands still after the call, so even a running timer must read exactly the value
    // set. A refusal leaves the 3000 ms from bringTo.
    QCOMPARE(commands.status(1).elapsedMs, outcome.ok ? ms : before);
    // A new reading is signalled through stateChanged once although the state stays the same, so
    // listeners must not take the signal as proof of a different state.
    QCOMPARE(changes.count(), outcome.ok ? 1 : 0);
    if (outcome.ok)
        QCOMPARE(f.text(Control::Display1), display);
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Supplies main with the QApplication that the window and message boxes need. The moc output is
// included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestTimerCommands)
#include "tst_timercommands.moc"
