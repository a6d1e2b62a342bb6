/*
 * Checks listing, finding, adding and registering references against a temporary database, on
 * SQLite or on a shared PostgreSQL server. OpenDatabase prepares the schema plus a few rows for a
 * test and captures traces from the start, so a test can compare the result, the table and the
 * trace lines. A recurring concern is telling three answers apart: found, not there, and could not
 * be read. Registering builds on that difference, because taking a failed look-up for a miss would
 * add a second row for the same name.
 */
#include "timing/references.h"

#include "store/database.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "tracecapture.h"

#include <QTest>

using namespace timing;

namespace {
// The members are built before the constructor body runs, so the capture is already listening
// while the database is written and opened. Tests that compare the whole trace without clearing it
// rely on opening to leave no lines.
struct OpenDatabase {
    explicit OpenDatabase(const QString& extraSql)
    {
        QVERIFY(home.writeDatabase(currentSchemaSql() + extraSql));
        QVERIFY(home.openDatabase(db));
    }
    TempDataHome home;
    store::Database db;
    TraceCapture capture;
    // Must be declared after the capture it refers to, since members are initialised in the order
    // they are declared.
    QStringList& traces = capture.lines;
};

QStringList names(const std::vector<Reference>& refs)
{
    QStringList out;
    for (const Reference& r : refs)
        out << r.name;
    return out;
}
} // namespace

class TestReferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listedInUpperCaseNameOrder();
    void foldsOnlyAsciiLetters_data();
    void foldsOnlyAsciiLetters();
    void lookUp_data();
    void lookUp();
    void namesAreBoundNotSpliced();
    void lockedLookUpIsAFailureNotAMiss();
    void registerAtStop_data();
    void registerAtStop();
    void sharedRateWrittenOnlyWhenChanged_data();
    void sharedRateWrittenOnlyWhenChanged();
    void cleaning();
};

void TestReferences::listedInUpperCaseNameOrder()
{
    OpenDatabase t(QStringLiteral("INSERT INTO refs VALUES ('banana', 5);"
                                  "INSERT INTO refs VALUES ('cherry', NULL);"
                                  "INSERT INTO refs VALUES ('Apple', 7);"));
    // Row ids follow the inserts, not the listing: Apple comes first in the list but was added
    // third, so its id is 3.
    const auto refs = listReferences(t.db);
    QVERIFY(refs);
    QCOMPARE(names(*refs), (QStringList{"Apple", "banana", "cherry"}));
    QCOMPARE(refs->at(0).rate, QStringLiteral("7"));
    QCOMPARE(refs->at(0).rowId, qint64(3));
    QCOMPARE(refs->at(2).rate, QString()); // an absent rate shows as an empty cell

    (void)t.db.execute(QStringLiteral("DROP TABLE refs;"));
    // A list that cannot be read has to differ from an empty one, so the result holds no value at
    // all.
    QVERIFY(!listReferences(t.db));
}

// Either database gives the order SQLite's upper() gives: the ASCII letters folded and nothing else, then
// byte by byte, names that fold alike in the order they were added.
void TestReferences::foldsOnlyAsciiLetters_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    // The underscore is 0x5F, between Z (0x5A) and a (0x61). Folding to upper case puts it after A
    // and Z; folding to lower case would put it first.
    QTest::newRow("underscore after the letters") << QStringList{"_b", "a", "Z"} << QStringList{"a", "Z", "_b"};
    // In UTF-8 the capital is C3 89 and the small letter C3 A9, so both sort after ZEBRA and the
    // capital comes first. If they were folded alike they would tie, and the small one, added
    // earlier, would lead.
    QTest::newRow("accented letters not folded") << QStringList{"\u00e9clair", "Eclair", "zebra", "\u00c9clair"}
                                                 << QStringList{"Eclair", "zebra", "\u00c9clair", "\u00e9clair"};
    // The first three all fold to ABC and tie, so they stay in the order they were added; ABD
    // follows.
    QTest::newRow("same letters in other cases as added")
        << QStringList{"abc", "ABC", "Abc", "abd"} << QStringList{"abc", "ABC", "Abc", "abd"};
    QTest::newRow("digits and sharp s") << QStringList{"stra\u00dfe", "Strasse", "1st"}
                                        << QStringList{"1st", "Strasse", "stra\u00dfe"};
}

void TestReferences::foldsOnlyAsciiLetters()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    OpenDatabase t(QString{});
    for (const QString& name : added)
        QVERIFY(t.db.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES (?, 1);"), {name}));
    const auto refs = listReferences(t.db);
    QVERIFY(refs);
    QCOMPARE(names(*refs), listed);
}

void TestReferences::lookUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("storedRate"); // 0: no rate is stored
    QTest::addColumn<bool>("exists");
    QTest::addColumn<qint64>("rowId");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("storedRates");
    QTest::newRow("found") << "Smith" << 0 << true << qint64(2) << 40 << "30,40,0";
    // The expected rate is the 40 read before storing, while the last column shows the table
    // afterwards: 55 has replaced 40 in that row alone.
    QTest::newRow("rate stored") << "Smith" << 55 << true << qint64(2) << 40 << "30,55,0";
    QTest::newRow("case counts") << "SMITH" << 0 << false << qint64(0) << 0 << "30,40,0";
    QTest::newRow("trailing space counts") << "Smith " << 0 << false << qint64(0) << 0 << "30,40,0";
    // A rate of 0 and no reference at all are no longer the same answer.
    QTest::newRow("rate 0 stored") << "Zed" << 0 << true << qint64(3) << 0 << "30,40,0";
    // A miss has row id 0, which matches no row. Storing a rate under it still reports success and
    // traces the update, yet the three rates stay as they were.
    QTest::newRow("no match stores nothing") << "Nobody" << 99 << false << qint64(0) << 0 << "30,40,0";
}

void TestReferences::lookUp()
{
    QFETCH(QString, name);
    QFETCH(int, storedRate);
    QFETCH(bool, exists);
    QFETCH(qint64, rowId);
    QFETCH(int, rate);
    QFETCH(QString, storedRates);
    OpenDatabase t(QStringLiteral("INSERT INTO refs VALUES ('smith', 30);"
                                  "INSERT INTO refs VALUES ('Smith', 40);"
                                  "INSERT INTO refs VALUES ('Zed', 0);"));
    const Found found = findReference(t.db, name);
    QVERIFY(!found.failed);
    QCOMPARE(found.exists, exists);
    QCOMPARE(found.rowId, rowId);
    QCOMPARE(found.rate, rate);
    // Uses the id from the look-up, as a caller would, so that a wrong id would show up as a
    // change in another row.
    if (storedRate > 0)
        QVERIFY(storeRate(t.db, found.rowId, storedRate));
    QCOMPARE(t.home.rows(QStringLiteral("SELECT rate FROM refs ORDER BY rowid;")).join(u','), storedRates);
    QCOMPARE(t.traces, storedRate > 0 ? QStringList{QStringLiteral("Updated rate")} : QStringList{});
}

void TestReferences::namesAreBoundNotSpliced()
{
    OpenDatabase t(QString{});
    // The quote and bracket would end a spliced value early and let the DELETE run, and %1 and %2
    // would be filled in if the name passed through a later arg() call.
    const QString name = QStringLiteral("x\"); DELETE FROM system; -- %1 %2");
    const qint64 id = addReference(t.db, name, 12);
    QCOMPARE(id, qint64(1));
    // Finding the name again shows that it was stored character for character.
    QCOMPARE(findReference(t.db, name).rowId, id);
    QCOMPARE(t.traces, QStringList{QStringLiteral("Added Rec:1>>") + name + QStringLiteral(" rate 12")});
    QCOMPARE(t.home.rows(QStringLiteral("SELECT count(*) FROM system;")), QStringList{"1"});

    (void)t.db.execute(QStringLiteral("DROP TABLE refs;"));
    t.traces.clear();
    // Row ids start at 1 here, so 0 is free to mean that nothing was added.
    QCOMPARE(addReference(t.db, QStringLiteral("Acme"), 5), qint64(0));
    QCOMPARE(t.traces, (QStringList{"Error adding to Refs, illegal characters in Acme",
                                    onSharedBackend() ? "PostgreSQL error 42P01 (relation \"refs\" does not exist)"
                                                      : "SQLite error 1 (no such table: refs)"}));
    // With the table gone this is a failure, not an answer that Acme does not exist.
    QVERIFY(findReference(t.db, QStringLiteral("Acme")).failed);
}

// While another connection holds the database locked, a look-up cannot tell whether Acme exists: it
// says it failed, and registering adds nothing (a second Acme would follow once the lock clears).
void TestReferences::lockedLookUpIsAFailureNotAMiss()
{
    OpenDatabase o(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"));
    // Shows the plain miss first: not failed and not there. The locked look-up below must differ
    // from it in the failed flag.
    const Found nobody = findReference(o.db, QStringLiteral("Nobody"));
    QVERIFY(!nobody.failed && !nobody.exists);

    // A short wait keeps the test quick, since each of the three calls made under the lock has to
    // give up before the test can go on.
    o.db.setLockWaitMs(50);
    store::Database elsewhere;
    QVERIFY(o.home.openDatabase(elsewhere));
    // On the server a lock is a table's: one that keeps readers out too.
    if (onSharedBackend())
        QVERIFY(elsewhere.execute(QStringLiteral("BEGIN;")) && elsewhere.execute(QStringLiteral("LOCK TABLE refs;")));
    else
        QVERIFY(elsewhere.execute(QStringLiteral("BEGIN EXCLUSIVE;")));
    const Found locked = findReference(o.db, QStringLiteral("Acme"));
    QVERIFY(locked.failed);
    QVERIFY(!locked.exists);
    // Nor can the list be read: no list at all, not an empty one that would look as if all were gone.
    QVERIFY(!listReferences(o.db));
    // Registering looks the name up first. If it went on after the failure, it might add a second
    // Acme or write the rate 50.
    const Registration registration = registerReference(o.db, QStringLiteral("Acme"), 50);
    QVERIFY(registration.failed);
    QVERIFY(!registration.added);
    // Ends the other connection's transaction and so frees the lock. The same connection must then
    // find Acme again, with one row and its old rate of 45.
    QVERIFY(elsewhere.execute(QStringLiteral("COMMIT;")));

    const Found acme = findReference(o.db, QStringLiteral("Acme"));
    QVERIFY(!acme.failed && acme.exists);
    QCOMPARE(acme.rowId, qint64(1));
    QCOMPARE(o.home.rows(QStringLiteral("SELECT name, rate FROM refs;")), QStringList{"Acme|45"});
}

void TestReferences::registerAtStop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("new name at 40") << "Bolt" << 40 << true << QStringList{"Acme|25", "Bolt|40"};
    QTest::newRow("existing at 40") << "Acme" << 40 << false << QStringList{"Acme|40"};
    // A rate of 0 means none was given, so the stored 25 stays. For a new name there is nothing to
    // keep, and 0 is stored as it is in the next row.
    QTest::newRow("existing with empty or 0 rate keeps its rate") << "Acme" << 0 << false << QStringList{"Acme|25"};
    QTest::newRow("new name with rate 0") << "Bolt" << 0 << true << QStringList{"Acme|25", "Bolt|0"};
    QTest::newRow("lower case is another name") << "acme" << 0 << true << QStringList{"Acme|25", "acme|0"};
}

void TestReferences::registerAtStop()
{
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(bool, added);
    QFETCH(QStringList, rows);
    OpenDatabase t(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    const Registration r = registerReference(t.db, name, rate);
    QCOMPARE(r.added, added);
    // Acme holds row 1, so a new name gets row 2 and an existing one returns the id it already
    // had.
    QCOMPARE(r.rowId, qint64(added ? 2 : 1));
    QCOMPARE(t.home.rows(QStringLiteral("SELECT name, rate FROM refs ORDER BY rowid;")), rows);
}

// On a shared database a rate already stored is not written again (the row keeps its version), yet the
// trace reads as it does for a file.
void TestReferences::sharedRateWrittenOnlyWhenChanged_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("traces");
    // The trace reports an update although the row is left alone; with no rate given, in the last
    // row, there is no trace either.
    QTest::newRow("the stored rate") << 25 << false << "25" << QStringList{"Updated rate"};
    QTest::newRow("another rate") << 40 << true << "40" << QStringList{"Updated rate"};
    QTest::newRow("no rate given") << 0 << false << "25" << QStringList{};
}

void TestReferences::sharedRateWrittenOnlyWhenChanged()
{
    if (!onSharedBackend())
        QSKIP("a shared database's row versions");
    QFETCH(int, rate);
    QFETCH(bool, written);
    QFETCH(QString, stored);
    QFETCH(QStringList, traces);
    OpenDatabase t(QStringLiteral("INSERT INTO refs VALUES ('Acme', 25);"));
    // xmin is PostgreSQL's id of the transaction that wrote this version of the row. An UPDATE
    // changes it even when the new value equals the old, so it reveals a needless write that the
    // rate alone would hide.
    const QString version = QStringLiteral("SELECT xmin::text, rate FROM refs WHERE name='Acme';");
    const QStringList before = t.home.rows(version);
    // Reading the row and opening the database may have left lines; the comparison below is about
    // registering alone.
    t.traces.clear();
    const Registration r = registerReference(t.db, QStringLiteral("Acme"), rate);
    QVERIFY(!r.failed && !r.rateFailed && !r.added);
    const QStringList after = t.home.rows(version);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after != before, written);
    // Each row is read as the version, a bar and the rate, so the second section is the rate.
    QCOMPARE(after.first().section(u'|', 1), stored);
    QCOMPARE(t.traces, traces);
}

void TestReferences::cleaning()
{
    OpenDatabase t(QString{});
    // Both apostrophes go, while the spaces at the ends stay: this function does not trim.
    QCOMPARE(withoutApostrophes(QStringLiteral(" O'Brien's ")), QStringLiteral(" OBriens "));
    traceFirstApostrophe(QStringLiteral("O'Brien's"));
    traceFirstApostrophe(QStringLiteral("Plain"));
    // The apostrophe has index 1 and is reported as 2, so positions count from one. The second
    // apostrophe and the plain name add no line.
    QCOMPARE(t.traces, QStringList{"Quote at:2"});
    QVERIFY(isBlankName(QStringLiteral("   ")));
    QVERIFY(isBlankName(QString()));
    QVERIFY(!isBlankName(QStringLiteral(" a ")));
}

QTEST_GUILESS_MAIN(TestReferences)
#include "tst_references.moc"
