#include "store/changewatch.h"
#include "store/database.h"
#include "store/settings.h"
#include "testserver.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsmodel.h"
#include "ui/jobs/jobswindow.h"
#include "ui/reports/reportspage.h"
#include "ui/setup/setuppage.h"
#include "ui/summary/summarymodel.h"
#include "ui/summary/summarywindow.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

using ui::Control;

namespace {

const QString jobsSql = QStringLiteral("INSERT INTO refs VALUES ('alpha', 50);"
                                       "INSERT INTO refs VALUES ('beta', 70);"
                                       "INSERT INTO jobs VALUES (1, '20261201', 3600000, 0, 'one');"
                                       "INSERT INTO jobs VALUES (1, '20261202', 3600000, 0, 'two');"
                                       "INSERT INTO jobs VALUES (1, '20261203', 3600000, 0, 'three');");

// The window on a shared database as a start leaves it, and a colleague's connection to the same database.
struct TeamFixture {
    TeamFixture()
    {
        FIXTURE_STEP(store::loadSystemRow(f.db, f.settings) == store::SystemRowLoad::Loaded);
        FIXTURE_STEP(colleague.openShared(f.home.sharedDatabase()));
        FIXTURE_STEP(f.program->changeWatch() && f.program->changeWatch()->isWatching());
    }
    bool colleagueRuns(const QString& sql) { return colleague.executeScript(sql); }
    // The rows' notes, as the Jobs window lists them.
    QStringList jobNotes() const
    {
        QStringList notes;
        const ui::JobsModel& model = *f.program->jobsModel();
        for (int row = 0; row < model.rowCount(); ++row)
            notes << model.index(row, ui::JobsModel::NotesColumn).data().toString();
        return notes;
    }
    Fixture f{jobsSql};
    store::Database colleague;
};

} // namespace

class TestSharedChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listsShowAColleaguesReference();
    void jobsWindowShowsAColleaguesJobs();
    void summaryShowsAColleaguesJobs();
    void undoOverAColleaguesEditIsRefused_data();
    void undoOverAColleaguesEditIsRefused();
    void serverAwayAtSaveLosesNothing();
    void serverGoneDuringReportMarksNothing_data();
    void serverGoneDuringReportMarksNothing();
    void serverAwayAtAnEditLeavesTheUndoStack();
    void setupShowsAColleaguesSettings_data();
    void setupShowsAColleaguesSettings();
};

void TestSharedChanges::initTestCase()
{
    QVERIFY(onSharedBackend());
}

// A colleague's new reference appears in every list; what each list had chosen or typed stays, and so does a
// running timer.
void TestSharedChanges::listsShowAColleaguesReference()
{
    TeamFixture t;
    t.f.typeReference(Control::Reference1, QStringLiteral("be"));
    t.f.typeReference(Control::Reference2, QStringLiteral("alpha"));
    t.f.click(Control::Start2);
    QVERIFY(t.f.timer2->isRunning());
    t.f.showPageOf(Control::ReportReference);
    auto* reports = t.f.window->control<QComboBox>(Control::ReportReference);
    reports->setCurrentIndex(reports->findText(QStringLiteral("beta")));
    t.f.showPageOf(Control::ReferenceTable);
    t.f.window->dataPage().table().setTicked(0, true);

    QVERIFY(t.colleagueRuns(QStringLiteral("INSERT INTO refs (name, rate) VALUES ('aardvark', 90);")));
    QTRY_COMPARE_WITH_TIMEOUT(t.f.items(Control::Reference1), (QStringList{"aardvark", "alpha", "beta"}), 10000);
    QCOMPARE(t.f.items(Control::ReportReference), (QStringList{"aardvark", "alpha", "beta"}));
    QCOMPARE(t.f.text(Control::Reference1), QStringLiteral("be"));
    QCOMPARE(t.f.text(Control::Reference2), QStringLiteral("alpha"));
    QVERIFY(t.f.timer2->isRunning());
    QCOMPARE(reports->currentText(), QStringLiteral("beta"));
    QCOMPARE(t.f.dataRows(), (QStringList{"aardvark|90|3", "alpha|50|1", "beta|70|2"}));
    const std::vector<ui::ReferenceRow>& rows = t.f.window->dataPage().table().rows();
    QVERIFY(!rows[0].ticked);
    QVERIFY(rows[1].ticked); // alpha, ticked before the refill
    QVERIFY(!rows[2].ticked);
}

// An open Jobs window takes in a colleague's new job and deletion; the chosen row, still there, stays chosen.
void TestSharedChanges::jobsWindowShowsAColleaguesJobs()
{
    TeamFixture t;
    t.f.program->openJobs(QStringLiteral("alpha"));
    QTableView* table = t.f.program->jobsWindow()->table();
    QCOMPARE(t.jobNotes(), (QStringList{"one", "two", "three"}));
    table->selectRow(1);
    const qint64 chosen = t.f.program->jobsModel()->rowIdAt(1);

    QVERIFY(t.colleagueRuns(QStringLiteral("BEGIN; DELETE FROM jobs WHERE \"desc\" = 'one';"
                                           "INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                           "VALUES (1, '20261204', 60000, 0, 'four'); COMMIT;")));
    QTRY_COMPARE_WITH_TIMEOUT(t.jobNotes(), (QStringList{"two", "three", "four"}), 10000);
    QCOMPARE(t.f.program->jobsModel()->rowIdAt(table->currentIndex().row()), chosen);
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(t.f.program->jobsModel()->rowIdAt(selected.front().row()), chosen);
}

// An open Summary takes in a colleague's job of a reference it did not list before.
void TestSharedChanges::summaryShowsAColleaguesJobs()
{
    TeamFixture t;
    t.f.program->openSummary();
    ui::SummaryWindow& summary = *t.f.program->summaryWindow();
    summary.chooseRange(QDate(2026, 12, 1), QDate(2026, 12, 31));
    const ui::SummaryModel& model = summary.model();
    const auto names = [&model] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.data(model.index(row, 0)).toString();
        return out;
    };
    QCOMPARE(names(), (QStringList{"alpha", "Total"}));
    QVERIFY(t.colleagueRuns(QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                           "VALUES (2, '20261205', 60000, 0, 'theirs');")));
    QTRY_COMPARE_WITH_TIMEOUT(names(), (QStringList{"alpha", "beta", "Total"}), 10000);
}

void TestSharedChanges::undoOverAColleaguesEditIsRefused_data()
{
    QTest::addColumn<QString>("colleague");
    QTest::addColumn<QStringList>("notesAfter"); // as the table lists them once the undo was refused
    QTest::newRow("edited the same job") << "UPDATE jobs SET \"desc\" = 'theirs' WHERE \"desc\" = 'mine';"
                                         << QStringList{"theirs", "two", "three"};
    QTest::newRow("deleted it") << "DELETE FROM jobs WHERE \"desc\" = 'mine';" << QStringList{"two", "three"};
}

// Our edit, then a colleague's to the same job: undoing ours would overwrite theirs without a word. It is
// refused with the cause, their edit stays, and the undo is still there to try.
void TestSharedChanges::undoOverAColleaguesEditIsRefused()
{
    QFETCH(QString, colleague);
    QFETCH(QStringList, notesAfter);
    TeamFixture t;
    t.f.program->openJobs(QStringLiteral("alpha"));
    ui::JobsModel& model = *t.f.program->jobsModel();
    QVERIFY(model.setData(model.index(0, ui::JobsModel::NotesColumn), QStringLiteral("mine")));
    QUndoStack& stack = t.f.program->jobsHistory().stack();
    const int index = stack.index();
    QVERIFY(t.colleagueRuns(colleague));
    QTRY_COMPARE_WITH_TIMEOUT(t.jobNotes(), notesAfter, 10000);
    t.f.dialogs.shown.clear();
    QVERIFY(!t.f.program->jobsHistory().undo());
    QCOMPARE(stack.index(), index);
    QCOMPARE(t.f.dialogs.shown.size(), 1);
    QVERIFY2(t.f.dialogs.shown.front().contains(
                 QStringLiteral("Someone else changed the data meanwhile; nothing was changed.")),
             qPrintable(t.f.dialogs.shown.front()));
    QCOMPARE(t.f.home.rows(QStringLiteral("SELECT \"desc\" FROM jobs ORDER BY id;")), notesAfter);
}

// The server away at a Save: the user is told why, the stopped timing stays on its timer, and the Save after
// the server is back stores it.
void TestSharedChanges::serverAwayAtSaveLosesNothing()
{
    TeamFixture t;
    t.f.typeReference(Control::Reference1, QStringLiteral("alpha"));
    t.f.click(Control::Start1);
    t.f.now += 90 * 60'000;
    t.f.click(Control::Stop1);
    const QString reading = t.f.text(Control::Display1);
    QVERIFY(TestServer::instance().stop());
    t.f.dialogs.shown.clear();
    t.f.click(Control::Save1);
    const bool started = TestServer::instance().start();
    QVERIFY(started);
    QCOMPARE(t.f.dialogs.shown.size(), 1);
    QVERIFY2(t.f.dialogs.shown.front().contains(
                 QStringLiteral("The shared database at %1 cannot be reached: ").arg(TestServer::instance().folder())),
             qPrintable(t.f.dialogs.shown.front()));
    QCOMPARE(t.f.timer1->state(), timing::TimerState::Stopped);
    QCOMPARE(t.f.text(Control::Display1), reading);
    QCOMPARE(t.f.home.rows(QStringLiteral("SELECT count(*) FROM jobs;")), QStringList{"3"});

    t.f.dialogs.shown.clear();
    t.f.click(Control::Save1);
    QCOMPARE(t.f.dialogs.shown, QStringList());
    QCOMPARE(t.f.home.rows(QStringLiteral("SELECT duration FROM jobs WHERE refid = 1 ORDER BY id DESC LIMIT 1;")),
             QStringList{"5400000"});
    QVERIFY(t.f.timer1->state() != timing::TimerState::Stopped);
}

// A report on a shared database reads and marks its jobs in one transaction, then asks for its file and writes
// it. The server away before the report: the user is told with the cause and nothing is marked or written. The
// server gone while the file is asked for: a file chosen is written, its jobs already marked, as they must be; no
// file chosen, the marks cannot be taken back, and the user is told the jobs stay marked. Each time the same
// report after the server is back works.
void TestSharedChanges::serverGoneDuringReportMarksNothing_data()
{
    QTest::addColumn<bool>("awayBefore");
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("away before the report")
        << true << true
        << QStringLiteral("Error reading the jobs of alpha: The shared database at %1 cannot be reached: ")
        << QStringList{"0", "0", "0"};
    QTest::newRow("gone while a file is chosen") << false << true << QString() << QStringList{"1", "1", "1"};
    QTest::newRow("gone while no file is chosen")
        << false << false
        << QStringLiteral("The report of alpha was not made, and its jobs stay marked as reported: mark them "
                          "unreported in the Jobs window.\nThe shared database at %1 cannot be reached: ")
        << QStringList{"1", "1", "1"};
}

void TestSharedChanges::serverGoneDuringReportMarksNothing()
{
    QFETCH(bool, awayBefore);
    QFETCH(bool, fileChosen);
    QFETCH(QString, told);
    QFETCH(QStringList, checked);
    TeamFixture t;
    const QString csv = t.f.home.base() + QStringLiteral("/jobs.csv");
    t.f.dialogs.fileToChoose = fileChosen ? csv : QString();
    t.f.showPageOf(Control::ReportReference);
    auto* reports = t.f.window->control<QComboBox>(Control::ReportReference);
    reports->setCurrentIndex(reports->findText(QStringLiteral("alpha")));
    t.f.click(Control::Unreported);
    if (awayBefore)
        QVERIFY(TestServer::instance().stop());
    else
        t.f.dialogs.whileChoosingFile = [] { QVERIFY(TestServer::instance().stop()); };
    t.f.dialogs.shown.clear();
    t.f.click(Control::Csv);
    t.f.dialogs.whileChoosingFile = {};
    QVERIFY(TestServer::instance().start());
    const QString shown = t.f.dialogs.shown.join(u'\n');
    if (told.isEmpty())
        QVERIFY2(t.f.dialogs.shown.last().startsWith(QStringLiteral("open: ")), qPrintable(shown));
    else
        QVERIFY2(shown.contains(told.arg(TestServer::instance().folder())), qPrintable(shown));
    QCOMPARE(QFileInfo::exists(csv), fileChosen && !awayBefore);
    QCOMPARE(t.f.home.rows(QStringLiteral("SELECT checked FROM jobs ORDER BY id;")), checked);

    if (checked.first() == QStringLiteral("0")) {
        t.f.dialogs.shown.clear();
        t.f.click(Control::Csv);
        QVERIFY2(t.f.dialogs.shown.last().startsWith(QStringLiteral("open: ")),
                 qPrintable(t.f.dialogs.shown.join(u'\n')));
        QCOMPARE(t.f.home.rows(QStringLiteral("SELECT checked FROM jobs ORDER BY id;")), (QStringList{"1", "1", "1"}));
    }
}

// An edit in the Jobs window with the server away is refused with the cause and leaves the undo stack as it
// was; once the server is back the same edit is made and can be undone.
void TestSharedChanges::serverAwayAtAnEditLeavesTheUndoStack()
{
    TeamFixture t;
    t.f.program->openJobs(QStringLiteral("alpha"));
    ui::JobsModel& model = *t.f.program->jobsModel();
    QUndoStack& stack = t.f.program->jobsHistory().stack();
    const int count = stack.count();
    QVERIFY(TestServer::instance().stop());
    t.f.dialogs.shown.clear();
    const bool edited = model.setData(model.index(0, ui::JobsModel::NotesColumn), QStringLiteral("mine"));
    QVERIFY(TestServer::instance().start());
    QVERIFY(!edited);
    QCOMPARE(stack.count(), count);
    const QString told = t.f.dialogs.shown.join(u'\n') + model.lastRefusal();
    QVERIFY2(told.contains(
                 QStringLiteral("The shared database at %1 cannot be reached: ").arg(TestServer::instance().folder())),
             qPrintable(told));
    QCOMPARE(t.f.home.rows(QStringLiteral("SELECT \"desc\" FROM jobs ORDER BY id;")),
             (QStringList{"one", "two", "three"}));

    QVERIFY(model.setData(model.index(0, ui::JobsModel::NotesColumn), QStringLiteral("mine")));
    QCOMPARE(stack.count(), count + 1);
    QVERIFY(t.f.program->jobsHistory().undo());
    QCOMPARE(t.f.home.rows(QStringLiteral("SELECT \"desc\" FROM jobs ORDER BY id;")),
             (QStringList{"one", "two", "three"}));
}

void TestSharedChanges::setupShowsAColleaguesSettings_data()
{
    QTest::addColumn<QString>("typedRate"); // empty: the field left alone
    QTest::addColumn<QString>("shownRate");
    QTest::addColumn<int>("defaultRate");
    QTest::newRow("left alone") << QString() << "75" << 75;
    QTest::newRow("edited here") << "90"
                                 << "90" << 90;
}

// A colleague's rate and rounding show on the Setup page and apply, unless this run has the rate edited.
void TestSharedChanges::setupShowsAColleaguesSettings()
{
    QFETCH(QString, typedRate);
    QFETCH(QString, shownRate);
    QFETCH(int, defaultRate);
    TeamFixture t;
    if (!typedRate.isEmpty())
        t.f.typeInto(Control::HourlyRate, typedRate);
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus(); // the field left, its text kept
    QVERIFY(t.colleagueRuns(QStringLiteral("UPDATE system SET rate = 75, rnding = 30;")));
    QTRY_COMPARE_WITH_TIMEOUT(t.f.text(Control::Rounding), QStringLiteral("30"), 10000);
    QCOMPARE(t.f.settings.roundingStep, 30);
    QCOMPARE(t.f.text(Control::HourlyRate), shownRate);
    QCOMPARE(t.f.settings.defaultRate, defaultRate);
}

QTEST_MAIN(TestSharedChanges)
#include "tst_sharedchanges.moc"
