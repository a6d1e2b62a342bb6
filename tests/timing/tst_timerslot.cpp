/*
 * Drives a TimerSlot through its operations and checks the outcome, state, signals, trace lines
 * and database rows that follow. Bench joins a timer to a real database in a temporary home and to
 * a clock that stands still until a test moves it, so elapsed times can be compared exactly. Tests
 * with a _data partner run once per row that it adds, and most tests first bring a timer to a
 * state, then attach signal spies, then act. The order matters, because a spy attached earlier
 * would also count the signals of the setup. Restoring is checked on timers with a fixed clock,
 * the periodic refresh on the real one.
 */
#include "timing/timerslot.h"

#include "store/database.h"
#include "store/settings.h"
#include "tempdatahome.h"
#include "timing/durationinput.h"
#include "tracecapture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using timing::TimerOutcome;
using timing::TimerSlot;
using timing::TimerState;

// Columns of test data are stored by meta type, so an enum used as a column is declared here. The
// macro has to stand at global scope, which is why Operation gets its own line after the unnamed
// namespace closes.
Q_DECLARE_METATYPE(TimerState)
Q_DECLARE_METATYPE(TimerOutcome::Kind)

namespace {
// The calls that Bench::run can make, as values, so that a row of test data can name one.
enum class Operation { Start, Resume, StartOrResume, Pause, Stop, Clear, Save };

// A timer on a real timer.dat with a clock the test moves.
struct Bench {
    // Members are destroyed in reverse order: the timer goes before the now that its clock reads,
    // and the database before the home whose file it opened.
    TempDataHome home;
    store::Database db;
    store::Settings settings;
    // Milliseconds. What counts is the distance between two values: start at 1'000'000, move to
    // 1'001'000, and 1000 has elapsed.
    qint64 now = 1'000'000;
    std::unique_ptr<TimerSlot> timer;

    // The index counts from 0, so index 0 is the one the trace calls Timer 1. The sql is appended
    // to the schema and takes effect before the database is opened, so a test can add rows or drop
    // a table.
    explicit Bench(int index = 0, const QString& sql = {})
    {
        // The file must be written before it is opened, which the order of the || ensures. A
        // failure ends the whole run, as no test can say anything without its database.
        if (!home.writeDatabase(currentSchemaSql(60, 15) + sql) ||
            !db.open(home.dataFolder() + QStringLiteral("timer.dat")))
            qFatal("no database");
        // Set by hand, with the same 60 and 15 as the schema gets. This 60 is the rate text that
        // the tests expect after a Clear or a Save.
        settings.defaultRate = 60;
        settings.roundingStep = 15;
        // The clock captures this, so it reads the present value of now at each call, and a Bench
        // must stay where it was built.
        timer = std::make_unique<TimerSlot>(index, [this] { return now; });
    }

    // Brings the timer into state with 90 s run, the reference Acme and its rate.
    void bringTo(TimerState state)
    {
        // The texts are set before the state is looked at, so an idle timer has them too, though
        // no time has run.
        timer->setReference(QStringLiteral("Acme"));
        timer->setRateText(QStringLiteral("75"));
        if (state == TimerState::Idle)
            return;
        // A failing QVERIFY marks the test as failed but returns from this helper alone; the
        // calling test goes on.
        QVERIFY(timer->start().done());
        now += 90'000;
        // Paused and Stopped both branch off the same running timer, and Running passes both
        // conditions. The clock is not moved again, so all three hold 90'000 ms.
        if (state == TimerState::Paused)
            QVERIFY(timer->pause().done());
        if (state == TimerState::Stopped)
            QVERIFY(timer->stop(db, settings).done());
    }

    // Makes the one call that op names and hands back its outcome, so that a single test body can
    // serve a whole table of operations.
    TimerOutcome run(Operation op)
    {
        switch (op) {
        case Operation::Start:
            return timer->start();
        case Operation::Resume:
            return timer->resume();
        case Operation::StartOrResume:
            return timer->startOrResume();
        case Operation::Pause:
            return timer->pause();
        case Operation::Stop:
            return timer->stop(db, settings);
        case Operation::Clear:
            return timer->clear(settings.defaultRate);
        case Operation::Save:
            // A fixed date keeps the saved row independent of the day the test runs.
            return timer->save(db, settings, QDate(2024, 3, 5));
        }
        // Reached only by a value that is none of the enumerators. With no default case, a
        // compiler can warn when a new operation is left out of the switch.
        return {};
    }
};

// One unbroken line of length characters: no space, no line break, as a paste of a long file can be.
QString unbrokenLine(qsizetype length, char16_t letter = u'x')
{
    return QString(length, QChar(letter));
}

// 1'048'576 characters, the number spelled out in the expected trace lines. A change here must be
// made there too.
constexpr qsizetype megabyte = 1 << 20;
} // namespace

Q_DECLARE_METATYPE(Operation)

class TestTimerSlot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots as tests, except that a slot ending in _data is called before
    // its partner to fill the table.
    void operationsByState_data();
    void operationsByState();
    void pausedSpansAreNotCounted();
    void saveKeepsTheTimingWhenItCannot_data();
    void saveKeepsTheTimingWhenItCannot();
    void overLongTextsAreNotSaved_data();
    void overLongTextsAreNotSaved();
    void stopLeavesAnOverLongReferenceUnregistered();
    void overLongKeptTextsComeBackCut_data();
    void overLongKeptTextsComeBackCut();
    void stopAndSaveTellOfANewReference();
    void readingIsToldEverySecondWhileRunning();
    void fieldsAreToldOnlyWhenTheyChange();
    void referenceRulesPerTimer();
    void keptAndRestored();
    void setTime_data();
    void setTime();
};

// Every operation in every state: what it answers, where the timer ends, and who is told. An operation the
// state offers no button for changes nothing and tells nobody.
void TestTimerSlot::operationsByState_data()
{
    // Names and types must match the QFETCH lines of the test, and the order must match the one in
    // which newRow is fed.
    QTest::addColumn<TimerState>("from");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<TimerOutcome::Kind>("outcome");
    QTest::addColumn<TimerState>("to");
    QTest::addColumn<qint64>("elapsed");

    using S = TimerState;
    using O = Operation;
    const auto done = TimerOutcome::Done;
    const auto no = TimerOutcome::NotOffered;
    // The elapsed column follows from the clock standing still after bringTo: a timer that leaves
    // Idle shows 0, one that has run shows 90'000 whether or not the operation is offered, and one
    // that returns to Idle shows 0 again. Note that a paused timer refuses Stop; it has to be
    // resumed first.
    const struct {
        const char* name;
        S from;
        O op;
        TimerOutcome::Kind outcome;
        S to;
        qint64 elapsed;
    } rows[] = {
        {"idle: start", S::Idle, O::Start, done, S::Running, 0},
        {"idle: start or resume", S::Idle, O::StartOrResume, done, S::Running, 0},
        {"idle: resume", S::Idle, O::Resume, no, S::Idle, 0},
        {"idle: pause", S::Idle, O::Pause, no, S::Idle, 0},
        {"idle: stop", S::Idle, O::Stop, no, S::Idle, 0},
        {"idle: clear", S::Idle, O::Clear, no, S::Idle, 0},
        {"idle: save", S::Idle, O::Save, no, S::Idle, 0},
        {"running: start", S::Running, O::Start, no, S::Running, 90'000},
        {"running: resume", S::Running, O::Resume, no, S::Running, 90'000},
        {"running: pause", S::Running, O::Pause, done, S::Paused, 90'000},
        {"running: stop", S::Running, O::Stop, done, S::Stopped, 90'000},
        {"running: clear", S::Running, O::Clear, no, S::Running, 90'000},
        {"running: save", S::Running, O::Save, no, S::Running, 90'000},
        {"paused: start", S::Paused, O::Start, no, S::Paused, 90'000},
        {"paused: resume", S::Paused, O::Resume, done, S::Running, 90'000},
        {"paused: start or resume", S::Paused, O::StartOrResume, done, S::Running, 90'000},
        {"paused: pause", S::Paused, O::Pause, no, S::Paused, 90'000},
        {"paused: stop", S::Paused, O::Stop, no, S::Paused, 90'000},
        {"paused: save", S::Paused, O::Save, no, S::Paused, 90'000},
        {"stopped: start", S::Stopped, O::Start, no, S::Stopped, 90'000},
        {"stopped: pause", S::Stopped, O::Pause, no, S::Stopped, 90'000},
        {"stopped: stop", S::Stopped, O::Stop, no, S::Stopped, 90'000},
        {"stopped: clear", S::Stopped, O::Clear, done, S::Idle, 0},
        {"stopped: save", S::Stopped, O::Save, done, S::Idle, 0},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.from << r.op << r.outcome << r.to << r.elapsed;
}

void TestTimerSlot::operationsByState()
{
    QFETCH(TimerState, from);
    QFETCH(Operation, op);
    QFETCH(TimerOutcome::Kind, outcome);
    QFETCH(TimerState, to);
    QFETCH(qint64, elapsed);

    Bench b;
    b.bringTo(from);
    const QStringList jobsBefore = b.home.rows(QStringLiteral("SELECT * FROM jobs;"));
    // Attached after bringTo, so the counts below belong to the one operation under test.
    QSignalSpy states(b.timer.get(), &TimerSlot::stateChanged);
    QSignalSpy readings(b.timer.get(), &TimerSlot::readingChanged);
    QSignalSpy fields(b.timer.get(), &TimerSlot::fieldsChanged);

    QCOMPARE(b.run(op).kind, outcome);
    QCOMPARE(b.timer->state(), to);
    QCOMPARE(b.timer->isRunning(), to == TimerState::Running);
    QCOMPARE(b.timer->elapsed(), elapsed);
    const bool changed = outcome == TimerOutcome::Done;
    QCOMPARE(states.count(), changed ? 1 : 0);
    // Start and Resume change no reading at once; every other change of state shows one.
    const bool readingShown =
        changed && op != Operation::Start && op != Operation::Resume && op != Operation::StartOrResume;
    QCOMPARE(readings.count(), readingShown ? 1 : 0);
    // A refused operation must leave the fields untold and the jobs table identical, row for row.
    // How often a successful one tells of its fields is not fixed here.
    if (!changed) {
        QCOMPARE(fields.count(), 0);
        QCOMPARE(b.home.rows(QStringLiteral("SELECT * FROM jobs;")), jobsBefore);
    }
    if (to == TimerState::Idle && changed) {
        // Back to Idle: the fields emptied, the rate at the default.
        QCOMPARE(b.timer->reference(), QString());
        QCOMPARE(b.timer->notes(), QString());
        QCOMPARE(b.timer->rateText(), QStringLiteral("60"));
        QCOMPARE(b.timer->reading(), QStringLiteral(" 00:00:00"));
    }
    // The stop in bringTo registered Acme in an empty refs table, hence refid 1. The duration is
    // stored as it ran, 90'000 ms, although a rounding step of 15 is set.
    if (op == Operation::Save && changed)
        QCOMPARE(b.home.rows(QStringLiteral("SELECT refid, duration FROM jobs;")), QStringList{"1|90000"});
}

void TestTimerSlot::pausedSpansAreNotCounted()
{
    Bench b;
    QVERIFY(b.timer->start().done());
    b.now += 1000;
    QVERIFY(b.timer->pause().done());
    b.now += 50'000;
    // The 50'000 ms just passed fall within the pause, so the elapsed time stays where the pause
    // left it.
    QCOMPARE(b.timer->elapsed(), qint64(1000));
    QVERIFY(b.timer->resume().done());
    b.now += 2000;
    QCOMPARE(b.timer->elapsed(), qint64(3000));
    // A pause and a resume at the same instant must neither lose nor double what has run so far.
    QVERIFY(b.timer->pause().done());
    QVERIFY(b.timer->resume().done());
    b.now += 4000;
    QVERIFY(b.timer->stop(b.db, b.settings).done());
    b.now += 60'000;
    // The three running spans add up: 1000 + 2000 + 4000 = 7000. The 60'000 ms after Stop do not
    // count.
    QCOMPARE(b.timer->stoppedElapsed(), qint64(7000));
    QCOMPARE(b.timer->reading(), QStringLiteral(" 00:00:07"));
}

// A Save that cannot record keeps everything as it was, so the user can try again.
void TestTimerSlot::saveKeepsTheTimingWhenItCannot_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<TimerOutcome::Kind>("outcome");
    QTest::newRow("no reference") << QString() << QString() << TimerOutcome::NoReference;
    QTest::newRow("only spaces") << QStringLiteral("   ") << QString() << TimerOutcome::NoReference;
    // Apostrophes are dropped before the reference is used, so this one comes out empty and is
    // treated like a missing one.
    QTest::newRow("only apostrophes") << QStringLiteral("''") << QString() << TimerOutcome::NoReference;
    // Save needs both tables, one for the job and one to look up or add its reference, so dropping
    // either gives the same outcome.
    QTest::newRow("no jobs table") << QStringLiteral("Acme") << QStringLiteral("DROP TABLE jobs;")
                                   << TimerOutcome::NotWritten;
    QTest::newRow("no refs table") << QStringLiteral("Acme") << QStringLiteral("DROP TABLE refs;")
                                   << TimerOutcome::NotWritten;
}

void TestTimerSlot::saveKeepsTheTimingWhenItCannot()
{
    QFETCH(QString, reference);
    QFETCH(QString, sql);
    QFETCH(TimerOutcome::Kind, outcome);
    Bench b(0, sql);
    QVERIFY(b.timer->start().done());
    b.now += 5000;
    b.timer->setReference(reference);
    // Stop succeeds in each of these rows, even with no usable reference or no refs table. The
    // trouble surfaces at Save.
    QVERIFY(b.timer->stop(b.db, b.settings).done());
    // Entered after Stop, so it also shows that a stopped timer still takes notes and that a
    // failed Save does not drop them.
    b.timer->setNotes(QStringLiteral("kept"));
    QSignalSpy states(b.timer.get(), &TimerSlot::stateChanged);

    QCOMPARE(b.timer->save(b.db, b.settings, QDate(2024, 3, 5)).kind, outcome);
    QCOMPARE(b.timer->state(), TimerState::Stopped);
    QCOMPARE(b.timer->stoppedElapsed(), qint64(5000));
    QCOMPARE(b.timer->notes(), QStringLiteral("kept"));
    QCOMPARE(states.count(), 0);
}

// Texts longer than a timer keeps are refused at Save, with their length for the message; the timing
// and the texts stay as they were, so the user can shorten them and save again. At the limits they save.
void TestTimerSlot::overLongTextsAreNotSaved_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<TimerOutcome::Kind>("outcome");
    // The full length of the text that was refused, not the excess over the limit; 0 when the save
    // succeeds.
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("notes of one unbroken 1 MB line")
        << QStringLiteral("Acme") << unbrokenLine(megabyte) << TimerOutcome::NotesTooLong << megabyte;
    // The limit itself is allowed: 65536 characters of notes are saved, 65537 are refused.
    QTest::newRow("notes one character too long") << QStringLiteral("Acme") << unbrokenLine(timing::longestNotes + 1)
                                                  << TimerOutcome::NotesTooLong << timing::longestNotes + 1;
    // The notes are short here, so the reference is the one text that can be refused.
    QTest::newRow("a reference of one unbroken 1 MB line")
        << unbrokenLine(megabyte, u'r') << QStringLiteral("n") << TimerOutcome::ReferenceTooLong << megabyte;
    QTest::newRow("a reference one character too long")
        << unbrokenLine(timing::longestReference + 1, u'r') << QStringLiteral("n") << TimerOutcome::ReferenceTooLong
        << timing::longestReference + 1;
    QTest::newRow("both at their longest are saved")
        << unbrokenLine(timing::longestReference, u'r') << unbrokenLine(timing::longestNotes) << TimerOutcome::Done
        << qsizetype(0);
}

void TestTimerSlot::overLongTextsAreNotSaved()
{
    QFETCH(QString, reference);
    QFETCH(QString, notes);
    QFETCH(TimerOutcome::Kind, outcome);
    QFETCH(qsizetype, length);
    Bench b;
    b.timer->setReference(reference);
    QVERIFY(b.timer->start().done());
    b.now += 5000;
    // Stop is done even with a reference that is too long; the length is held against the user at
    // Save.
    QVERIFY(b.timer->stop(b.db, b.settings).done());
    b.timer->setNotes(notes);

    const TimerOutcome saved = b.timer->save(b.db, b.settings, QDate(2024, 3, 5));
    QCOMPARE(saved.kind, outcome);
    QCOMPARE(saved.length, length);
    if (outcome == TimerOutcome::Done) {
        QCOMPARE(b.timer->state(), TimerState::Idle);
        // Length is measured by the database, which proves that neither text was cut on its way
        // in. The expected row reads 32767|65536|5000.
        QCOMPARE(b.home.rows(QStringLiteral("SELECT length(refs.name), length(jobs.desc), jobs.duration FROM jobs "
                                            "JOIN refs ON refs.rowid = jobs.refid;")),
                 QStringList{QStringLiteral("%1|%2|5000").arg(timing::longestReference).arg(timing::longestNotes)});
        return;
    }
    QCOMPARE(b.timer->state(), TimerState::Stopped);
    QCOMPARE(b.timer->stoppedElapsed(), qint64(5000));
    // On failure this prints the expression and not the two texts, which can be a megabyte long.
    QVERIFY(b.timer->reference() == reference);
    QVERIFY(b.timer->notes() == notes);
    QCOMPARE(b.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"0"});
    // Counts over-long names instead of expecting an empty table, because in the rows with
    // over-long notes Stop has already registered Acme.
    QCOMPARE(
        b.home.rows(QStringLiteral("SELECT count(*) FROM refs WHERE length(name) > %1;").arg(timing::longestReference)),
        QStringList{"0"});
}

// Stop always stops; a reference too long to keep is not registered, and the trace says why.
void TestTimerSlot::stopLeavesAnOverLongReferenceUnregistered()
{
    Bench b;
    b.timer->setReference(unbrokenLine(megabyte, u'r'));
    QVERIFY(b.timer->start().done());
    b.now += 5000;
    // Starts after the timer does, so the lines come from Stop.
    TraceCapture trace;
    QVERIFY(b.timer->stop(b.db, b.settings).done());
    QCOMPARE(b.timer->state(), TimerState::Stopped);
    QCOMPARE(b.timer->stoppedElapsed(), qint64(5000));
    // The text stays whole in the field, where the user can still shorten it; it is merely kept
    // out of refs.
    QCOMPARE(b.timer->reference().size(), megabyte);
    QCOMPARE(b.home.rows(QStringLiteral("SELECT count(*) FROM refs;")), QStringList{"0"});
    // Looks for the one line among whatever else Stop traces. The failure message is limited to
    // 500 characters, in case a traced line carries the long text.
    QVERIFY2(trace.lines.contains(QStringLiteral("Reference not registered: 1048576 characters, at most 32767")),
             qPrintable(trace.lines.join(u'|').left(500)));
}

// timers.state is not typed: texts longer than a timer keeps come back cut, with a trace line, and the
// timing comes back whole.
void TestTimerSlot::overLongKeptTextsComeBackCut_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("keptReference");
    QTest::addColumn<QString>("keptNotes");
    // Compared as a whole list, so the order counts: the line about the reference comes before the
    // one about the notes.
    QTest::addColumn<QStringList>("traced");
    QTest::newRow("1 MB each, on one line")
        << unbrokenLine(megabyte, u'r') << unbrokenLine(megabyte) << unbrokenLine(timing::longestReference, u'r')
        << unbrokenLine(timing::longestNotes)
        << QStringList{"Timer 2's kept reference cut from 1048576 to 32767 characters",
                       "Timer 2's kept notes cut from 1048576 to 65536 characters"};
    // U+1F600 is two UTF-16 code units; half of it would be no character at all.
    const QString smile = QStringLiteral("\U0001F600");
    // The notes are 65535 letters, 2 code units for the smile and 4 for the tail, 65541 in all. A
    // cut at 65536 would fall between the two halves of the smile, so the whole character goes and
    // 65535 remain. The trace still names the limit, 65536, and not the length that was left.
    QTest::newRow("a cut that would split a character")
        << QStringLiteral("Acme") << unbrokenLine(timing::longestNotes - 1) + smile + QStringLiteral("tail")
        << QStringLiteral("Acme") << unbrokenLine(timing::longestNotes - 1)
        << QStringList{"Timer 2's kept notes cut from 65541 to 65536 characters"};
    // Texts exactly at the limit are not cut, and nothing is traced.
    QTest::newRow("at their longest they stay whole")
        << unbrokenLine(timing::longestReference, u'r') << unbrokenLine(timing::longestNotes)
        << unbrokenLine(timing::longestReference, u'r') << unbrokenLine(timing::longestNotes) << QStringList();
}

void TestTimerSlot::overLongKeptTextsComeBackCut()
{
    QFETCH(QString, reference);
    QFETCH(QString, notes);
    QFETCH(QString, keptReference);
    QFETCH(QString, keptNotes);
    QFETCH(QStringList, traced);
    timing::KeptTimer kept;
    // A stopped timing of 61'000 ms. The restore below happens at 5'010'000, which is 10'000 later
    // than the 5'000'000 here, and must not add to it.
    kept.readings = {TimerState::Stopped, 61'000, 0, 5'000'000, {}};
    kept.reference = reference;
    kept.rate = QStringLiteral("75");
    kept.notes = notes;
    TimerSlot timer(1, [] { return qint64(42); });
    TraceCapture trace;
    timer.restore(kept, 5'010'000);
    QCOMPARE(timer.state(), TimerState::Stopped);
    QCOMPARE(timer.stoppedElapsed(), qint64(61'000));
    // The lengths first: a failure then says how long, not a megabyte of letters.
    QCOMPARE(timer.reference().size(), keptReference.size());
    QCOMPARE(timer.notes().size(), keptNotes.size());
    QCOMPARE(timer.reference(), keptReference);
    QCOMPARE(timer.notes(), keptNotes);
    QCOMPARE(trace.lines, traced);
}

void TestTimerSlot::stopAndSaveTellOfANewReference()
{
    // Acme is already in refs, so stopping with it adds nothing and referenceAdded stays false.
    Bench b(0, QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    b.timer->setReference(QStringLiteral("Acme"));
    QVERIFY(b.timer->start().done());
    const TimerOutcome known = b.timer->stop(b.db, b.settings);
    QVERIFY(known.done());
    QVERIFY(!known.referenceAdded);
    // The reference is renamed before Save: Save adds it.
    b.timer->setReference(QStringLiteral("New'co"));
    const TimerOutcome saved = b.timer->save(b.db, b.settings, QDate(2024, 3, 5));
    QVERIFY(saved.done());
    QVERIFY(saved.referenceAdded);
    // The apostrophe is gone from the stored name, and Acme was not added a second time.
    QCOMPARE(b.home.rows(QStringLiteral("SELECT name FROM refs ORDER BY rowid;")), (QStringList{"Acme", "Newco"}));

    // The successful Save left the timer idle, so it can be started again. This time the new
    // reference is entered while it runs and Stop is the one to add it.
    QVERIFY(b.timer->start().done());
    b.timer->setReference(QStringLiteral("Third"));
    const TimerOutcome added = b.timer->stop(b.db, b.settings);
    QVERIFY(added.referenceAdded);
    QCOMPARE(b.timer->reference(), QStringLiteral("Third"));
}

void TestTimerSlot::readingIsToldEverySecondWhileRunning()
{
    // The real clock: the refresh is a real timer.
    TimerSlot timer(0, timing::steadyClock());
    // The wait runs the event loop that the refresh depends on and ends at the first signal. The
    // reading must then be a full second, so a signal sent right at the start would fail the test.
    QSignalSpy readings(&timer, &TimerSlot::readingChanged);
    QVERIFY(timer.start().done());
    QVERIFY(readings.wait(1500));
    QCOMPARE(timer.reading(), QStringLiteral(" 00:00:01"));
    QVERIFY(timer.pause().done());
    // Counted after the pause, since pausing itself shows a reading once.
    const int afterPause = int(readings.count());
    // Longer than the one-second refresh, so a refresh still running would raise the count.
    QTest::qWait(1200);
    QCOMPARE(readings.count(), afterPause);
}

void TestTimerSlot::fieldsAreToldOnlyWhenTheyChange()
{
    Bench b;
    QSignalSpy fields(b.timer.get(), &TimerSlot::fieldsChanged);
    b.timer->setReference(QStringLiteral("Acme"));
    b.timer->setReference(QStringLiteral("Acme"));
    b.timer->setNotes(QStringLiteral("n"));
    b.timer->setRateText(QStringLiteral("5"));
    b.timer->setRateText(QStringLiteral("5"));
    // Five calls but three changes: the second Acme and the second 5 equal what the field already
    // holds.
    QCOMPARE(fields.count(), 3);
}

// The rate follows the reference; Timer 2 drops apostrophes as they come, Timer 1 only at Stop and Save.
void TestTimerSlot::referenceRulesPerTimer()
{
    for (const int index : {0, 1}) {
        // The stored name has no apostrophe, and Free has a rate of 0; the loop puts both timers
        // through the same steps.
        Bench b(index, QStringLiteral("INSERT INTO refs VALUES ('OBrien', 25);"
                                      "INSERT INTO refs VALUES ('Free', 0);"));
        b.timer->setReference(QStringLiteral("O'Brien"));
        b.timer->followReference(b.db, b.settings.defaultRate);
        // Index 0 still holds O'Brien, which matches no stored name, so it gets the default 60.
        // Index 1 has already dropped the apostrophe, finds OBrien and takes its 25.
        QCOMPARE(b.timer->reference(), index == 0 ? QStringLiteral("O'Brien") : QStringLiteral("OBrien"));
        QCOMPARE(b.timer->rateText(), index == 0 ? QStringLiteral("60") : QStringLiteral("25"));
        b.timer->setReference(QStringLiteral("Free"));
        b.timer->followReference(b.db, b.settings.defaultRate);
        // A stored rate of 0 counts as no rate, so the default is used. For index 1 this also
        // shows the rate going back from 25 to 60.
        QCOMPARE(b.timer->rateText(), QStringLiteral("60"));
    }
}

void TestTimerSlot::keptAndRestored()
{
    Bench b(1);
    b.timer->setReference(QStringLiteral("Acme"));
    b.timer->setRateText(QStringLiteral("75"));
    b.timer->setNotes(QStringLiteral("two\nlines"));
    QVERIFY(b.timer->start().done());
    b.now += 30'000;
    // Taken while the timer runs, 30'000 ms after its start. The argument is the time of keeping,
    // on a scale apart from the timer's own clock.
    const timing::KeptTimer kept = b.timer->kept(5'000'000);

    // This clock reads 42, far from the 1'030'000 of the first timer, so the elapsed time cannot
    // come from comparing the two clocks.
    TimerSlot again(1, [] { return qint64(42); });
    QSignalSpy states(&again, &TimerSlot::stateChanged);
    timing::KeptTimer withLetters = kept;
    withLetters.rate = QStringLiteral("7x5");
    again.restore(withLetters, 5'010'000);
    QCOMPARE(again.state(), TimerState::Running);
    // A running timer also counts the time between keeping and restoring: 30'000 + (5'010'000 -
    // 5'000'000) = 40'000.
    QCOMPARE(again.elapsed(), qint64(40'000));
    QCOMPARE(again.reference(), QStringLiteral("Acme"));
    QCOMPARE(again.notes(), QStringLiteral("two\nlines"));
    QCOMPARE(again.rateText(), QStringLiteral("75")); // as the digits-only field would have taken it
    // Restoring tells of the state once, though it sets the timing and the three texts.
    QCOMPARE(states.count(), 1);
}

// Set time… on a timer that holds a timing: the reading becomes what was typed and the state stays (a running
// timer counts on from it, a stopped one saves it); on an idle timer, or out of range, nothing changes.
void TestTimerSlot::setTime_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<TimerState>("state");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<TimerOutcome::Kind>("outcome");
    QTest::addColumn<qint64>("aMinuteLater"); // the reading a minute after the set
    QTest::addColumn<QString>("trace");

    using S = TimerState;
    const auto done = TimerOutcome::Done;
    // In milliseconds: 90 minutes of 60'000 each, shown as 01:30:00.
    const qint64 hourAndHalf = 5'400'000;
    QTest::newRow("running counts on from it")
        << 0 << S::Running << hourAndHalf << done << hourAndHalf + 60'000 << "Timer 1 set to 01:30:00";
    // The timer has run 90'000 ms and is set back to 1000, so a minute later it must read 61'000;
    // the earlier run leaves no trace in the sum.
    QTest::newRow("running, set below what it ran")
        << 0 << S::Running << qint64(1000) << done << qint64(61'000) << "Timer 1 set to 00:00:01";
    QTest::newRow("paused shows it") << 1 << S::Paused << hourAndHalf << done << hourAndHalf
                                     << "Timer 2 set to 01:30:00";
    QTest::newRow("stopped shows it") << 0 << S::Stopped << hourAndHalf << done << hourAndHalf
                                      << "Timer 1 set to 01:30:00";
    // The longest duration is itself allowed, and the hours then take five digits. One millisecond
    // more is refused in the last row.
    QTest::newRow("10,000 hours") << 1 << S::Stopped << timing::longestSetDurationMs << done
                                  << timing::longestSetDurationMs << "Timer 2 set to 10000:00:00";
    QTest::newRow("idle is refused") << 0 << S::Idle << hourAndHalf << TimerOutcome::NotOffered << qint64(0)
                                     << QString();
    // The refused value leaves the timer running as before: 90'000 from bringTo plus the 60'000 of
    // the added minute.
    QTest::newRow("zero is refused") << 0 << S::Running << qint64(0) << TimerOutcome::OutOfRange << qint64(150'000)
                                     << QString();
    QTest::newRow("negative is refused") << 0 << S::Paused << qint64(-1000) << TimerOutcome::OutOfRange
                                         << qint64(90'000) << QString();
    QTest::newRow("beyond 10,000 hours is refused") << 1 << S::Stopped << timing::longestSetDurationMs + 1
                                                    << TimerOutcome::OutOfRange << qint64(90'000) << QString();
}

void TestTimerSlot::setTime()
{
    QFETCH(int, index);
    QFETCH(TimerState, state);
    QFETCH(qint64, ms);
    QFETCH(TimerOutcome::Kind, outcome);
    QFETCH(qint64, aMinuteLater);
    QFETCH(QString, trace);

    Bench b(index);
    b.bringTo(state);
    QSignalSpy states(b.timer.get(), &TimerSlot::stateChanged);
    QSignalSpy readings(b.timer.get(), &TimerSlot::readingChanged);
    // Begun after bringTo and ended right after setElapsed, so that the lines of the setup and of
    // the later Save stay out of the comparison.
    TraceCapture lines;
    QCOMPARE(b.timer->setElapsed(ms).kind, outcome);
    lines.stop();
    const bool done = outcome == TimerOutcome::Done;
    QCOMPARE(b.timer->state(), state);
    if (done)
        QCOMPARE(b.timer->elapsed(), ms);
    // Whoever keeps the timer keeps it at once, as after time taken off; a refusal tells nobody.
    QCOMPARE(states.count(), done ? 1 : 0);
    QCOMPARE(readings.count(), done ? 1 : 0);
    QCOMPARE(lines.lines, done ? QStringList{trace} : QStringList());

    // The minute passes in refused rows too: a running timer goes on counting, while a paused,
    // stopped or idle one must not move.
    b.now += 60'000;
    QCOMPARE(b.timer->elapsed(), aMinuteLater);
    // A stopped timer saves what was typed, not what it ran: 5'400'000 instead of 90'000.
    if (state == TimerState::Stopped && done) {
        QVERIFY(b.timer->save(b.db, b.settings, QDate(2024, 3, 5)).done());
        QCOMPARE(b.home.rows(QStringLiteral("SELECT duration FROM jobs;")), QStringList{QString::number(ms)});
    }
}

// Runs without a GUI but with an event loop, which the refresh test needs. The class is declared
// in a .cpp file, so the output of moc has to be included at the end.
QTEST_GUILESS_MAIN(TestTimerSlot)
#include "tst_timerslot.moc"
