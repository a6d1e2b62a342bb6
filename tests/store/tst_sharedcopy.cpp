/*
 * Copies a timer file into a shared server database and back out, then compares the rows of both
 * files, and checks that a refused or failed copy leaves its target as it was. makeFile() builds
 * the source in a temporary folder, openFresh() supplies an empty shared database with its tables
 * made, and fileRows() turns a file into text lines that can be compared as a list. The cases use
 * the one server behind TestServer::instance(), so a case that stops it must start it again before
 * it returns.
 */
#include "store/backup.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/sharedcopy.h"
#include "store/startup.h"

#include "testserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace store;

namespace {
// A timer.dat with what files hold in practice: gaps in the row ids, a reported, an unreported and a NULL
// flag, jobs of reference 0 and of a deleted reference, notes on several lines and beyond Latin-1.
const char* const fixtureRows = R"(
INSERT INTO system VALUES (75, 15, 'dd/MM/yyyy', '', '');
INSERT INTO refs (rowid, name, rate) VALUES (1, 'Acme', 80), (3, 'Bäckerei Müller', 55), (7, '東京', 120);
INSERT INTO jobs (rowid, refid, datetime, duration, checked, "desc") VALUES
  (1, 1, '20240105', 3600000, 1, 'first'),
  (2, 1, '20240106', 5400000, 0, 'two
lines'),
  (5, 3, '20240107', 60000, NULL, 'Grüße, ça va? 🙂'),
  (6, 0, '20240108', 1000, 0, ''),
  (9, 42, '20240109', 7200000, 1, NULL);
)";

// Gives the path of the new file, or an empty string when a step fails, which callers test with
// isEmpty().
QString makeFile(const QTemporaryDir& dir, const QString& name, const QString& rows)
{
    const QString path = dir.filePath(name);
    // Opening for writing empties a file of that name, so the table statements start from nothing.
    QFile made(path);
    if (!made.open(QIODevice::WriteOnly))
        return {};
    made.close();
    Database db;
    if (!db.open(path))
        return {};
    for (const QString& statement : fileTableStatements()) {
        if (!db.execute(statement))
            return {};
    }
    // The rows go in after the tables exist, so a script needs only its INSERTs; it may also add a
    // table of its own.
    return db.executeScript(rows) ? path : QString();
}

// Every row of the three tables with its row id and each value's type, in row id order.
QStringList fileRows(const QString& path)
{
    Database db;
    if (!db.openReadOnly(path))
        return {QStringLiteral("cannot open")};
    QStringList rows;
    // typeof() tells NULL from an empty text: for "desc", job 6 gives text and job 9 gives null,
    // where the values alone could look alike.
    for (const char* sql : {"SELECT 'refs', rowid, typeof(name), name, typeof(rate), rate FROM refs ORDER BY rowid;",
                            "SELECT 'jobs', rowid, refid, datetime, typeof(duration), duration, typeof(checked), "
                            "checked, typeof(\"desc\"), \"desc\" FROM jobs ORDER BY rowid;",
                            "SELECT 'system', rowid, * FROM system;"}) {
        Query query(db, QString::fromUtf8(sql));
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.columnCount(); ++i)
                columns << query.text(i);
            rows << columns.join(u'|');
        }
    }
    return rows;
}

// A query without a row gives -1, which no count can be, so it never passes for an empty table.
qint64 count(Database& db, const QString& sql)
{
    Query query(db, sql);
    return query.next() ? query.int64(0) : -1;
}

// True only if this call made the tables; a database that already had them is not accepted as
// fresh.
bool openFresh(Database& shared)
{
    Settings defaults;
    return shared.openShared(TestServer::instance().freshDatabase()) &&
           createSharedTablesIfNew(shared, defaults) == SharedSchema::Created;
}
} // namespace

class TestSharedCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void copiedInAndOutGivesTheSameRows();
    void refusedCopiesLeaveTheDatabaseEmpty_data();
    void refusedCopiesLeaveTheDatabaseEmpty();
    void failedCopyOutKeepsTheEarlierFile();
};

void TestSharedCopy::initTestCase()
{
    QVERIFY(TestServer::instance().isRunning());
}

void TestSharedCopy::copiedInAndOutGivesTheSameRows()
{
    QTemporaryDir dir;
    const QString original = makeFile(dir, QStringLiteral("timer.dat"), QString::fromUtf8(fixtureRows));
    QVERIFY(!original.isEmpty());
    Database shared;
    QVERIFY(openFresh(shared));

    const CopyOutcome in = copyFileToShared(original, shared);
    QVERIFY2(in.copied, qPrintable(withCause(in.problem, in.error)));
    // Jobs 6 and 9 count among the five although their references, 0 and 42, are not among the
    // three copied.
    QCOMPARE(in.references, 3);
    QCOMPARE(in.jobs, 5);
    // The settings are the file's, and the next saved job and reference take ids after the copied ones.
    QCOMPARE(count(shared, QStringLiteral("SELECT rnding FROM system;")), 15);
    QVERIFY(shared.execute(
        QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked) VALUES (1, '20240110', 1, 0);")));
    // The highest copied job id is 9, so the next is 10 and the gaps at 3, 4, 7 and 8 stay unused;
    // for references, 7 is followed by 8.
    QCOMPARE(count(shared, QStringLiteral("SELECT max(id) FROM jobs;")), 10);
    QVERIFY(shared.execute(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('New', 1);")));
    QCOMPARE(count(shared, QStringLiteral("SELECT max(id) FROM refs;")), 8);
    // The two trial rows must go again, or the copy out would hold rows that the original file
    // lacks.
    QVERIFY(shared.execute(QStringLiteral("DELETE FROM jobs WHERE id=10;")));
    QVERIFY(shared.execute(QStringLiteral("DELETE FROM refs WHERE id=8;")));

    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    const CopyOutcome out = copySharedToFile(shared, copy);
    QVERIFY2(out.copied, qPrintable(withCause(out.problem, out.error)));
    QCOMPARE(out.jobs, 5);
    // Row ids are part of each line, so the gaps have to survive both copies.
    QCOMPARE(fileRows(copy), fileRows(original));
    QVERIFY(isVerdaloDatabase(copy));
}

void TestSharedCopy::refusedCopiesLeaveTheDatabaseEmpty_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("sharedHoldsAJob");
    QTest::addColumn<QString>("problemNames");

    // Acme and Beta each occur twice and Gamma once, so the problem is expected to name the first
    // two, each once.
    QTest::newRow("a name twice")
        << QStringLiteral("INSERT INTO system VALUES (60, 10, 'MM/dd/yyyy', '', '');"
                          "INSERT INTO refs VALUES ('Acme', 80), ('Beta', 1), ('Acme', 90), ('Beta', 2), ('Gamma', 3);"
                          "INSERT INTO jobs VALUES (1, '20240105', 3600000, 0, 'x');")
        << false << QStringLiteral("Acme, Beta");
    QTest::newRow("a shared database in use")
        << QStringLiteral("INSERT INTO system VALUES (60, 10, 'MM/dd/yyyy', '', '');"
                          "INSERT INTO refs VALUES ('Acme', 80);")
        << true << QStringLiteral("already holds");
    // The three usual tables are there too, but the script stores no settings row and adds a
    // table.
    QTest::newRow("not one of our files")
        << QStringLiteral("CREATE TABLE extra (x INT);") << false << QStringLiteral("not a Verdalo database");
}

void TestSharedCopy::refusedCopiesLeaveTheDatabaseEmpty()
{
    QFETCH(QString, rows);
    QFETCH(bool, sharedHoldsAJob);
    QFETCH(QString, problemNames);
    QTemporaryDir dir;
    const QString file = makeFile(dir, QStringLiteral("timer.dat"), rows);
    QVERIFY(!file.isEmpty());
    Database shared;
    QVERIFY(openFresh(shared));
    // A single job, without any reference, is enough for the shared database to count as in use.
    if (sharedHoldsAJob)
        QVERIFY(shared.execute(
            QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked) VALUES (1, '20240110', 1, 0);")));

    const CopyOutcome outcome = copyFileToShared(file, shared);
    QVERIFY(!outcome.copied);
    QVERIFY2(outcome.problem.contains(problemNames), qPrintable(outcome.problem));
    // No reference may arrive even where the file has some, so a refusal leaves no partial copy;
    // the one job allowed below was there before.
    QCOMPARE(count(shared, QStringLiteral("SELECT count(*) FROM refs;")), 0);
    QCOMPARE(count(shared, QStringLiteral("SELECT count(*) FROM jobs;")), sharedHoldsAJob ? 1 : 0);
}

void TestSharedCopy::failedCopyOutKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    const QString earlier = makeFile(dir, QStringLiteral("backup.dat"), QString::fromUtf8(fixtureRows));
    QVERIFY(!earlier.isEmpty());
    const QStringList before = fileRows(earlier);
    Database shared;
    QVERIFY(openFresh(shared));
    QVERIFY(TestServer::instance().stop());
    const CopyOutcome outcome = copySharedToFile(shared, earlier);
    // Started again before the outcome is checked: a failing QVERIFY returns at once and would
    // leave later cases without a server.
    QVERIFY(TestServer::instance().start());
    QVERIFY(!outcome.copied);
    QVERIFY2(causeText(outcome.error).contains(QStringLiteral("cannot be reached")),
             qPrintable(causeText(outcome.error)));
    QCOMPARE(fileRows(earlier), before);
    // Only backup.dat may remain. Hidden files are counted too, so a leftover whose name begins
    // with a dot would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Runs the cases on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSharedCopy)
#include "tst_sharedcopy.moc"
