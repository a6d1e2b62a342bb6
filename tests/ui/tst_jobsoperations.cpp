/*
 * Runs the job-changing operations against a real database in a temporary home and compares whole
 * table dumps before and after. Each test builds its own Fixture, calls JobsOperations, and then
 * looks at four results: the stored rows, the undo stack, the dialogs the fake recorded and the
 * signals sent. The table-driven tests carry each operation as a callable, so one test body can
 * run it, undo it, redo it or repeat it with another answer. Row ids in the tests are literals
 * that depend on the order in which the starting rows are inserted.
 */
#include "ui/jobs/jobsoperations.h"

#include "fakedialogs.h"
#include "store/database.h"
#include "store/settings.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "timing/jobs.h"
#include "tracecapture.h"
#include "ui/desktop/translations.h"
#include "ui/jobs/jobshistory.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <map>

using namespace ui;

namespace {
// Acme's three jobs (the second reported) and Bolt's one.
const QString data = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                    "INSERT INTO refs VALUES ('Bolt', 30);"
                                    "INSERT INTO jobs VALUES (1, '20240101', 3600000, 0, 'one');"
                                    "INSERT INTO jobs VALUES (1, '20240102', 1800000, 1, 'two');"
                                    "INSERT INTO jobs VALUES (2, '20240103', 60000, NULL, 'bolt');"
                                    "INSERT INTO jobs VALUES (1, '20240104', 1800000, 0, 'four');");

// A fresh database with operations wired to it. The inserts name no row ids, so their order fixes
// them: Acme is reference 1, Bolt 2, and the jobs are 1 to 4. A row put in between would shift the
// ids the tests use.
struct Fixture {
    Fixture()
    {
        QVERIFY(home.writeDatabase(currentSchemaSql(45, 15) + data));
        QVERIFY(home.openDatabase(db));
        operations.setDatabase(&db);
        // Operations keep the pointer and read the settings when they need them: a test may still
        // change a setting after this, as the move to a new name does with the default rate.
        operations.setSettings(&settings);
    }
    // The database as it stands, every value with its type, row ids included (a shared database's columns
    // have one type each: numbers as they are, texts quoted, as SQLite quotes them).
    QStringList file() const
    {
        // Missing values are spelled NULL here, as SQLite's quote() spells them, so the expected
        // rows can be the same text for both kinds of database.
        if (onSharedBackend())
            return home.rows(QStringLiteral(
                "SELECT 'job', id, coalesce(refid::text, 'NULL'), quote_nullable(datetime), "
                "coalesce(duration::text, 'NULL'), coalesce(checked::text, 'NULL'), quote_nullable(desc) FROM jobs "
                "UNION ALL SELECT 'ref', id, quote_nullable(name), coalesce(rate::text, 'NULL'), '', '', '' FROM refs "
                "ORDER BY 1, 2;"));
        // quote() keeps types apart: a text has quotes, a number has none, and job 3's missing
        // mark reads NULL and not 0. References are padded with three empty fields to fit the
        // UNION, hence rows such as "ref|3|'Cato'|60|||". Sorting by kind and then id lets two
        // dumps be compared as lists.
        return home.rows(QStringLiteral("SELECT 'job', rowid, quote(refid), quote(datetime), quote(duration), "
                                        "quote(checked), quote(desc) FROM jobs UNION ALL SELECT 'ref', rowid, "
                                        "quote(name), quote(rate), '', '', '' FROM refs ORDER BY 1, 2;"));
    }

    // The order of these members matters. They are built from top to bottom, and history and
    // operations take references to the ones above them; they are destroyed in reverse, so
    // operations goes before the database it points to.
    TempDataHome home;
    store::Database db;
    store::Settings settings;
    FakeDialogs dialogs;
    JobsHistory history{dialogs};
    JobsOperations operations{history, dialogs};
};

using Operation = std::function<bool(JobsOperations&)>;
} // namespace

// Needed for a test data column of this type. The macro has to stand at global scope, outside the
// namespaces, and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(Operation)

class TestJobsOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The dialog texts and the names of undo steps are compared
    // literally in English, so the language must not depend on the machine.
    void initTestCase() { ui::installTranslations({QStringLiteral("en")}); }
    void undoneAndRedone_data();
    void undoneAndRedone();
    void reportedJobAsksOnce_data();
    void reportedJobAsksOnce();
    void deleteAsks();
    void moveToANewNameMakesTheReference();
    void undoFindsARowTakenSince();
    void jobWrittenElsewhereIsFollowed();
    void failedChangeIsTold();
    void failedUndoLeavesTheStack();
};

void TestJobsOperations::undoneAndRedone_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("changed"); // the rows that differ afterwards, by their first two fields
    // Rows that vanish, given only by their key, such as "job|4".
    QTest::addColumn<QStringList>("gone");

    QTest::newRow("date") << Operation([](JobsOperations& o) { return o.setDate(1, QDate(2023, 12, 31)); })
                          << QStringList{"job|1|1|'20231231'|3600000|0|'one'"} << QStringList{};
    // 45 minutes and half a second: the stored value keeps its milliseconds and is not taken to
    // the rounding step.
    QTest::newRow("duration") << Operation([](JobsOperations& o) { return o.setDuration(4, 2700500); })
                              << QStringList{"job|4|1|'20240104'|2700500|0|'four'"} << QStringList{};
    // The apostrophe and the line break must both survive storage; the doubled apostrophe in the
    // expected row is only quote()'s spelling.
    QTest::newRow("notes") << Operation([](JobsOperations& o) { return o.setNotes(2, QStringLiteral("it's\nnew")); })
                           << QStringList{"job|2|1|'20240102'|1800000|1|'it''s\nnew'"} << QStringList{};
    // Job 2 is already marked, so it is not among the changed rows. Job 3 goes from NULL to 1, and
    // its undo has to bring back NULL, not 0.
    QTest::newRow("marked") << Operation([](JobsOperations& o) {
        return o.setReported({1, 2, 3}, true);
    }) << QStringList{"job|1|1|'20240101'|3600000|1|'one'", "job|3|2|'20240103'|60000|1|'bolt'"}
                            << QStringList{};
    // Job 3's NULL already counts as not reported, so it must stay NULL; writing 0 there would
    // show up as an unexpected change.
    QTest::newRow("unmarked") << Operation([](JobsOperations& o) {
        return o.setReported({2, 3}, false);
    }) << QStringList{"job|2|1|'20240102'|1800000|0|'two'"}
                              << QStringList{};
    // add() returns the new job's row id, 5 after the four starting jobs.
    QTest::newRow("added") << Operation([](JobsOperations& o) {
        return o.add(QStringLiteral("Bolt"), QDate(2024, 2, 1), 90000, QStringLiteral("by hand")) == 5;
    }) << QStringList{"job|5|2|'20240201'|90000|0|'by hand'"}
                           << QStringList{};
    // One call adds two rows, the reference and its job, and both must go with a single undo.
    // Empty notes are stored as an empty text, not as NULL.
    QTest::newRow("added to a new reference") << Operation([](JobsOperations& o) {
        return o.add(QStringLiteral("Cato"), QDate(2024, 2, 1), 90000, QString()) == 5;
    }) << QStringList{"job|5|3|'20240201'|90000|0|''", "ref|3|'Cato'|60|||"}
                                              << QStringList{};
    // The third argument is left out, so this asks first and relies on the fake dialogs answering
    // Yes unless told otherwise.
    QTest::newRow("deleted") << Operation([](JobsOperations& o) {
        return o.remove({1, 4}, QStringLiteral("Acme"));
    }) << QStringList{} << QStringList{"job|1", "job|4"};
    QTest::newRow("moved") << Operation([](JobsOperations& o) {
        return o.move({1, 4}, QStringLiteral("Bolt"));
    }) << QStringList{"job|1|2|'20240101'|3600000|0|'one'", "job|4|2|'20240104'|1800000|0|'four'"}
                           << QStringList{};
}

// Each change, its undo and its redo: timer.dat each time exactly as it was, row ids and types included.
void TestJobsOperations::undoneAndRedone()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, gone);
    Fixture f;
    const QStringList original = f.file();
    const auto key = [](const QString& row) { return row.section(u'|', 0, 1); };
    // The expected rows by key: start from the original dump, let each changed row replace its
    // namesake or come in as new, then drop the ones gone.
    std::map<QString, QString> expected;
    for (const QString& row : original)
        expected[key(row)] = row;
    for (const QString& row : changed)
        expected[key(row)] = row;
    for (const QString& row : gone)
        expected.erase(row);
    QVERIFY(operation(f.operations));
    const QStringList after = f.file();
    QStringList expectedRows;
    for (const auto& [k, row] : expected)
        expectedRows << row;
    // Compared as sets because the map sorts its keys as text, which need not be the query's
    // order. The size check after it catches a duplicate row that a set would hide.
    QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(expectedRows.begin(), expectedRows.end()));
    QCOMPARE(after.size(), expectedRows.size());
    // One step on the stack, however many jobs or references the operation touched.
    QCOMPARE(f.history.stack().count(), 1);

    QVERIFY(f.operations.undo());
    QCOMPARE(f.file(), original);
    QVERIFY(f.operations.redo());
    QCOMPARE(f.file(), after);
    // A second undo shows that the redo left the step able to be undone again, also where it had
    // to insert or delete rows.
    QVERIFY(f.operations.undo());
    QCOMPARE(f.file(), original);
    QVERIFY(!f.operations.undo()); // nothing more
    // Only errors are ruled out, since the delete case does show its question.
    QVERIFY(f.dialogs.shown.filter(QStringLiteral("error")).isEmpty());
}

void TestJobsOperations::reportedJobAsksOnce_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("asks");
    QTest::newRow("date") << Operation([](JobsOperations& o) { return o.setDate(2, QDate(2024, 5, 5)); }) << true;
    QTest::newRow("duration") << Operation([](JobsOperations& o) { return o.setDuration(2, 60000); }) << true;
    // Only job 2 of the three is reported; the whole move still asks a single time and, after a
    // No, moves none of them.
    QTest::newRow("reference") << Operation([](JobsOperations& o) {
        return o.move({1, 2, 4}, QStringLiteral("Bolt"));
    }) << true;
    QTest::newRow("notes") << Operation([](JobsOperations& o) { return o.setNotes(2, QStringLiteral("x")); }) << false;
    QTest::newRow("unreported job") << Operation([](JobsOperations& o) { return o.setDate(1, QDate(2024, 5, 5)); })
                                    << false;
}

// A reported job's date, time or reference changes only after a Yes (Enter and Escape say No).
void TestJobsOperations::reportedJobAsksOnce()
{
    QFETCH(Operation, operation);
    QFETCH(bool, asks);
    Fixture f;
    const QStringList original = f.file();
    f.dialogs.answerYes = false;
    // With No as the answer, an operation that asks must return false, and one that doesn't ask
    // must succeed.
    QCOMPARE(operation(f.operations), !asks);
    const QStringList question{QStringLiteral("question: Verdalo: This job was already reported. Change it anyway?")};
    QCOMPARE(f.dialogs.shown, asks ? question : QStringList{});
    if (!asks)
        return;
    QCOMPARE(f.dialogs.defaults, QList<DefaultAnswer>{DefaultAnswer::No});
    QCOMPARE(f.file(), original);
    QCOMPARE(f.history.stack().count(), 0);
    // The same operation again on the same fixture, so the earlier No must not have left anything
    // that blocks it.
    f.dialogs.answerYes = true;
    QVERIFY(operation(f.operations));
    QVERIFY(f.file() != original);
}

void TestJobsOperations::deleteAsks()
{
    Fixture f;
    const QStringList original = f.file();
    f.dialogs.answerYes = false;
    // The total is the jobs' time added up: 3600000 + 1800000 ms is 01:30:00. Job 2 is reported,
    // yet the delete question is the only one shown.
    QVERIFY(!f.operations.remove({1, 2}, QStringLiteral("Acme")));
    QVERIFY(!f.operations.remove({4}, QStringLiteral("Acme")));
    QCOMPARE(f.dialogs.shown, (QStringList{QStringLiteral("question: Verdalo: Delete 2 jobs of Acme (01:30:00)?"),
                                           QStringLiteral("question: Verdalo: Delete 1 job of Acme (00:30:00)?")}));
    QCOMPARE(f.dialogs.defaults, (QList<DefaultAnswer>{DefaultAnswer::No, DefaultAnswer::No}));
    QCOMPARE(f.file(), original);
    // The D-Bus Remove asks nothing.
    QVERIFY(f.operations.remove({4}, QStringLiteral("Acme"), false));
    // Still the two questions from before: the last call added none.
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.file().size(), original.size() - 1);
}

// A new name becomes a reference with the default rate, as Stop adds one; the lists and windows hear of it.
void TestJobsOperations::moveToANewNameMakesTheReference()
{
    Fixture f;
    f.settings.defaultRate = 75;
    QSignalSpy added(&f.operations, &JobsOperations::referenceAdded);
    QSignalSpy changed(&f.operations, &JobsOperations::jobsChanged);
    TraceCapture capture;
    // The apostrophe is dropped from the name, so the reference is stored as OBrien.
    QVERIFY(f.operations.move({1, 4}, QStringLiteral("O'Brien")));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rowid, name, rate FROM refs;")).last(), QStringLiteral("3|OBrien|75"));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rowid FROM jobs WHERE refid=3;")), (QStringList{"1", "4"}));
    QCOMPARE(added.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].value<std::vector<qint64>>(), (std::vector<qint64>{1, 4}));
    // Both the reference the jobs left (1) and the one they joined (3) are named, so that listings
    // of either can follow.
    QCOMPARE(changed[0][1].value<std::vector<qint64>>(), (std::vector<qint64>{1, 3}));
    QVERIFY(capture.lines.contains(QStringLiteral("Added Rec:3>>OBrien rate 75")));
    // The update writes every field of the job, not just the reference that changed. The key
    // column is rowid in SQLite and id on a shared database.
    QVERIFY(capture.lines.contains(
        QStringLiteral("UPDATE jobs SET refid=3, datetime='20240101', duration=3600000, checked=0, \"desc\"='one' ") +
        f.db.sqlFor(QStringLiteral("WHERE rowid=1;"), QStringLiteral("WHERE id=1;"))));

    // The undo takes the reference away again, and the lists refill.
    QVERIFY(f.operations.undo());
    QCOMPARE(f.home.rows(QStringLiteral("SELECT name FROM refs;")), (QStringList{"Acme", "Bolt"}));
    // The signal comes on the undo too, when the reference is taken away: once for the move, once
    // for its undo.
    QCOMPARE(added.count(), 2);
}

// A job deleted, its row id taken by a Save, the delete undone: the job comes back under a new id, and the
// history finds it there for every later step, and the Save's job under the old one.
void TestJobsOperations::undoFindsARowTakenSince()
{
    if (onSharedBackend())
        QSKIP("a shared database never gives a deleted job's id to a new one");
    Fixture f;
    const QString sql = QStringLiteral("SELECT rowid, desc FROM jobs WHERE rowid>=4;");
    // Job 4 has the highest row id, so once it is deleted SQLite gives 4 to the next job inserted.
    QVERIFY(f.operations.remove({4}, QStringLiteral("Acme"), false));
    QVERIFY(timing::recordJob(f.db, 1, 1000, QStringLiteral("saved"), QDate(2024, 3, 1)));
    QSignalSpy changed(&f.operations, &JobsOperations::jobsChanged);
    QVERIFY(f.operations.undo());
    QCOMPARE(f.home.rows(sql), (QStringList{"4|saved", "5|four"}));
    // Both ids are reported: the old one, where another job now lives, and the new one.
    QCOMPARE(changed[0][0].value<std::vector<qint64>>(), (std::vector<qint64>{4, 5}));
    // The redo must delete the job at 5, where the undo put it; going by the id first recorded
    // would delete the saved job instead.
    QVERIFY(f.operations.redo());
    QCOMPARE(f.home.rows(sql), QStringList{"4|saved"});
    QVERIFY(f.operations.undo());

    // One edit to each job, so the undos and redos below would show a mix-up of the two ids.
    QVERIFY(f.operations.setNotes(5, QStringLiteral("four, edited")));
    QVERIFY(f.operations.setNotes(4, QStringLiteral("saved, edited")));
    QVERIFY(f.operations.undo());
    QVERIFY(f.operations.undo());
    QCOMPARE(f.home.rows(sql), (QStringList{"4|saved", "5|four"}));
    QVERIFY(f.operations.redo());
    QVERIFY(f.operations.redo());
    QCOMPARE(f.home.rows(sql), (QStringList{"4|saved, edited", "5|four, edited"}));
}

// A lock held elsewhere: the change is refused with the window's error and its cause, nothing half-done.
// A job a timer's Save wrote is told as a change of its reference, and leaves nothing to undo.
void TestJobsOperations::jobWrittenElsewhereIsFollowed()
{
    Fixture f;
    // Inserted with plain SQL, past the operations, so they know nothing of job 5 until jobWritten
    // is called.
    QVERIFY(f.db.execute(QStringLiteral(
        "INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") VALUES (2, '20240105', 60000, 0, 'saved');")));
    QSignalSpy changed(&f.operations, &JobsOperations::jobsChanged);
    f.operations.jobWritten(5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<std::vector<qint64>>(), std::vector<qint64>{5});
    // Only the job's id was passed in; its reference, 2, is looked up from the stored row.
    QCOMPARE(changed.at(0).at(1).value<std::vector<qint64>>(), std::vector<qint64>{2});
    f.operations.jobWritten(99); // not there: nobody needs to follow it
    QCOMPARE(changed.size(), 1);
    QVERIFY(!f.history.canUndo());
}

void TestJobsOperations::failedChangeIsTold()
{
    Fixture f;
    const QStringList original = f.file();
    store::Database other;
    QVERIFY(f.home.holdLock(other, TempDataHome::Lock::Writes));
    // A short wait, so that each refused write gives up after 50 ms and the test doesn't sit out a
    // longer one.
    f.db.setLockWaitMs(50);
    // This and the next call would first have to create Cato; the dump compared at the end shows
    // that no such reference stayed behind.
    QVERIFY(!f.operations.move({1, 4}, QStringLiteral("Cato")));
    QVERIFY(!f.operations.add(QStringLiteral("Cato"), QDate(2024, 1, 1), 1000, QString()));
    QVERIFY(!f.operations.setReported({1}, true));
    const QString error = QStringLiteral("error: Error changing the jobs!\nNothing was changed.\nAnother program holds "
                                         "a lock on %1.")
                              .arg(f.home.lockedPlace());
    // Exactly one error for each refused call.
    QCOMPARE(f.dialogs.shown, (QStringList{error, error, error}));
    QVERIFY(other.execute(QStringLiteral("ROLLBACK;")));
    QCOMPARE(f.file(), original);
    QCOMPARE(f.history.stack().count(), 0);
}

// An undo or redo that fails leaves the stack where it was, however it was asked, and can be tried again.
void TestJobsOperations::failedUndoLeavesTheStack()
{
    Fixture f;
    QVERIFY(f.operations.setNotes(1, QStringLiteral("changed")));
    const QStringList changed = f.file();
    store::Database other;
    QVERIFY(f.home.holdLock(other, TempDataHome::Lock::Writes));
    f.db.setLockWaitMs(50);

    QVERIFY(!f.operations.undo());
    // Index 1 means the notes change still counts as done, so it can be undone again.
    QCOMPARE(f.history.stack().index(), 1);
    QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("error: Error undoing Change the notes!\nNothing was "
                                                         "changed.\nAnother program holds a lock on %1.")
                                              .arg(f.home.lockedPlace())});
    // The stack's own action (as a menu runs it): put back once the event loop turns.
    f.history.stack().undo();
    // QUndoStack lowers its index whether or not the step's own undo worked, so here the repair
    // comes later, and the check has to let the event loop run.
    QTRY_COMPARE(f.history.stack().index(), 1);
    QCOMPARE(f.file(), changed);

    QVERIFY(other.execute(QStringLiteral("ROLLBACK;")));
    // With the lock gone the same direct call goes through, and the index is 0 at once with
    // nothing to put back.
    f.history.stack().undo();
    QCOMPARE(f.history.stack().index(), 0);
    QVERIFY(f.file() != changed);
    QVERIFY(f.operations.redo());
    QCOMPARE(f.file(), changed);
}

// The test class is declared in a .cpp with Q_OBJECT, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TestJobsOperations)
#include "tst_jobsoperations.moc"
