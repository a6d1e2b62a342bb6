/*
 * Runs the job commands of a whole program built on a small seeded database, and checks both what
 * each call returns and what it leaves in the tables. Each test builds its own Fixture from the
 * same seed, so no change carries over from one test or data row to the next. Calls go through
 * jobsCommands(), the stored rows are then read back with SQL, and undo and redo go through the
 * operations and history of the same program. Refusals must arrive as text in the returned
 * outcome, with the rows unchanged and no dialog shown.
 */
#include "timing/durationinput.h"
#include "timing/timerslot.h"
#include "ui/jobs/jobscommands.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsoperations.h"
#include "windowfixture.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using ui::CommandOutcome;
using ui::Control;

namespace {
// Acme (row 1) with two unreported jobs and a reported one, Bolt (row 2) with none.
const QString data = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                    "INSERT INTO refs VALUES ('Bolt', 30);"
                                    "INSERT INTO jobs VALUES (1, '20250101', 60000, 0, 'first');"
                                    "INSERT INTO jobs VALUES (1, '20250102', 120000, NULL, 'second');"
                                    "INSERT INTO jobs VALUES (1, '20250103', 180000, 1, 'billed');");

// The seed rows give reference row, date as yyyymmdd, duration in milliseconds, reported mark and
// notes, in that order. This query reads them all back with the row id, sorted, so two equal lists
// mean that no job was changed, added, lost or renumbered.
const QString everyJob =
    QStringLiteral("SELECT rowid, refid, datetime, duration, checked, desc FROM jobs ORDER BY rowid;");

// Keeps the order of the listing, so a comparison with the expected ids also checks the sorting.
// The ids become text because the data table holds them as a QStringList.
QStringList rowIdsOf(const ui::JobsListed& listed)
{
    QStringList ids;
    for (const report::ListedJob& job : listed.jobs)
        ids << QString::number(job.rowId);
    return ids;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestJobsCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAsTheReportSelects_data();
    void listsAsTheReportSelects();
    void addWritesAJobAndMakesANewReference();
    void updateRemoveAndMoveChangeTheJob();
    void refusalsSayWhyAndChangeNothing_data();
    void refusalsSayWhyAndChangeNothing();
    void aReportedJobChangesOnlyWhenTheCallSaysItIsReported();
    void aCommandsChangeIsUndoneByTheRunsHistory();
    void anUpdateRefusedHalfWayIsTakenBack();
    void nothingRunsWhileTheWindowWaitsForAnAnswer();
    void aListingTooBigForOneAnswerIsRefused();
};

void TestJobsCommands::listsAsTheReportSelects_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rowIds");
    // Job 1 has the mark 0 and job 2 has NULL. A plain SQL test for checked = 0 would miss job 2,
    // since a comparison with NULL is never true.
    QTest::newRow("unreported: a NULL counts as unreported") << "unreported"
                                                             << ""
                                                             << "" << QStringList{"1", "2"};
    QTest::newRow("all") << "all"
                         << ""
                         << "" << QStringList{"1", "2", "3"};
    // Job 3 is already reported and still listed: a range selects by date alone, whatever the
    // mark.
    QTest::newRow("a range, both ends included") << "range"
                                                 << "20250102"
                                                 << "20250103" << QStringList{"2", "3"};
    // Finding nothing is a success with an empty list, not a refusal, as the test checks the
    // outcome before the ids.
    QTest::newRow("a range of no job") << "range"
                                       << "20240101"
                                       << "20241231" << QStringList{};
}

void TestJobsCommands::listsAsTheReportSelects()
{
    QFETCH(QString, selection);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rowIds);
    Fixture f(data);
    const ui::JobsListed listed = f.program->jobsCommands().list(QStringLiteral("Acme"), selection, from, to);
    QVERIFY2(listed.outcome.ok, qPrintable(listed.outcome.message));
    QCOMPARE(rowIdsOf(listed), rowIds);
    // The comparison above leaves the test on a mismatch, so here the list holds jobs 1, 2 and 3,
    // and back() and front() are jobs 3 and 1.
    if (selection == QLatin1String("all")) {
        const report::ListedJob& billed = listed.jobs.back();
        QCOMPARE(billed.storedDate, QStringLiteral("20250103"));
        QCOMPARE(billed.durationMs, qint64(180000));
        QVERIFY(billed.reported);
        QCOMPARE(billed.notes, QStringLiteral("billed"));
        QVERIFY(!listed.jobs.front().reported);
    }
}

void TestJobsCommands::addWritesAJobAndMakesANewReference()
{
    Fixture f(data);
    ui::JobsCommands& commands = f.program->jobsCommands();
    // A tab, a line break and a backslash are characters that escaping or splitting could alter;
    // they must come back from list() exactly as given.
    const QString notes = QStringLiteral("a\ttab, a\nline and a \\");
    const ui::JobAdded added =
        commands.add(f.collecting, QStringLiteral("Cobalt"), QStringLiteral("20250110"), 5'400'000, notes);
    QVERIFY2(added.outcome.ok, qPrintable(added.outcome.message));
    // The seed uses row ids 1 to 3, so the new job gets 4, and the call must return the id that
    // was really stored.
    QCOMPARE(added.rowId, qint64(4));
    // The call names no rate. The new reference gets 60, which is neither of the seeded rates, 45
    // and 30.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rowid, name, rate FROM refs WHERE name = 'Cobalt';")),
             QStringList{"3|Cobalt|60"});
    // The job points at the new reference's row 3 and starts with the mark 0, so it counts as
    // unreported.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked FROM jobs WHERE rowid = 4;")),
             QStringList{"3|20250110|5400000|0"});
    const ui::JobsListed listed = commands.list(QStringLiteral("Cobalt"), QStringLiteral("all"), {}, {});
    QCOMPARE(rowIdsOf(listed), QStringList{"4"});
    QCOMPARE(listed.jobs.front().notes, notes);
    // The lists know the new reference, as after a Stop that made one.
    QVERIFY(f.items(Control::Reference1).contains(QStringLiteral("Cobalt")));

    // No date: today.
    const ui::JobAdded today = commands.add(f.collecting, QStringLiteral("Acme"), QString(), 1000, QString());
    QVERIFY2(today.outcome.ok, qPrintable(today.outcome.message));
    // Reference 1 is the seeded Acme: a known name is reused and no second reference is made. Row
    // id 5 follows the Cobalt job's 4.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime FROM jobs WHERE rowid = 5;")),
             QStringList{QStringLiteral("1|") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestJobsCommands::updateRemoveAndMoveChangeTheJob()
{
    Fixture f(data);
    ui::JobsCommands& commands = f.program->jobsCommands();
    // The last argument is the mark to store, so this call also turns job 1 from unreported to
    // reported. It changes the date, duration, notes and mark in one go.
    CommandOutcome outcome =
        commands.update(f.collecting, 1, QStringLiteral("20250201"), 90'000, QStringLiteral("changed"), true);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs WHERE rowid = 1;")),
             QStringList{"1|20250201|90000|1|changed"});
    // A call that changes nothing changes nothing, and is no refusal.
    outcome = commands.update(f.collecting, 1, QStringLiteral("20250201"), 90'000, QStringLiteral("changed"), true);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));

    outcome = commands.move(f.collecting, 2, QStringLiteral("Bolt"));
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid FROM jobs WHERE rowid = 2;")), QStringList{"2"});

    // Without the window's question.
    outcome = commands.remove(f.collecting, 2);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    // The other jobs keep their row ids; the gap at 2 stays, so ids a caller already holds remain
    // valid.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rowid FROM jobs ORDER BY rowid;")), (QStringList{"1", "3"}));
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Each refusal gives the reason and leaves timer.dat and the window as they were.
void TestJobsCommands::refusalsSayWhyAndChangeNothing_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<QString>("text"); // a reference, a selection or a date
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("reason");
    // One hour in milliseconds. The type matters: Qt Test requires each value to have exactly its
    // column's type, hence also the qint64(0) in the rows. 10,000 hours are 36,000,000,000 ms,
    // more than 32 bits can hold.
    const qint64 hour = 3'600'000;
    QTest::newRow("list: an unknown reference")
        << "list" << qint64(0) << "Nobody" << qint64(0) << "There is no reference \"Nobody\".";
    QTest::newRow("list: the name is exact")
        << "list" << qint64(0) << "acme" << qint64(0) << "There is no reference \"acme\".";
    QTest::newRow("list: an unknown selection")
        << "select" << qint64(0) << "reported" << qint64(0)
        << "There is no selection \"reported\"; it is unreported, all or range.";
    // The text has eight digits, so counting them is not enough: the day must exist in the
    // calendar. The start of this range is always the valid 20250101, so the refusal can only
    // concern the end.
    QTest::newRow("list: a range with no day 30 in February")
        << "range" << qint64(0) << "20250230" << qint64(0)
        << "\"20250230\" is no date: give a real day as eight digits, yyyymmdd.";
    QTest::newRow("add: an ISO date") << "add" << qint64(0) << "2025-01-01" << hour
                                      << "\"2025-01-01\" is no date: give a real day as eight digits, yyyymmdd.";
    QTest::newRow("add: a duration of 0")
        << "add" << qint64(0) << "20250101" << qint64(0) << "A duration must be more than 0";
    QTest::newRow("add: a negative duration")
        << "add" << qint64(0) << "20250101" << qint64(-hour) << "A duration must be more than 0";
    // One millisecond over the limit, so the row tests the boundary itself.
    QTest::newRow("add: over 10,000 hours") << "add" << qint64(0) << "20250101" << timing::longestSetDurationMs + 1
                                            << "A duration must be at most 10,000 hours";
    // One character over the limit: 32,767 + 1 = 32,768, the count the message gives. The add must
    // be refused before the reference is made.
    QTest::newRow("add: a reference longer than a list holds")
        << "add-reference" << qint64(0) << QString(timing::longestReference + 1, u'r') << qint64(1000)
        << "This reference is too long (32,768 characters; at most 32,767).";
    QTest::newRow("update: no such job") << "update" << qint64(9) << "20250101" << hour
                                         << "There is no job with row id 9.";
    // Seven digits, one short of a full date. The job exists and the duration is good, so the date
    // alone is refused.
    QTest::newRow("update: a bad date") << "update" << qint64(1) << "2025013" << hour
                                        << "\"2025013\" is no date: give a real day as eight digits, yyyymmdd.";
    QTest::newRow("update: over 10,000 hours")
        << "update" << qint64(1) << "20250101" << timing::longestSetDurationMs + 1
        << "A duration must be at most 10,000 hours";
    QTest::newRow("remove: no such job") << "remove" << qint64(9) << "" << qint64(0)
                                         << "There is no job with row id 9.";
    QTest::newRow("move: no such job") << "move" << qint64(9) << "Bolt" << qint64(0)
                                       << "There is no job with row id 9.";
    // Here move differs from add: add makes an unknown reference, move refuses it, so a mistyped
    // name cannot create one.
    QTest::newRow("move: to no reference, which is not made")
        << "move" << qint64(1) << "Bolts" << qint64(0) << "There is no reference \"Bolts\".";
}

void TestJobsCommands::refusalsSayWhyAndChangeNothing()
{
    QFETCH(QString, call);
    QFETCH(qint64, rowId);
    QFETCH(QString, text);
    QFETCH(qint64, durationMs);
    QFETCH(QString, reason);
    Fixture f(data);
    ui::JobsCommands& commands = f.program->jobsCommands();
    const QStringList jobsBefore = f.home.rows(everyJob);
    const QStringList refsBefore = f.home.rows(QStringLiteral("SELECT rowid, name, rate FROM refs;"));
    CommandOutcome outcome;
    // The call column picks the command, and text goes in as the reference, selection or date it
    // needs. The update passes job 1's own notes and mark, so the row's value is the only thing to
    // refuse. The last branch takes every other name as a move, so a new kind of call needs its
    // own branch.
    if (call == QLatin1String("list"))
        outcome = commands.list(text, QStringLiteral("all"), {}, {}).outcome;
    else if (call == QLatin1String("select"))
        outcome = commands.list(QStringLiteral("Acme"), text, {}, {}).outcome;
    else if (call == QLatin1String("range"))
        outcome =
            commands.list(QStringLiteral("Acme"), QStringLiteral("range"), QStringLiteral("20250101"), text).outcome;
    else if (call == QLatin1String("add-reference"))
        outcome = commands.add(f.collecting, text, QStringLiteral("20250101"), durationMs, QString()).outcome;
    else if (call == QLatin1String("add"))
        outcome = commands.add(f.collecting, QStringLiteral("Acme"), text, durationMs, QString()).outcome;
    else if (call == QLatin1String("update"))
        outcome = commands.update(f.collecting, rowId, text, durationMs, QStringLiteral("first"), false);
    else if (call == QLatin1String("remove"))
        outcome = commands.remove(f.collecting, rowId);
    else
        outcome = commands.move(f.collecting, rowId, text);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, reason);
    QCOMPARE(f.home.rows(everyJob), jobsBefore);
    // The references are compared too, because add can create one: a refused add must not leave a
    // new name behind.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rowid, name, rate FROM refs;")), refsBefore);
    QVERIFY(f.dialogs.shown.isEmpty());
}

// The window asks before a billed job's date, duration or reference changes, No by default; a script is not
// there to answer, so the call itself must say it knows the job is reported.
void TestJobsCommands::aReportedJobChangesOnlyWhenTheCallSaysItIsReported()
{
    Fixture f(data);
    ui::JobsCommands& commands = f.program->jobsCommands();
    const QString question = QStringLiteral("This job was already reported. Change it anyway?");
    const QStringList before = f.home.rows(everyJob);

    // The duration goes from 180000 to 240000 on a job marked 1 while the call passes false. The
    // whole call is refused, so the new notes are not written either.
    CommandOutcome outcome =
        commands.update(f.collecting, 3, QStringLiteral("20250103"), 240'000, QStringLiteral("billed, more"), false);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, question);
    QCOMPARE(f.home.rows(everyJob), before);
    // move takes no mark, so the call has no way to say that the job is reported, and it is
    // refused.
    outcome = commands.move(f.collecting, 3, QStringLiteral("Bolt"));
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, question);
    QCOMPARE(f.home.rows(everyJob), before);

    // With true the same kind of change goes through: the date moves a day on and the mark stays
    // 1.
    outcome = commands.update(f.collecting, 3, QStringLiteral("20250104"), 240'000, QStringLiteral("billed"), true);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs WHERE rowid = 3;")),
             QStringList{"1|20250104|240000|1|billed"});
    // Its notes and its mark ask nothing.
    outcome = commands.update(f.collecting, 3, QStringLiteral("20250104"), 240'000, QStringLiteral("unbilled"), false);
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs WHERE rowid = 3;")),
             QStringList{"1|20250104|240000|0|unbilled"});
    QVERIFY(f.dialogs.shown.isEmpty());
}

// The window's Undo takes back what a call did: the history is the run's one.
void TestJobsCommands::aCommandsChangeIsUndoneByTheRunsHistory()
{
    Fixture f(data);
    ui::JobsCommands& commands = f.program->jobsCommands();
    ui::JobsOperations& operations = f.program->jobsOperations();
    const QStringList before = f.home.rows(everyJob);

    QVERIFY(commands.remove(f.collecting, 2).ok);
    QVERIFY(operations.undo());
    QCOMPARE(f.home.rows(everyJob), before); // under its old row id

    // A new change after an undo drops what could still be redone, so the undone remove is gone
    // from the history and this add takes its place.
    const ui::JobAdded added = commands.add(f.collecting, QStringLiteral("Acme"), QStringLiteral("20250105"), 1000, {});
    QVERIFY(added.outcome.ok);
    QVERIFY(operations.undo());
    QCOMPARE(f.home.rows(everyJob), before);

    QVERIFY(commands.update(f.collecting, 1, QStringLiteral("20250201"), 90'000, QStringLiteral("changed"), true).ok);
    QVERIFY(commands.move(f.collecting, 2, QStringLiteral("Bolt")).ok);
    QVERIFY(operations.undo()); // the move
    // The update of every field is one step: one undo puts the row back whole, one redo gives it them all.
    QCOMPARE(f.program->jobsHistory().stack().count(), 2); // the update and the move
    QVERIFY(operations.undo());
    QCOMPARE(f.home.rows(everyJob), before);
    QVERIFY(!f.program->jobsHistory().canUndo());
    // Redoes only the update, the next step in the history; the move after it stays undone.
    QVERIFY(operations.redo());
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, datetime, duration, checked, desc FROM jobs WHERE rowid = 1;")),
             QStringList{"1|20250201|90000|1|changed"});
    QVERIFY(operations.undo());
    QCOMPARE(f.home.rows(everyJob), before);
    QVERIFY(f.dialogs.shown.isEmpty());
}

// The notes cannot be written: the date given with them is not written either, and nothing is left to undo or
// redo.
void TestJobsCommands::anUpdateRefusedHalfWayIsTakenBack()
{
    Fixture f(data);
    // The trigger stops only an update that would store the notes 'refused'. A date written by a
    // statement of its own would get through, which is the half-done state that must be taken
    // back.
    QVERIFY(f.db.executeScript(refusingTriggerSql(QStringLiteral("refuse"), QStringLiteral("BEFORE UPDATE"),
                                                  QStringLiteral("jobs"), QStringLiteral("not these notes"),
                                                  QStringLiteral("NEW.\"desc\" = 'refused'"))));
    const QStringList before = f.home.rows(everyJob);
    // The duration 60000 and the mark are those job 1 already has, so the changes are the date,
    // 20250101 to 20250301, and the notes the trigger refuses.
    const CommandOutcome outcome = f.program->jobsCommands().update(f.collecting, 1, QStringLiteral("20250301"), 60000,
                                                                    QStringLiteral("refused"), false);
    QVERIFY(!outcome.ok);
    // Only the start is compared as a whole, because the database's own error text follows it; the
    // next check looks for the trigger's words in there.
    QVERIFY2(outcome.message.startsWith(QStringLiteral("Error changing the jobs!\nNothing was changed.")),
             qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QStringLiteral("not these notes")), qPrintable(outcome.message));
    QCOMPARE(f.home.rows(everyJob), before);
    QVERIFY(!f.program->jobsHistory().canUndo());
    // Taking the date back with an ordinary undo would leave it on the history as a step to redo,
    // so canRedo() is checked as well.
    QVERIFY(!f.program->jobsHistory().canRedo());
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestJobsCommands::nothingRunsWhileTheWindowWaitsForAnAnswer()
{
    Fixture f(data);
    ui::JobsCommands& commands = f.program->jobsCommands();
    const QStringList before = f.home.rows(everyJob);
    const QString waiting = QStringLiteral("Verdalo is waiting for an answer in its window; answer it first.");
    // The box has the window as its parent but lives on the stack. Being declared after the
    // fixture it is destroyed first, and so leaves the window before the window could delete it.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Verdalo"), QStringLiteral("A question"),
                    QMessageBox::Yes | QMessageBox::No, f.window);
    QStringList reasons;
    // A timer of 0 fires only when an event loop runs, and that is the one inside box.exec(), so
    // the commands are called while the box is open. The answers are collected and compared later
    // because a failing QCOMPARE in here would leave only the lambda. reject() must follow the
    // calls: without it exec() would not return.
    QTimer::singleShot(0, &box, [&] {
        reasons << commands.list(QStringLiteral("Acme"), QStringLiteral("all"), {}, {}).outcome.message
                << commands.add(f.collecting, QStringLiteral("Acme"), {}, 1000, {}).outcome.message
                << commands.update(f.collecting, 1, QStringLiteral("20250101"), 1000, {}, true).message
                << commands.remove(f.collecting, 1).message
                << commands.move(f.collecting, 1, QStringLiteral("Bolt")).message;
        box.reject();
    });
    box.exec();
    // One answer per command. The calls name existing jobs and references, so the open box is what
    // refuses them; list is refused too, though it only reads.
    QCOMPARE(reasons, QStringList(5, waiting));
    QCOMPARE(f.home.rows(everyJob), before);
}

// D-Bus takes an array of at most 64 MiB: a listing that would not fit says what to do instead.
void TestJobsCommands::aListingTooBigForOneAnswerIsRefused()
{
    Fixture f(data);
    const QString notes(timing::longestNotes, u'n');
    // The recursive query counts from 1 to 300 and inserts one job for Bolt per number, each with
    // notes of the longest length. After the three seeded jobs they get the row ids 4 to 303.
    QVERIFY(f.db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                        "300) INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                        "SELECT 2, '20250101', 1000, 0, ? FROM n;"),
                         {notes}));
    const ui::JobsListed listed = f.program->jobsCommands().list(QStringLiteral("Bolt"), QStringLiteral("all"), {}, {});
    QVERIFY(!listed.outcome.ok);
    QCOMPARE(listed.outcome.message,
             QStringLiteral("The jobs of Bolt are too many to list at once; choose a date range."));
    // A refused listing comes back empty rather than cut short, so a caller cannot take a part for
    // the whole.
    QVERIFY(listed.jobs.empty());
    // A range of fewer fits.
    QVERIFY(f.db.execute(f.db.sqlFor(QStringLiteral("UPDATE jobs SET datetime = '20250102' WHERE rowid > 100;"),
                                     QStringLiteral("UPDATE jobs SET datetime = '20250102' WHERE id > 100;"))));
    const ui::JobsListed fewer = f.program->jobsCommands().list(QStringLiteral("Bolt"), QStringLiteral("range"),
                                                                QStringLiteral("20250101"), QStringLiteral("20250101"));
    QVERIFY2(fewer.outcome.ok, qPrintable(fewer.outcome.message));
    // Rows 4 to 100 make 100 - 4 + 1 = 97 jobs. The test needs 300 of the longest notes to go over
    // the limit and 97 to stay under it, so a change of longestNotes may need other counts here.
    QCOMPARE(fewer.jobs.size(), size_t(97));
}

QTEST_MAIN(TestJobsCommands)
#include "tst_jobscommands.moc"
