#include "report/reportrun.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "timing/jobs.h"
#include "timing/references.h"

#include "tempdatahome.h"

#include <QSet>
#include <QTest>

#include <functional>
#include <latch>
#include <optional>
#include <thread>

using namespace report;

namespace {
// Collects what a report printed; begin() can run something while the report holds what it read.
class Collected : public ReportOutput {
public:
    Step begin(const ReportHeader&) override
    {
        if (meanwhile)
            meanwhile();
        return Step::Go;
    }
    Step rowStart() override { return Step::Go; }
    void row(const ReportJob& job) override { notes << job.description; }
    bool finish(const ReportTotals& t) override
    {
        totals = t;
        return true;
    }
    void finishEmpty() override {}
    QString fileName() const override { return QStringLiteral("out"); }
    std::function<void()> meanwhile;
    QStringList notes;
    ReportTotals totals;
};

ReportRequest unreportedOf(const QString& name)
{
    return {name, Selection::Unreported, {}, {}, 60, 0, QStringLiteral("dd/mm/yy")};
}

struct Started {
    Started()
    {
        store::Settings settings;
        const store::StartupResult result =
            store::startUp(home.base(), QStringLiteral("dd/MM/yy"), db, settings, home.sharedDatabase());
        QCOMPARE(result.outcome, store::StartupOutcome::Ready);
    }
    // Another connection to the same database, as another person's program has.
    bool connect(store::Database& other) const { return other.openShared(home.sharedDatabase()); }
    TempDataHome home;
    store::Database db;
};

// A Save as the Timer page makes it: the reference made when new, and the job, in one transaction.
bool save(store::Database& db, const QString& reference, qint64 ms, const QString& notes, int rate = 0)
{
    store::Transaction action(db);
    if (!action.isActive())
        return false;
    const timing::Registration registered = timing::registerReference(db, reference, rate);
    return !registered.failed && registered.rowId != 0 &&
           timing::recordJob(db, registered.rowId, ms, notes, QDate(2024, 3, 1)) && action.commit();
}

qint64 count(store::Database& db, const QString& sql, const QVariantList& values = {})
{
    store::Query rows(db, sql, values);
    return rows.next() ? rows.int64(0) : -1;
}

// Whether a statement of another connection waits for a lock: the moment to let the first one go on.
bool someoneWaits(store::Database& db)
{
    return count(db, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                                    "datname = current_database();")) > 0;
}
} // namespace

// Several people on one shared database at the same moment.
class TestConcurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoAddsOfOneNameMakeOneReference_data();
    void twoAddsOfOneNameMakeOneReference();
    void aReportMarksOnlyWhatItPrinted_data();
    void aReportMarksOnlyWhatItPrinted();
    void tenClientsSavingAndReporting();
};

void TestConcurrency::twoAddsOfOneNameMakeOneReference_data()
{
    QTest::addColumn<bool>("firstCommits");
    QTest::addColumn<bool>("secondLookedEarlier");
    // The second Save waits at its insert for the first one's, then goes on with the row the first left.
    QTest::newRow("the other's Save still open, then committed") << true << false;
    QTest::newRow("the other's Save still open, then undone") << false << false;
    // The second looked the name up before the first committed, and adds it after.
    QTest::newRow("added by the other since the look-up") << true << true;
}

void TestConcurrency::twoAddsOfOneNameMakeOneReference()
{
    QFETCH(bool, firstCommits);
    QFETCH(bool, secondLookedEarlier);
    Started s;
    store::Database second;
    store::Database watcher;
    QVERIFY(s.connect(second));
    QVERIFY(s.connect(watcher));
    const QString name = QStringLiteral("Acme");

    std::optional<store::Transaction> first(std::in_place, s.db);
    QVERIFY(first->isActive());
    const qint64 firstId = timing::registerReference(s.db, name, 45).rowId;
    QVERIFY(firstId > 0);
    QVERIFY(timing::recordJob(s.db, firstId, 60000, QStringLiteral("first"), QDate(2024, 3, 1)));
    if (secondLookedEarlier) {
        QVERIFY(first->commit());
    } else {
        bool secondSaved = false;
        std::thread other([&] { secondSaved = save(second, name, 120000, QStringLiteral("second")); });
        QTRY_VERIFY_WITH_TIMEOUT(someoneWaits(watcher), 30000);
        if (firstCommits)
            QVERIFY(first->commit());
        // Gone without a commit, the first Save is undone.
        first.reset();
        other.join();
        QVERIFY(secondSaved);
    }
    if (secondLookedEarlier) {
        store::Transaction action(second);
        const qint64 id = timing::addReference(second, name, 45);
        QCOMPARE(id, firstId);
        QVERIFY(timing::recordJob(second, id, 120000, QStringLiteral("second"), QDate(2024, 3, 1)));
        QVERIFY(action.commit());
    }

    QCOMPARE(count(watcher, QStringLiteral("SELECT count(*) FROM refs WHERE name=?;"), {name}), qint64(1));
    const qint64 refId = count(watcher, QStringLiteral("SELECT id FROM refs WHERE name=?;"), {name});
    if (firstCommits)
        QCOMPARE(refId, firstId);
    // Every committed Save landed on the one reference.
    QCOMPARE(count(watcher, QStringLiteral("SELECT count(*) FROM jobs WHERE refid=?;"), {refId}),
             qint64(firstCommits ? 2 : 1));
    QCOMPARE(count(watcher, QStringLiteral("SELECT count(*) FROM jobs;")), qint64(firstCommits ? 2 : 1));
}

void TestConcurrency::aReportMarksOnlyWhatItPrinted_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("printedByOther");
    QTest::addColumn<QStringList>("unreported");
    const QStringList three{"one", "two", "three"};
    // The second report reads the same jobs, marks and commits first: the first one's marking collides, it
    // reads again and finds nothing left.
    QTest::newRow("another report of the reference") << "report" << QStringList() << three << QStringList();
    QTest::newRow("a listing of every job") << "listing" << three << three << QStringList();
    // A Save begun before the report read commits after it: its id is below the last one read.
    QTest::newRow("a job with a lower id committed after the read")
        << "late commit" << QStringList{"one", "two", "three", "five"} << QStringList() << QStringList{"four"};
    QTest::newRow("a job saved after the read") << "save" << three << QStringList() << QStringList{"four"};
}

void TestConcurrency::aReportMarksOnlyWhatItPrinted()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, printedByOther);
    QFETCH(QStringList, unreported);
    Started s;
    store::Database other;
    store::Database late;
    QVERIFY(s.connect(other));
    QVERIFY(s.connect(late));
    const QString name = QStringLiteral("Acme");
    for (const char* notes : {"one", "two", "three"})
        QVERIFY(save(s.db, name, 600000, QString::fromLatin1(notes)));

    std::optional<store::Transaction> open;
    if (meanwhile == QLatin1String("late commit")) {
        // "four" takes its id now and commits only while the report holds what it read; "five" is in before.
        open.emplace(late);
        QVERIFY(save(late, name, 600000, QStringLiteral("four")));
        QVERIFY(save(other, name, 600000, QStringLiteral("five")));
    }

    Collected byOther;
    ReportResult otherResult;
    Collected output;
    output.meanwhile = [&] {
        if (meanwhile == QLatin1String("report"))
            otherResult = runReport(other, unreportedOf(name), byOther, [](const QString&) {});
        if (meanwhile == QLatin1String("listing")) {
            ReportRequest all = unreportedOf(name);
            all.selection = Selection::AllRecords;
            otherResult = runReport(other, all, byOther, [](const QString&) {});
        }
        if (meanwhile == QLatin1String("late commit"))
            QVERIFY(open->commit());
        if (meanwhile == QLatin1String("save"))
            QVERIFY(save(other, name, 600000, QStringLiteral("four")));
    };
    QStringList listed;
    const ReportResult result =
        runReport(s.db, unreportedOf(name), output, [&](const QString& line) { listed << line; });
    QCOMPARE(result.outcome, printed.isEmpty() ? ReportOutcome::NoRecords : ReportOutcome::Done);
    QCOMPARE(output.notes, printed);
    QCOMPARE(byOther.notes, printedByOther);
    // The listing shows each job once, though the report may have read them more than once.
    QCOMPARE(listed.size(), printed.isEmpty() ? 1 : printed.size());
    QCOMPARE(output.totals.totalMs, qint64(printed.size()) * 600000);

    QStringList left;
    store::Query rows(s.db, QStringLiteral("SELECT \"desc\" FROM jobs WHERE checked IS DISTINCT FROM 1 ORDER BY id;"));
    while (rows.next())
        left << rows.text(0);
    QCOMPARE(left, unreported);
}

void TestConcurrency::tenClientsSavingAndReporting()
{
    constexpr int clients = 10;
    const int saves =
        qEnvironmentVariableIsSet("VERDALO_LOAD_SAVES") ? qEnvironmentVariableIntValue("VERDALO_LOAD_SAVES") : 1000;
    constexpr int reportEvery = 50;
    const QStringList references{"Acme", "Bolt", "Crane"};
    Started s;

    struct Client {
        store::Database db;
        int failedSaves = 0;
        QStringList printed;
        qint64 printedMs = 0;
        int reports = 0;
        int contended = 0;
        QList<int> otherOutcomes;
    };
    std::vector<std::unique_ptr<Client>> all;
    for (int c = 0; c < clients; ++c) {
        all.push_back(std::make_unique<Client>());
        QVERIFY(s.connect(all.back()->db));
    }
    const auto report = [](Client& client, const QString& name) {
        Collected output;
        const ReportResult result = runReport(client.db, unreportedOf(name), output, [](const QString&) {});
        ++client.reports;
        if (result.outcome == ReportOutcome::Done) {
            client.printed += output.notes;
            client.printedMs += output.totals.totalMs;
        } else if (result.outcome == ReportOutcome::Contended) {
            ++client.contended;
        } else if (result.outcome != ReportOutcome::NoRecords) {
            client.otherOutcomes << int(result.outcome);
        }
    };

    std::latch go(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Client& client = *all[size_t(c)];
            go.arrive_and_wait();
            for (int i = 0; i < saves; ++i) {
                // Every client starts on the same names: the first Saves add them at the same moment.
                const QString& name = references[(c + i) % references.size()];
                if (!save(client.db, name, 1000 * (1 + (c * saves + i) % 997), QStringLiteral("%1/%2").arg(c).arg(i),
                          60))
                    ++client.failedSaves;
                if (i % reportEvery == reportEvery - 1)
                    report(client, references[(c + i / reportEvery) % references.size()]);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // What no report took yet, reported now.
    Client last;
    QVERIFY(s.connect(last.db));
    for (const QString& name : references)
        report(last, name);

    qint64 expectedMs = 0;
    for (int c = 0; c < clients; ++c)
        for (int i = 0; i < saves; ++i)
            expectedMs += 1000 * (1 + (c * saves + i) % 997);
    QSet<QString> printed;
    qint64 printedMs = last.printedMs;
    int contended = 0;
    QList<int> otherOutcomes = last.otherOutcomes;
    qsizetype printedCount = last.printed.size();
    for (const QString& notes : last.printed)
        printed.insert(notes);
    for (const auto& client : all) {
        QCOMPARE(client->failedSaves, 0);
        printedMs += client->printedMs;
        contended += client->contended;
        otherOutcomes += client->otherOutcomes;
        printedCount += client->printed.size();
        for (const QString& notes : client->printed)
            printed.insert(notes);
    }
    QCOMPARE(otherOutcomes, QList<int>());
    QCOMPARE(count(s.db, QStringLiteral("SELECT count(*) FROM refs;")), qint64(references.size()));
    QCOMPARE(count(s.db, QStringLiteral("SELECT count(*) FROM jobs;")), qint64(clients) * saves);
    // Each job in exactly one report, and the reports' sums are the jobs'.
    QCOMPARE(printedCount, qsizetype(clients) * saves);
    QCOMPARE(printed.size(), qsizetype(clients) * saves);
    QCOMPARE(printedMs, expectedMs);
    QCOMPARE(count(s.db, QStringLiteral("SELECT count(*) FROM jobs WHERE checked IS DISTINCT FROM 1;")), qint64(0));
    QVERIFY2(contended < clients * (saves / reportEvery), "every report gave up");
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
