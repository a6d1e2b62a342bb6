/*
 * Checks that edits to stored jobs can be applied, reverted and applied again without losing a
 * value or its type. A test reads rows into a JobChange's before list, shapes its after list, and
 * passes the change with one RowIds object to apply and revert. That object must be kept for the
 * life of the change, since it records where a job went when its row id was taken. Other tests
 * cover reading, large changes written in few statements, references added with a change, and
 * failures that must leave the table as it was.
 */
#include "maintenance/jobedits.h"

#include "store/database.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "timing/jobs.h"
#include "tracecapture.h"

#include <QTest>

#include <functional>

using namespace maintenance;

namespace {
// Values of every storage class where a hand-made or older file may hold them.
const QString data = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                    "INSERT INTO refs VALUES ('Bolt', 30);"
                                    "INSERT INTO jobs VALUES (1, '20240101', 60000, 0, 'plain');"
                                    "INSERT INTO jobs VALUES (1, NULL, '90 s', NULL, NULL);"
                                    "INSERT INTO jobs VALUES ('x', '2024', 1.5, 'yes', X'00FF');"
                                    "INSERT INTO jobs VALUES (2, '20240301', 120000, 1, 'reported');");
// The same rows where each column holds values of its own type alone, as in a shared database.
const QString typedData = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                         "INSERT INTO refs VALUES ('Bolt', 30);"
                                         "INSERT INTO jobs VALUES (1, '20240101', 60000, 0, 'plain');"
                                         "INSERT INTO jobs VALUES (1, NULL, 90000, NULL, NULL);"
                                         "INSERT INTO jobs VALUES (1, '2024', 1500, 2, '');"
                                         "INSERT INTO jobs VALUES (2, '20240301', 120000, 1, 'reported');");

struct Store {
    Store()
    {
        // Rows 1 to 4 play the same parts in both sets, so the tests can use the same ids on
        // either backend.
        QVERIFY(home.writeDatabase(currentSchemaSql(45, 15) + (onSharedBackend() ? typedData : data)));
        QVERIFY(home.openDatabase(db));
    }
    // Every row with each value as SQLite spells it, so a type that changed shows ('5' against 5).
    QStringList jobs() const
    {
        // Casts and coalesce make PostgreSQL spell a value as SQLite's quote() does: bare numbers,
        // quoted text and the word NULL.
        if (onSharedBackend())
            return home.rows(QStringLiteral("SELECT id, coalesce(refid::text, 'NULL'), quote_nullable(datetime), "
                                            "coalesce(duration::text, 'NULL'), coalesce(checked::text, 'NULL'), "
                                            "quote_nullable(desc) FROM jobs ORDER BY id;"));
        return home.rows(QStringLiteral("SELECT rowid, quote(refid), quote(datetime), quote(duration), "
                                        "quote(checked), quote(desc) FROM jobs ORDER BY rowid;"));
    }
    QStringList refs() const
    {
        return home.rows(onSharedBackend()
                             ? QStringLiteral("SELECT id, quote_nullable(name), coalesce(rate::text, 'NULL') FROM refs "
                                              "ORDER BY id;")
                             : QStringLiteral("SELECT rowid, quote(name), quote(rate) FROM refs;"));
    }
    std::vector<StoredJob> read(const std::vector<qint64>& ids)
    {
        // A failed read gives no rows, just like ids that are not there, so the tests notice it by
        // the size or by at(0).
        const auto rows = readStoredJobs(db, ids);
        if (!rows)
            return {};
        return *rows;
    }

    TempDataHome home;
    store::Database db;
    TraceCapture capture;
};
} // namespace

class TestJobEdits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEveryType();
    void manyRowsReadAsFew();
    void applyRevertApply_data();
    void applyRevertApply();
    void manyWrittenInFewStatements_data();
    void manyWrittenInFewStatements();
    void revertFindsItsRowTakenSince();
    void newJobIsWhatASaveWrites();
    void referenceGoesAndComesWithItsChange();
    void lockHeldElsewhereChangesNothing();
    void failureHalfWayChangesNothing();
};

void TestJobEdits::readsEveryType()
{
    if (onSharedBackend())
        QSKIP("SQLite's loose types: a shared database's columns hold values of their own type alone");
    Store s;
    const std::vector<StoredJob> rows = s.read({2, 3, 99});
    QCOMPARE(rows.size(), size_t(2)); // 99 is not there
    QCOMPARE(rows[0].rowId, 2);
    QVERIFY(rows[0].dateTime.isNull());
    // '90 s' must arrive as text: turned into a number, it could not be written back as it was.
    QCOMPARE(rows[0].duration.metaType().id(), QMetaType::QString);
    QVERIFY(rows[0].checked.isNull());
    QCOMPARE(rows[1].refId, QVariant(QStringLiteral("x")));
    QCOMPARE(rows[1].duration, QVariant(1.5));
    // The length is given because the first byte is zero; as a plain C string the value would end
    // there and be empty.
    QCOMPARE(rows[1].desc, QVariant(QByteArray("\x00\xff", 2)));
}

// Many rows are read in one pass over their range: the same rows, in the order asked, a missing one left out.
void TestJobEdits::manyRowsReadAsFew()
{
    Store s;
    QVERIFY(
        s.db.executeScript(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                          "i < 100) INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                          "SELECT 2, NULL, i, 0, 'n' || i FROM n;")));
    // Id 200 does not exist and stands first, so every result is one place behind its id: many[0]
    // is the job with id 104, which is ids[1].
    std::vector<qint64> ids{200};
    // Descending, so rows handed back in table order would fail the comparison. The 4 rows of the
    // Store and the 100 added make ids 1 to 104.
    for (qint64 id = 104; id >= 1; id -= 1)
        ids.push_back(id);
    const std::vector<StoredJob> many = s.read(ids);
    QCOMPARE(many.size(), size_t(104));
    for (size_t i = 0; i < many.size(); ++i)
        QVERIFY(many[i] == s.read({ids[i + 1]}).at(0));
}

using Edit = std::function<void(JobChange&)>;
// Lets a std::function travel in a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Edit)

void TestJobEdits::applyRevertApply_data()
{
    // The ids are the rows read into the change, the edit alters its after list, which starts as a
    // copy of before, and the last column is the whole table expected afterwards, untouched rows
    // included.
    QTest::addColumn<std::vector<qint64>>("ids");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("changed");

    // Rows 2 and 3 as each backend holds them: odd values in a file, values of their columns' types in a
    // shared database.
    const bool shared = onSharedBackend();
    // Builds row 2 as jobs() prints it, with only the reference and the mark variable: second("1",
    // "NULL") gives "2|1|NULL|'90 s'|NULL|NULL" for a file.
    const auto second = [shared](const char* refid, const char* checked) {
        return QStringLiteral("2|%1|NULL|%2|%3|NULL")
            .arg(QLatin1String(refid), shared ? QStringLiteral("90000") : QStringLiteral("'90 s'"),
                 QLatin1String(checked));
    };
    // The same for row 3: third("2", "'yes'") gives "3|2|'2024'|1.5|'yes'|X'00FF'" for a file.
    const auto third = [shared](const char* refid, const char* checked) {
        return shared ? QStringLiteral("3|%1|'2024'|1500|%2|''").arg(QLatin1String(refid), QLatin1String(checked))
                      : QStringLiteral("3|%1|'2024'|1.5|%2|X'00FF'").arg(QLatin1String(refid), QLatin1String(checked));
    };
    const QString refidX = shared ? QStringLiteral("1") : QStringLiteral("'x'");
    const QString checkedYes = shared ? QStringLiteral("2") : QStringLiteral("'yes'");
    const QString row2 = second("1", "NULL");
    const QString row3 = third(qPrintable(refidX), qPrintable(checkedYes));

    QTest::newRow("one value") << std::vector<qint64>{1} << Edit([](JobChange& c) {
        c.after[0].duration = qlonglong(75000);
    }) << QStringList{"1|1|'20240101'|75000|0|'plain'", row2, row3, "4|2|'20240301'|120000|1|'reported'"};
    // Only refid may differ afterwards; the odd duration, mark and blob in these rows must come
    // through an update untouched.
    QTest::newRow("moved to another reference")
        << std::vector<qint64>{2, 3} << Edit([](JobChange& c) {
               for (StoredJob& row : c.after)
                   row.refId = qlonglong(2);
           })
        << QStringList{"1|1|'20240101'|60000|0|'plain'", second("2", "NULL"), third("2", qPrintable(checkedYes)),
                       "4|2|'20240301'|120000|1|'reported'"};
    // A row in before that is missing from after is deleted, so the revert has to insert it again
    // with its odd types and its old id.
    QTest::newRow("odd rows deleted") << std::vector<qint64>{2, 3} << Edit([](JobChange& c) {
        c.after.clear();
    }) << QStringList{"1|1|'20240101'|60000|0|'plain'", "4|2|'20240301'|120000|1|'reported'"};
    // The reverse case: before is empty, so a row found only in after is inserted.
    QTest::newRow("added") << std::vector<qint64>{} << Edit([](JobChange& c) {
        c.after.push_back(newJob(2, QDate(2024, 5, 6), 1000, QStringLiteral("new")));
        // Set to the id that follows the four existing rows, because the test later expects the
        // change's ids to be the real ones.
        c.after.back().rowId = 5;
    })
                           << QStringList{"1|1|'20240101'|60000|0|'plain'", row2, row3,
                                          "4|2|'20240301'|120000|1|'reported'", "5|2|'20240506'|1000|0|'new'"};
    QTest::newRow("every row marked, whatever it held")
        << std::vector<qint64>{1, 2, 3, 4} << Edit([](JobChange& c) {
               for (StoredJob& row : c.after)
                   row.checked = qlonglong(1);
           })
        << QStringList{"1|1|'20240101'|60000|1|'plain'", second("1", "1"), third(qPrintable(refidX), "1"),
                       "4|2|'20240301'|120000|1|'reported'"};
    // A shared database's columns take neither a blob nor a text in checked.
    if (!shared)
        QTest::newRow("nulls and blobs written") << std::vector<qint64>{1} << Edit([](JobChange& c) {
            c.after[0].dateTime = QVariant();
            c.after[0].desc = QByteArray("\x01", 1);
            // Text that reads as a number is expected back as the bare number 1, while 'yes' keeps
            // its quotes in the same column. SQLite makes this conversion for columns with numeric
            // affinity.
            c.after[0].checked = QStringLiteral("1");
        }) << QStringList{"1|1|NULL|60000|1|X'01'", row2, row3, "4|2|'20240301'|120000|1|'reported'"};
}

// Each change put on, taken off and put on again: the file each time exactly as before, row by row and type
// by type.
void TestJobEdits::applyRevertApply()
{
    QFETCH(std::vector<qint64>, ids);
    QFETCH(Edit, edit);
    QFETCH(QStringList, changed);
    Store s;
    const QStringList original = s.jobs();
    JobChange change;
    change.before = s.read(ids);
    change.after = change.before;
    edit(change);
    // One object for all three steps: the second apply looks up its rows through what the revert
    // noted.
    RowIds rowIds;

    QVERIFY(change.apply(s.db, rowIds));
    QCOMPARE(s.jobs(), changed);
    QVERIFY(change.revert(s.db, rowIds));
    QCOMPARE(s.jobs(), original);
    QVERIFY(change.apply(s.db, rowIds));
    QCOMPARE(s.jobs(), changed);
    // Nothing else wrote in between, so each job must be back under its own id, not merely with
    // the same values under another.
    for (const qint64 id : change.rowIds())
        QCOMPARE(rowIds.current(id), id);
}

void TestJobEdits::manyWrittenInFewStatements_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("compact");
    // The first form carries full rows in before and after; the second leaves both empty and
    // carries the ids with their old marks in change.checked. Both have to lead to the same
    // statements.
    QTest::newRow("marked, as whole rows") << false << false;
    QTest::newRow("marked, as ids and old values") << false << true;
    QTest::newRow("deleted") << true << false;
}

// A marking or deletion of many jobs: runs of consecutive ids as ranges, the others in lists, each statement
// traced with its values; taken back exactly, type by type, a row of another job in a range's gap untouched.
void TestJobEdits::manyWrittenInFewStatements()
{
    QFETCH(bool, deleted);
    QFETCH(bool, compact);
    Store s;
    // Rows 5 to 20,004: a third unreported as NULL, a third as 0, a third as the text 'no' (on a shared
    // database, whose column takes no text, as 2).
    const QString third = onSharedBackend() ? QStringLiteral("2") : QStringLiteral("'no'");
    // Row id is i + 4, so the marks run 0, 'no', NULL from row 5 on: row 5 has i = 1 and gets 0,
    // row 6 has i = 2 and gets 'no', row 7 has i = 3 and gets NULL.
    QVERIFY(s.db.executeScript(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) INSERT INTO "
                       "jobs (refid, datetime, duration, checked, \"desc\") SELECT 1, '20240101', i, CASE i % 3 WHEN "
                       "0 THEN NULL WHEN 1 THEN 0 ELSE %1 END, 'n' || i FROM n;")
            .arg(third)));
    // A long run (5 to 10,004), then every other row but one in ten (other rows in between).
    std::vector<qint64> ids;
    for (qint64 id = 5; id <= 10004; ++id)
        ids.push_back(id);
    // Takes 10007 and 10009, leaves out 10011, goes on with 10013. No two of these ids are
    // consecutive, so none of them can be joined into a range. With the 10,000 of the long run
    // they make 13,999 ids.
    for (qint64 id = 10007; id <= 20004; id += 2)
        if (id % 10 != 1)
            ids.push_back(id);
    const QStringList original = s.jobs();
    JobChange change;
    change.before = s.read(ids);
    QCOMPARE(change.before.size(), ids.size());
    if (compact) {
        change.checked.to = qlonglong(1);
        for (const StoredJob& row : change.before)
            change.checked.add(row);
        // Cleared only after every row was added. From here on the change knows its rows through
        // checked alone, and rowIds() must still name them all.
        change.before.clear();
        // Three old values (NULL, 0 and 'no'), one reference.
        QCOMPARE(change.checked.values.size(), size_t(3));
        QCOMPARE(change.checked.referenceIds, std::vector<qint64>{1});
        QCOMPARE(change.rowIds().size(), ids.size());
    } else if (!deleted) {
        change.after = change.before;
        for (StoredJob& row : change.after)
            row.checked = qlonglong(1);
    }
    RowIds rowIds;
    // Drops the lines traced while the rows were set up and read, so the count below covers apply
    // alone.
    s.capture.lines.clear();
    QVERIFY(change.apply(s.db, rowIds));
    const QString verb =
        deleted ? QStringLiteral("DELETE FROM jobs WHERE ") : QStringLiteral("UPDATE jobs SET checked=1 WHERE ");
    // A filtered copy, so it survives the clearing of the captured lines further down.
    const QStringList written = s.capture.lines.filter(verb);
    // One statement for the long run leaves at most two for the 3,999 scattered ids; a statement
    // per row would be thousands.
    QVERIFY2(written.size() <= 3, qPrintable(QString::number(written.size())));
    // Taken back, one old value at a time.
    if (compact) {
        s.capture.lines.clear();
        QVERIFY(change.revert(s.db, rowIds));
        QCOMPARE(s.jobs(), original);
        // Each old value needs statements of its own, as an UPDATE here sets one value: nine
        // allows three for each of the three values.
        QVERIFY2(s.capture.lines.filter(QStringLiteral("UPDATE jobs SET checked=")).size() <= 9,
                 qPrintable(s.capture.lines.join(u'\n').left(2000)));
        // Put on again because the checks after this block expect the table in its changed state,
        // whichever form the change had.
        QVERIFY(change.apply(s.db, rowIds));
    }
    const QString id = s.db.sqlFor(QStringLiteral("rowid"), QStringLiteral("id"));
    // The range stops at 10004: rows 10005 and 10006 belong to no change and must not be swept in.
    QCOMPARE(written.first(), verb + id + QStringLiteral(" BETWEEN 5 AND 10004;"));
    QVERIFY(written.last().startsWith(verb + id + QStringLiteral(" IN (10007,10009,10013,10015,")));
    const QStringList changed = s.jobs();
    // Row 10006 lies between the run and the list, row 10011 in a gap of the list. Both must
    // survive a deletion too.
    QCOMPARE(s.home.rows(QStringLiteral("SELECT count(*) FROM jobs WHERE rowid IN (10006, 10011);")), QStringList{"2"});
    // Their marks are the original ones: 10006 has i = 10002, divisible by 3, so NULL; 10011 has i
    // = 10007, remainder 2, so the third value. Its quotes are removed because this query does not
    // use quote().
    QCOMPARE(s.home.rows(QStringLiteral("SELECT checked IS NULL, checked FROM jobs WHERE rowid IN (10006, 10011) "
                                        "ORDER BY rowid;")),
             (QStringList{QStringLiteral("1|"), QStringLiteral("0|") + QString(third).remove(u'\'')}));
    QVERIFY(change.revert(s.db, rowIds));
    QCOMPARE(s.jobs(), original);
    QVERIFY(change.apply(s.db, rowIds));
    QCOMPARE(s.jobs(), changed);
}

// A deleted job whose row id a Save has taken since comes back under a new one, and the change finds it there.
void TestJobEdits::revertFindsItsRowTakenSince()
{
    if (onSharedBackend())
        QSKIP("a shared database never gives a deleted job's id to a new one");
    Store s;
    JobChange change;
    change.before = s.read({4});
    RowIds ids;
    QVERIFY(change.apply(s.db, ids));
    // Row 4 was the highest, so once it is deleted SQLite gives its id to the next insert. This is
    // what creates the clash.
    QVERIFY(timing::recordJob(s.db, 2, 5000, QStringLiteral("saved since"), QDate(2024, 6, 1)));
    QCOMPARE(s.db.lastInsertRowId(), 4);

    s.capture.lines.clear();
    QVERIFY(change.revert(s.db, ids));
    QCOMPARE(ids.current(4), 5);
    // The first three rows are not part of the change and are skipped.
    QCOMPARE(s.jobs().mid(3),
             (QStringList{"4|2|'20240601'|5000|0|'saved since'", "5|2|'20240301'|120000|1|'reported'"}));
    // The INSERT names no row id, since 4 is in use; the database picks 5, and the move from 4 to
    // 5 is noted and traced.
    QCOMPARE(s.capture.lines, (QStringList{"INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") VALUES "
                                           "(2,'20240301',120000,1,'reported');",
                                           "Job 4 now at 5", "Jobs changed"}));
    // The Save's job is another job: a change made now knows it by a key of its own.
    const qint64 key = ids.keyOf(4);
    // The number 4 already stands for the deleted and restored job, so the job now in row 4 gets a
    // negative key that no real row id can match. current() turns a key into a row id, keyOf()
    // does the opposite.
    QVERIFY(key < 0);
    QCOMPARE(ids.current(key), 4);
    QCOMPARE(ids.keyOf(5), 4);

    QVERIFY(change.apply(s.db, ids));
    // The change still says 4 but has to delete row 5. Taking the number literally would delete
    // the saved job instead.
    QCOMPARE(s.jobs().mid(3), QStringList{"4|2|'20240601'|5000|0|'saved since'"});
}

void TestJobEdits::newJobIsWhatASaveWrites()
{
    Store s;
    QVERIFY(timing::recordJob(s.db, 2, 3600000, QStringLiteral("12"), QDate(2024, 7, 8)));
    StoredJob expected = newJob(2, QDate(2024, 7, 8), 3600000, QStringLiteral("12"));
    // newJob() is not told a row id, so the one the database gave is filled in: the fifth row
    // after the Store's four.
    expected.rowId = 5;
    const std::vector<StoredJob> saved = s.read({5});
    QCOMPARE(saved.size(), size_t(1));
    QVERIFY(saved[0] == expected);
    // The description "12" looks like a number but has to stay text, both when saved and when
    // read.
    QCOMPARE(saved[0].desc.metaType().id(), QMetaType::QString);
}

// A job moved to a new name: the undo takes the reference away too, unless a job has used it since.
void TestJobEdits::referenceGoesAndComesWithItsChange()
{
    Store s;
    const QStringList refs = s.refs();
    QVERIFY(s.db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('Cato', 60);")));
    JobChange change;
    // The reference is already in the table when the change is first applied, so apply has to
    // accept one that is there as well as bring back one that is gone.
    change.addedReferences = *readReferences(s.db, {3});
    change.before = s.read({1});
    change.after = change.before;
    change.after[0].refId = qlonglong(3);
    RowIds ids;
    QVERIFY(change.apply(s.db, ids));
    const QStringList moved = s.jobs();

    QVERIFY(change.revert(s.db, ids));
    QCOMPARE(s.refs(), refs);
    QVERIFY(change.apply(s.db, ids));
    // It returns under id 3 with its name and rate; under another id the moved job would point to
    // nothing.
    QCOMPARE(s.refs(), refs + QStringList{"3|'Cato'|60"});
    QCOMPARE(s.jobs(), moved);

    QVERIFY(timing::recordJob(s.db, 3, 1000, QStringLiteral("since"), QDate(2024, 8, 1)));
    QVERIFY(change.revert(s.db, ids));
    // The job saved since still uses reference 3, so the revert leaves the reference in place and
    // only moves job 1 back.
    QCOMPARE(s.refs(), refs + QStringList{"3|'Cato'|60"});
    QCOMPARE(s.jobs().first(), QStringLiteral("1|1|'20240101'|60000|0|'plain'"));
    QVERIFY(change.apply(s.db, ids));
    QCOMPARE(s.jobs().first(), QStringLiteral("1|3|'20240101'|60000|0|'plain'"));
}

void TestJobEdits::lockHeldElsewhereChangesNothing()
{
    Store s;
    const QStringList original = s.jobs();
    JobChange change;
    change.before = s.read({1, 4});
    change.after = change.before;
    // One update (row 1) and one deletion (row 4, dropped from after below), so a change that got
    // only partly through would show in the table.
    change.after[0].desc = QStringLiteral("changed");
    change.after.pop_back();
    store::Database other;
    QVERIFY(s.home.holdLock(other, TempDataHome::Lock::Writes));
    // A short wait, so that apply gives up on the held lock after about 50 ms.
    s.db.setLockWaitMs(50);
    RowIds ids;

    QVERIFY(!change.apply(s.db, ids));
    QVERIFY(store::isLockError(s.db.lastError()));
    QVERIFY(s.capture.lines.contains(QStringLiteral("Error changing jobs!")));
    QVERIFY(other.execute(QStringLiteral("ROLLBACK;")));
    QCOMPARE(s.jobs(), original);
    // The same change and the same RowIds work once the lock is gone: a failed apply must leave
    // nothing behind in either that stops a retry.
    QVERIFY(change.apply(s.db, ids));
    QCOMPARE(s.jobs().size(), 3);
}

// The second statement fails: the first is undone with it.
void TestJobEdits::failureHalfWayChangesNothing()
{
    Store s;
    // The trigger refuses row 4 alone, so deleting row 1 meets no objection and has to be undone
    // because of the other row.
    QVERIFY(s.db.executeScript(refusingTriggerSql(
        QStringLiteral("keep"), QStringLiteral("BEFORE DELETE"), QStringLiteral("jobs"), QStringLiteral("kept"),
        s.db.sqlFor(QStringLiteral("old.rowid=4"), QStringLiteral("OLD.id=4")))));
    const QStringList original = s.jobs();
    JobChange change;
    // The after list stays empty, which makes this a deletion of both rows.
    change.before = s.read({1, 4});
    RowIds ids;
    QVERIFY(!change.apply(s.db, ids));
    // The error kept is the trigger's own message; undoing the change must not overwrite it.
    QCOMPARE(s.db.lastError().message, QStringLiteral("kept"));
    QCOMPARE(s.jobs(), original);
}

QTEST_GUILESS_MAIN(TestJobEdits)
#include "tst_jobedits.moc"
