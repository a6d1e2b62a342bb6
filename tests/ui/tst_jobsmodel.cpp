#include "ui/jobs/jobsmodel.h"

#include "fakedialogs.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/startup.h"
#include "tempdatahome.h"
#include "testserver.h"
#include "timing/jobs.h"
#include "timing/references.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsoperations.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

using namespace ui;

namespace {
// Acme (rate 45): a reported job among three; Free (no rate of its own) has one.
const QString data = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                    "INSERT INTO refs VALUES ('Free', 0);"
                                    "INSERT INTO jobs VALUES (1, '20240315', 5400000, 0, 'Design review\nand more');"
                                    "INSERT INTO jobs VALUES (1, '20240301', 1200000, 1, 'reported');"
                                    "INSERT INTO jobs VALUES (2, '20240310', 600000, 0, 'free work');"
                                    "INSERT INTO jobs VALUES (1, '20240402', 61000, 0, '');");

struct Fixture {
    Fixture()
    {
        QVERIFY(home.writeDatabase(currentSchemaSql(60, 15) + data));
        QVERIFY(home.openDatabase(db));
        settings.roundingStep = 15;
        settings.dateFormat = QStringLiteral("dd/mm/yy");
        operations.setDatabase(&db);
        operations.setSettings(&settings);
        QVERIFY(model.load(1, QStringLiteral("Acme"), {report::Selection::Unreported, {}, {}}));
    }
    QString shown(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role).toString();
    }

    TempDataHome home;
    store::Database db;
    store::Settings settings;
    FakeDialogs dialogs;
    JobsHistory history{dialogs};
    JobsOperations operations{history, dialogs};
    JobsModel model{operations};
};
} // namespace

class TestJobsModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheJobs();
    void editsGoThroughTheOperations();
    void refusedDurationKeepsItsReason();
    void followsChangesFromElsewhere();
    void longListingComesInParts();
    void restAfterTheFirstPaint_data();
    void restAfterTheFirstPaint();
    void whoSavedItOnASharedDatabase_data();
    void whoSavedItOnASharedDatabase();
};

void TestJobsModel::showsTheJobs()
{
    Fixture f;
    QCOMPARE(f.model.rowCount(), 2);
    QCOMPARE(f.model.columnCount(), onSharedBackend() ? 6 : 5); // a shared database's Saved by
    QCOMPARE(f.shown(0, JobsModel::DateColumn), QStringLiteral("15/03/24"));
    QCOMPARE(f.model.data(f.model.index(0, JobsModel::DateColumn), Qt::EditRole).toDate(), QDate(2024, 3, 15));
    QCOMPARE(f.shown(0, JobsModel::DurationColumn), QStringLiteral("01:30:00"));
    QCOMPARE(f.shown(1, JobsModel::RoundedColumn), QStringLiteral("00:15:00"));
    QCOMPARE(f.shown(0, JobsModel::NotesColumn), QStringLiteral("Design review"));
    QCOMPARE(f.shown(0, JobsModel::NotesColumn, Qt::ToolTipRole), QStringLiteral("Design review\nand more"));
    QCOMPARE(f.model.data(f.model.index(0, JobsModel::ReportedColumn), Qt::CheckStateRole), QVariant(Qt::Unchecked));
    QCOMPARE(f.model.headerData(JobsModel::RoundedColumn, Qt::Horizontal).toString(), QStringLiteral("Rounded"));
    QVERIFY(f.model.flags(f.model.index(0, JobsModel::DurationColumn)) & Qt::ItemIsEditable);
    QVERIFY(!(f.model.flags(f.model.index(0, JobsModel::RoundedColumn)) & Qt::ItemIsEditable));
    QVERIFY(f.model.flags(f.model.index(0, JobsModel::ReportedColumn)) & Qt::ItemIsUserCheckable);
    // 1:30 and 0:15 rounded, at Acme's own rate.
    const report::ReportTotals totals = f.model.totals();
    QCOMPARE(totals.totalMs, 6300000);
    QCOMPARE(totals.amount, 78);

    // A reference without a rate of its own is billed at the default one.
    QVERIFY(f.model.load(2, QStringLiteral("Free"), {report::Selection::AllRecords, {}, {}}));
    QCOMPARE(f.model.totals().rate, 60);
}

void TestJobsModel::editsGoThroughTheOperations()
{
    Fixture f;
    QSignalSpy totals(&f.model, &JobsModel::totalsChanged);
    QVERIFY(f.model.setData(f.model.index(1, JobsModel::DurationColumn), QStringLiteral("1h 30m")));
    QCOMPARE(f.shown(1, JobsModel::DurationColumn), QStringLiteral("01:30:00"));
    QVERIFY(f.model.setData(f.model.index(1, JobsModel::DateColumn), QDate(2024, 4, 3)));
    QVERIFY(f.model.setData(f.model.index(1, JobsModel::NotesColumn), QStringLiteral("later")));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT datetime, duration, desc FROM jobs WHERE rowid=4;")),
             QStringList{"20240403|5400000|later"});
    QCOMPARE(f.model.totals().totalMs, 10800000);
    // Ticked in an Unreported listing: the report would no longer list it, nor does the table.
    QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(f.model.setData(f.model.index(0, JobsModel::ReportedColumn), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(f.model.rowCount(), 1);
    QCOMPARE(f.model.rowIdAt(0), 4);
    QCOMPARE(f.model.totals().totalMs, 5400000);
    QCOMPARE(totals.count(), 4);
    // Its undo brings it back in its place.
    QVERIFY(f.operations.undo());
    QCOMPARE(f.model.rowCount(), 2);
    QCOMPARE(f.model.rowIdAt(0), 1);
}

void TestJobsModel::refusedDurationKeepsItsReason()
{
    Fixture f;
    QVERIFY(!f.model.setData(f.model.index(0, JobsModel::DurationColumn), QStringLiteral("soon")));
    QVERIFY(!f.model.lastRefusal().isEmpty());
    QVERIFY(!f.model.setData(f.model.index(0, JobsModel::DurationColumn), QStringLiteral("0:00")));
    QCOMPARE(f.model.lastRefusal(), QStringLiteral("A duration must be more than 0"));
    QCOMPARE(f.shown(0, JobsModel::DurationColumn), QStringLiteral("01:30:00"));
    QCOMPARE(f.history.stack().count(), 0);
    // A reported job's change answered No is no refusal of the value: nothing to show at the field.
    QVERIFY(f.model.load(1, QStringLiteral("Acme"), {report::Selection::AllRecords, {}, {}}));
    f.dialogs.answerYes = false;
    QVERIFY(!f.model.setData(f.model.index(1, JobsModel::DurationColumn), QStringLiteral("1:00")));
    QVERIFY(f.model.lastRefusal().isEmpty());
}

void TestJobsModel::followsChangesFromElsewhere()
{
    Fixture f;
    QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
    // Free's job moved here by another path (a script): it comes in at its row id's place.
    QVERIFY(f.operations.move({3}, QStringLiteral("Acme")));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(f.model.rowCount(), 3);
    QCOMPARE(f.model.rowIdAt(1), 3);
    QCOMPARE(f.shown(1, JobsModel::NotesColumn), QStringLiteral("free work"));
    QVERIFY(f.operations.remove({1, 3, 4}, QStringLiteral("Acme"), false));
    QCOMPARE(f.model.rowCount(), 0);
    QCOMPARE(f.model.totals().totalMs, 0);
    QVERIFY(f.operations.undo());
    QCOMPARE(f.model.rowCount(), 3);
}

// The first rows at once, the rest at the next turn of the event loop, and only then the totals complete; a
// job changed meanwhile beyond the first rows is read as it stands, once.
void TestJobsModel::longListingComesInParts()
{
    Fixture f;
    QVERIFY(f.db.executeScript(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") SELECT 1, '20240501', 60000, "
                       "0, 'job ' || i FROM n;")));
    QSignalSpy totals(&f.model, &JobsModel::totalsChanged);
    QVERIFY(f.model.load(1, QStringLiteral("Acme"), {report::Selection::AllRecords, {}, {}}));
    QCOMPARE(f.model.rowCount(), JobsModel::pageSize);
    QVERIFY(!f.model.isComplete());
    QVERIFY(f.operations.setDuration(900, 120000));
    QCOMPARE(f.model.rowCount(), JobsModel::pageSize);
    QTRY_VERIFY(f.model.isComplete());
    QCOMPARE(f.model.rowCount(), 1003);
    QCOMPARE(f.shown(1002, JobsModel::NotesColumn), QStringLiteral("job 1000"));
    QCOMPARE(f.shown(f.model.rowOf(900), JobsModel::DurationColumn), QStringLiteral("00:02:00"));
    // 1:30, 0:20 and 0:15 rounded up, then 999 jobs of a minute and one of two, each taken to 15 minutes.
    QCOMPARE(f.model.totals().totalMs, (90 + 30 + 15 + 1000 * 15) * 60000LL);
    QCOMPARE(totals.count(), 3); // the load, the change, the whole listing
}

namespace {
// Counts the viewport's paints and what the model held at the first, and eats them when told (a window the
// desktop never shows).
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* viewport, const JobsModel& model, bool eat) : m_model(model), m_eat(eat)
    {
        viewport->installEventFilter(this);
    }
    int paints = 0;
    int rowsAtFirst = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (paints++ == 0)
            rowsAtFirst = m_model.rowCount();
        return m_eat;
    }

private:
    const JobsModel& m_model;
    bool m_eat;
};
} // namespace

void TestJobsModel::restAfterTheFirstPaint_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("neverPainted");
    QTest::newRow("shown and painted") << true << false;
    QTest::newRow("not shown") << false << false;
    QTest::newRow("shown, its paint never comes") << true << true;
}

// A long listing's first rows are painted before the rest is read (reading it holds the window thread); a
// view that is not painted still gets every row and the totals.
void TestJobsModel::restAfterTheFirstPaint()
{
    QFETCH(bool, shown);
    QFETCH(bool, neverPainted);
    Fixture f;
    QVERIFY(f.db.executeScript(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") SELECT 1, '20240501', 60000, "
                       "0, 'job ' || i FROM n;")));
    QTableView view;
    view.setModel(&f.model);
    f.model.setView(view.viewport());
    PaintWatch watch(view.viewport(), f.model, neverPainted);
    // Shown and loaded at once, as the window is opened: its first paint comes once the desktop has shown it.
    if (shown)
        view.show();
    QVERIFY(f.model.load(1, QStringLiteral("Acme"), {report::Selection::AllRecords, {}, {}}));
    QVERIFY(!f.model.isComplete());
    QTRY_VERIFY(f.model.isComplete());
    QCOMPARE(f.model.rowCount(), 1003);
    QCOMPARE(f.model.totals().totalMs, (90 + 30 + 15 + 1000 * 15) * 60000LL);
    if (shown)
        QCOMPARE(watch.rowsAtFirst, JobsModel::pageSize);
    else
        QCOMPARE(watch.paints, 0);
}

void TestJobsModel::whoSavedItOnASharedDatabase_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("timer.dat") << false;
    QTest::newRow("a shared database") << true;
}

void TestJobsModel::whoSavedItOnASharedDatabase()
{
    QFETCH(bool, shared);
    TempDataHome home;
    store::Database db;
    store::Settings settings;
    const QString uri = shared ? TestServer::instance().freshDatabase() : QString();
    QVERIFY(!shared || !uri.isEmpty());
    QCOMPARE(store::startUp(home.base(), QStringLiteral("dd/MM/yy"), db, settings, uri).outcome,
             store::StartupOutcome::Ready);
    const qint64 refId = timing::addReference(db, QStringLiteral("Acme"), 45);
    QVERIFY(refId > 0);
    QVERIFY(timing::recordJob(db, refId, 600000, QStringLiteral("mine"), QDate(2024, 3, 1)));
    QVERIFY(timing::recordJob(db, refId, 600000, QStringLiteral("hers"), QDate(2024, 3, 2)));
    if (shared)
        QVERIFY(db.execute(QStringLiteral("UPDATE jobs SET author='ann' WHERE \"desc\"='hers';")));
    FakeDialogs dialogs;
    JobsHistory history{dialogs};
    JobsOperations operations{history, dialogs};
    operations.setDatabase(&db);
    operations.setSettings(&settings);
    JobsModel model{operations};
    QVERIFY(model.load(refId, QStringLiteral("Acme"), {report::Selection::Unreported, {}, {}}));
    QCOMPARE(model.rowCount(), 2);
    if (!shared) {
        QCOMPARE(model.columnCount(), int(JobsModel::SavedByColumn));
        return;
    }
    QCOMPARE(model.columnCount(), int(JobsModel::ColumnCount));
    QCOMPARE(model.headerData(JobsModel::SavedByColumn, Qt::Horizontal).toString(), QStringLiteral("Saved by"));
    QCOMPARE(model.data(model.index(1, JobsModel::SavedByColumn)).toString(), QStringLiteral("ann"));
    // The server's own name for whoever saved the other.
    QVERIFY(!model.data(model.index(0, JobsModel::SavedByColumn)).toString().isEmpty());
    QVERIFY(model.data(model.index(0, JobsModel::SavedByColumn)).toString() != QStringLiteral("ann"));
}

QTEST_MAIN(TestJobsModel)
#include "tst_jobsmodel.moc"
