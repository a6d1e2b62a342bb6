/*
 * Drives the jobs window of a running program and checks it against the job rows held in storage.
 * Each test builds its own Fixture on the same small set of references and jobs, opens the window
 * from a page, the tray or a direct call, and acts through real clicks, keys and actions. Results
 * are read on both sides: what the table model and totals show, and what SQL finds in the store.
 * Message boxes and file choices go through the fixture's dialogs object, which holds prepared
 * answers and records what was shown. The window is created only on the first opening, so tests
 * fetch its pointer after that step.
 */
#include "report/reportrun.h"
#include "store/datetext.h"
#include "store/userconfig.h"
#include "ui/desktop/traymenu.h"
#include "ui/desktop/windowplacement.h"
#include "ui/jobs/addjobdialog.h"
#include "ui/jobs/jobsdelegate.h"
#include "ui/jobs/jobshistory.h"
#include "ui/jobs/jobsmodel.h"
#include "ui/jobs/jobswindow.h"
#include "ui/reports/reportspage.h"
#include "windowfixture.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolTip>
#include <QUndoStack>

namespace {
// Acme gets row id 1 at a rate of 45, Globex row id 2 at 90. Each job holds its reference's id,
// the date as yyyymmdd, the duration in milliseconds, the reported flag and the notes. The tests
// count on job row ids 1 to 4 following the insert order: 1, 2 and 4 are Acme's, 3 is Globex's,
// and only job 2 starts as reported. Changing a job here changes the row numbers, totals and ids
// expected throughout the tests.
const QString twoReferences = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                             "INSERT INTO refs VALUES ('Globex', 90);"
                                             "INSERT INTO jobs VALUES (1, '20240315', 1200000, 0, 'Design review');"
                                             "INSERT INTO jobs VALUES (1, '20240316', 61000, 1, 'call\nand notes');"
                                             "INSERT INTO jobs VALUES (2, '20240317', 3600000, 0, 'Globex work');"
                                             "INSERT INTO jobs VALUES (1, '20240318', 5400000, 0, 'plan');");

// The name must already be in the list: findText gives -1 for an unknown one, and setting that
// index leaves no reference chosen.
void chooseReportsReference(Fixture& f, const QString& name)
{
    auto* list = f.window->control<QComboBox>(Control::ReportReference);
    list->setCurrentIndex(list->findText(name));
}

// Switches to the Data page first, because the tests need the list laid out and on screen before
// they can aim clicks at its rows.
QTreeView* dataList(Fixture& f)
{
    f.window->selectPage(ui::Page::Data);
    return f.window->control<QTreeView>(Control::ReferenceTable);
}

// The rectangle is that of column 0 and is in viewport coordinates, so clicks aimed at it have to
// be sent to view->viewport(), not to the view itself.
QRect rowRect(QTreeView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0));
}

// Every row as the table shows it: date, duration, rounded, notes' first line, the tooltip's notes, the tick.
QStringList shownRows(const ui::JobsWindow& jobs)
{
    QStringList rows;
    const QAbstractItemModel* model = jobs.table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << model->index(row, column).data().toString();
        cells << model->index(row, 3).data(Qt::ToolTipRole).toString();
        // The last cell is "x" for a reported job and "-" for any other, so job 2 reads
        // "16/03/24|00:01:01|00:15:00|call|call\nand notes|x". The line break inside the notes
        // stays in the string.
        cells << (model->index(row, 4).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x" : "-");
        rows << cells.join(u'|');
    }
    return rows;
}

// Reads all jobs of every reference, in row id order, so comparing two snapshots also reveals a
// change to a job the window does not list.
QStringList storedJobs(const Fixture& f)
{
    return f.home.rows(
        QStringLiteral("SELECT rowid, refid, datetime, duration, checked, desc FROM jobs ORDER BY rowid;"));
}

// Goes past the pages and opens the window directly. The result is null if no window came up, and
// a window that is not exposed in time is still returned.
ui::JobsWindow* openOn(Fixture& f, const QString& reference)
{
    f.program->openJobs(reference);
    ui::JobsWindow* jobs = f.program->jobsWindow();
    if (jobs)
        (void)QTest::qWaitForWindowExposed(jobs);
    return jobs;
}

// Opens the duration editor of row and types text into it, then the key.
QLineEdit* typeDuration(ui::JobsWindow& jobs, int row, const QString& text, Qt::Key key = Qt::Key_Return)
{
    QTableView* table = jobs.table();
    jobs.activateWindow();
    // Keyboard focus needs an active window. Without this wait the focus check further down could
    // fail for reasons that have nothing to do with the editor.
    if (!QTest::qWaitForWindowActive(&jobs))
        return nullptr;
    const QModelIndex cell = table->model()->index(row, ui::JobsWindow::DurationColumn);
    table->setCurrentIndex(cell);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    if (!editor || QApplication::focusWidget() != editor)
        return nullptr;
    // With everything selected, the typed text replaces the duration the editor opened with
    // instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    // The view commits and closes its editor from the event loop.
    QCoreApplication::processEvents();
    return editor;
}
} // namespace

// One slot stands for one behaviour, and a slot ending in _data supplies the rows for the slot of
// the same name. Qt Test finds them by these names, so the two have to be renamed together.
class TestJobsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test and every data row. The tooltip is shared by the whole
    // application, so one left from an earlier test could otherwise satisfy a later check of its
    // visibility or text.
    void init() { QToolTip::hideText(); }
    void opensFromTheReportsPageForItsReference();
    void reportsButtonWithoutReferenceSaysSo();
    void opensFromTheDataPage_data();
    void opensFromTheDataPage();
    void opensFromTheTray();
    void openingAgainRaisesTheSameWindowOnTheNewReference();
    void keepsItsPlaceInTheConfigFile();
    void deletedReferenceClosesTheWindow();
    void rowsAndTotalsFollowTheSelection_data();
    void rowsAndTotalsFollowTheSelection();
    void aBigTableIsNeverMeasuredRowByRow();
    void followsASaveOfItsReference();
    void followsAReportThatMarksItsJobs();
    void durationTypedInPlaceUndoneAndRedone();
    void aDurationThatDoesNotReadKeepsTheCell();
    void notesTakeLinesUntilCtrlEnter();
    void dateEditedInItsDisplayOrder();
    void aLockHeldElsewhereLeavesTableAndFileAsTheyWere();
    void movedToANewReferenceRefillsTheLists();
    void addedThroughItsDialog();
    void markedAndDeletedFromTheRowsMenu();
    void reportedTickedInTheMiddleOfItsCell();
};

void TestJobsWindow::opensFromTheReportsPageForItsReference()
{
    Fixture f(twoReferences);
    // Nothing has been opened yet, so the program has no jobs window. This makes sure that the one
    // found below came from the click.
    QVERIFY(!f.program->jobsWindow());
    chooseReportsReference(f, QStringLiteral("Acme"));
    f.click(Control::Jobs);
    ui::JobsWindow* jobs = f.program->jobsWindow();
    QVERIFY(jobs);
    QVERIFY(QTest::qWaitForWindowExposed(jobs));
    QCOMPARE(jobs->windowTitle(), QStringLiteral("Jobs — Acme"));
    QCOMPARE(jobs->reference(), QStringLiteral("Acme"));
    QCOMPARE(jobs->referenceList()->currentText(), QStringLiteral("Acme"));
    // Its own window, not a dialog of the main one: the main window stays usable.
    QVERIFY(jobs->isWindow());
    QVERIFY(!jobs->isModal());
    QCOMPARE(jobs->objectName(), ui::objectNameOf(Control::JobsWindow));
}

void TestJobsWindow::reportsButtonWithoutReferenceSaysSo()
{
    Fixture f(twoReferences);
    // No reference has been chosen in the Reports list at this point. The button must answer with
    // a tooltip alone: no window is created and no message box is recorded.
    f.click(Control::Jobs);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Choose a reference first."));
    QVERIFY(!f.program->jobsWindow());
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Enter on the keypad and Return on the main keyboard are two different keys in Qt, so each needs
// its own row.
void TestJobsWindow::opensFromTheDataPage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double-click") << QStringLiteral("double-click");
    QTest::newRow("Enter") << QStringLiteral("enter");
    QTest::newRow("Return") << QStringLiteral("return");
}

void TestJobsWindow::opensFromTheDataPage()
{
    QFETCH(QString, how);
    Fixture f(twoReferences);
    QTreeView* list = dataList(f);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // Row 1 is Globex, the second reference. Using it rather than the first row shows that the
    // window takes the row acted on and not simply the top one.
    const QRect second = rowRect(list, 1);
    // A single click and a tick choose and tick as before, and open nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(list->currentIndex().row(), 1);
    QVERIFY(!f.program->jobsWindow());
    f.window->dataPage().table().setTicked(0, true);
    QVERIFY(!f.program->jobsWindow());

    if (how == QLatin1String("double-click")) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    } else {
        // The key acts on the list's current row, which is still Globex from the single click
        // above.
        list->setFocus();
        QTest::keyClick(list, how == QLatin1String("enter") ? Qt::Key_Enter : Qt::Key_Return);
    }
    ui::JobsWindow* jobs = f.program->jobsWindow();
    QVERIFY(jobs);
    QVERIFY(jobs->isVisible());
    QCOMPARE(jobs->windowTitle(), QStringLiteral("Jobs — Globex"));
    // The tick the user gave stays; the double-click changed none.
    QVERIFY(f.window->dataPage().table().rows()[0].ticked);
    // Row 1 was clicked once and then opened by double-click or key, and neither may have ticked
    // it.
    QVERIFY(!f.window->dataPage().table().rows()[1].ticked);
}

void TestJobsWindow::opensFromTheTray()
{
    Fixture f(twoReferences);
    chooseReportsReference(f, QStringLiteral("Globex"));
    // The tray has no list of its own here: the window opens on the reference chosen on the
    // Reports page.
    f.program->trayMenu().jobsAction()->trigger();
    QVERIFY(f.program->jobsWindow());
    QVERIFY(f.program->jobsWindow()->isVisible());
    QCOMPARE(f.program->jobsWindow()->windowTitle(), QStringLiteral("Jobs — Globex"));
    QVERIFY(f.program->trayMenu().menu()->actions().contains(f.program->trayMenu().jobsAction()));
}

void TestJobsWindow::openingAgainRaisesTheSameWindowOnTheNewReference()
{
    Fixture f(twoReferences);
    chooseReportsReference(f, QStringLiteral("Acme"));
    f.click(Control::Jobs);
    // A QPointer turns null when its window is destroyed, so a new window that happened to get the
    // same address could not pass for the old one. Closing must only hide the window, since the
    // checks go on using it.
    QPointer<ui::JobsWindow> first = f.program->jobsWindow();
    first->close();
    QVERIFY(!first->isVisible());
    chooseReportsReference(f, QStringLiteral("Globex"));
    f.click(Control::Jobs);
    QCOMPARE(f.program->jobsWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Jobs — Globex"));
    // This time the window is still open, so the same object has to change its reference while
    // visible.
    f.program->openJobs(QStringLiteral("Acme"));
    QCOMPARE(f.program->jobsWindow(), first.data());
    QCOMPARE(first->windowTitle(), QStringLiteral("Jobs — Acme"));
}

void TestJobsWindow::keepsItsPlaceInTheConfigFile()
{
    Fixture f(twoReferences);
    f.program->openJobs(QStringLiteral("Acme"));
    ui::JobsWindow* jobs = f.program->jobsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(jobs));
    jobs->resize(700, 380);
    jobs->move(120, 90);
    // Taken before the close, while the window still has the geometry just given to it. The close
    // then writes that place to the config file, where it is read back under the name JobsWindow.
    const QRect place = ui::keptPlaceOf(*jobs);
    jobs->close();
    QCOMPARE(store::readWindowPlace(store::userConfigPath(), QStringLiteral("JobsWindow")), std::optional(place));

    // The window is built anew after the reopening, so its size and place can only come from the
    // config file.
    f.reopen();
    f.program->openJobs(QStringLiteral("Acme"));
    QVERIFY(QTest::qWaitForWindowExposed(f.program->jobsWindow()));
    QCOMPARE(f.program->jobsWindow()->size(), QSize(700, 380));
    QCOMPARE(ui::keptPlaceOf(*f.program->jobsWindow()), place);
}

void TestJobsWindow::deletedReferenceClosesTheWindow()
{
    Fixture f(twoReferences);
    f.program->openJobs(QStringLiteral("Globex"));
    ui::JobsWindow* jobs = f.program->jobsWindow();
    QVERIFY(jobs->isVisible());
    // Another reference deleted: the window stays, on its reference.
    f.window->dataPage().table().setTicked(0, true);
    f.click(Control::DeleteTicked);
    QVERIFY(jobs->isVisible());
    QCOMPARE(jobs->referenceList()->currentText(), QStringLiteral("Globex"));
    // Row 0 is ticked again, but with Acme gone it is now Globex, the reference the window shows.
    // That is why the same two steps close the window this time.
    f.window->dataPage().table().setTicked(0, true);
    f.click(Control::DeleteTicked);
    QVERIFY(!jobs->isVisible());
}

// The rounded column goes up to the next quarter of an hour: 20 minutes become 30, 61 seconds
// become 15 minutes, and 90 minutes stay. Totals add the rounded times and drop the cents: 30 + 90
// minutes at $45 make $90, another 15 minutes make $101.25, shown as $101, and 15 minutes alone
// make $11.25, shown as $11.
void TestJobsWindow::rowsAndTotalsFollowTheSelection_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totals");
    const QString first = QStringLiteral("15/03/24|00:20:00|00:30:00|Design review|Design review|-");
    const QString second = QStringLiteral("16/03/24|00:01:01|00:15:00|call|call\nand notes|x");
    // Named by row id. Job 3 belongs to Globex and must not appear under any of the options.
    const QString fourth = QStringLiteral("18/03/24|01:30:00|01:30:00|plan|plan|-");
    QTest::newRow("Unreported") << QStringLiteral("unreported") << QStringList{first, fourth}
                                << QStringLiteral("Total 02:00:00 @ $45 per hour = $90");
    QTest::newRow("All records") << QStringLiteral("all") << QStringList{first, second, fourth}
                                 << QStringLiteral("Total 02:15:00 @ $45 per hour = $101");
    // The range runs from 16 to 17 March. It takes in job 2 although that is already reported, and
    // leaves out the Globex job of 17 March, so dates decide here, but only within the reference.
    QTest::newRow("Date Range") << QStringLiteral("range") << QStringList{second}
                                << QStringLiteral("Total 00:15:00 @ $45 per hour = $11");
}

// The rows of the window's reference alone, in a report's order, and the totals that report prints.
void TestJobsWindow::rowsAndTotalsFollowTheSelection()
{
    QFETCH(QString, option);
    QFETCH(QStringList, rows);
    QFETCH(QString, totals);
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    if (option == QLatin1String("all")) {
        jobs->allRecords()->click();
    } else if (option == QLatin1String("range")) {
        // Both dates are set before the option is clicked, so the selection is complete at the
        // moment it takes effect.
        jobs->dateFromField()->setDate(QDate(2024, 3, 16));
        jobs->dateToField()->setDate(QDate(2024, 3, 17));
        jobs->dateRange()->click();
        QVERIFY(jobs->dateFromField()->isVisible());
    }
    QCOMPARE(shownRows(*jobs), rows);
    QCOMPARE(jobs->totals()->text(), totals);

    // A report of the same selection totals the same.
    struct Totals : report::ReportOutput {
        report::Step begin(const report::ReportHeader&) override { return report::Step::Go; }
        report::Step rowStart() override { return report::Step::Go; }
        void row(const report::ReportJob&) override {}
        bool finish(const report::ReportTotals& t) override
        {
            // durationText can put a space in front of the hours, hence the trimming. The line is
            // worded exactly as the window's totals are, so that the two can be compared as
            // strings.
            text = QStringLiteral("Total %1 @ $%2 per hour = $%3")
                       .arg(store::durationText(t.totalMs).trimmed())
                       .arg(t.rate)
                       .arg(t.amount);
            return true;
        }
        void finishEmpty() override {}
        QString fileName() const override { return {}; }
        QString text;
    } printed;
    // The selection and dates are read from the window, and the rate, rounding step and date
    // format from the same settings. Any difference in the totals must then come from the
    // calculation itself.
    report::ReportRequest request;
    request.referenceName = QStringLiteral("Acme");
    request.selection = jobs->selection();
    request.from = jobs->dateFrom();
    request.to = jobs->dateTo();
    request.defaultRate = f.settings.defaultRate;
    request.roundingStep = f.settings.roundingStep;
    request.dateFormat = f.settings.dateFormat;
    (void)report::runReport(f.db, request, printed, [](const QString&) {});
    QCOMPARE(printed.text, totals);
}

void TestJobsWindow::aBigTableIsNeverMeasuredRowByRow()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    const QHeaderView* rows = jobs->table()->verticalHeader();
    // Fixed rows take a set height, whereas rows sized to their contents would make the view ask
    // cells for their size. The checks on the columns and on word wrap below rule out the same
    // cost there.
    QCOMPARE(rows->sectionResizeMode(0), QHeaderView::Fixed);
    const QHeaderView* columns = jobs->table()->horizontalHeader();
    for (int column = 0; column < columns->count(); ++column)
        QVERIFY(columns->sectionResizeMode(column) != QHeaderView::ResizeToContents);
    QVERIFY(!jobs->table()->wordWrap());
}

void TestJobsWindow::followsASaveOfItsReference()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    // The window opens on the unreported jobs, so job 2 is not among the rows: only jobs 1 and 4
    // are counted.
    QCOMPARE(jobs->table()->model()->rowCount(), 2);
    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.click(Control::Start1);
    // Moves the fixture's clock on by 600,000 ms, which is 10 minutes, without any real waiting.
    f.now += 600000;
    f.click(Control::Stop1);
    f.click(Control::Save1);
    QCOMPARE(jobs->table()->model()->rowCount(), 3);
    QCOMPARE(jobs->table()->model()->index(2, 1).data().toString(), QStringLiteral("00:10:00"));
    // The 10 minutes saved count as 15, so 30 + 90 + 15 minutes give 02:15:00, and at $45 an hour
    // that is $101.25, shown as $101.
    QCOMPARE(jobs->totals()->text(), QStringLiteral("Total 02:15:00 @ $45 per hour = $101"));
    // A Save of another reference leaves the window as it is.
    f.typeReference(Control::Reference1, QStringLiteral("Globex"));
    f.click(Control::Start1);
    f.now += 600000;
    f.click(Control::Stop1);
    f.click(Control::Save1);
    QCOMPARE(jobs->table()->model()->rowCount(), 3);
}

void TestJobsWindow::followsAReportThatMarksItsJobs()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    // With only unreported jobs listed, those the report marks would leave the table and could not
    // be counted.
    jobs->allRecords()->click();
    // Counts the ticked rows by their last cell. The pattern would also match notes beginning with
    // "x", so the sample notes must not start with that letter.
    QCOMPARE(shownRows(*jobs).filter(QStringLiteral("|x")).size(), 1);
    chooseReportsReference(f, QStringLiteral("Acme"));
    // The answer for the file dialog has to be in place before the click that asks for it.
    f.dialogs.fileToChoose = f.home.base() + QStringLiteral("/jobs.csv");
    f.click(Control::Csv);
    QCOMPARE(shownRows(*jobs).filter(QStringLiteral("|x")).size(), 3);
}

void TestJobsWindow::durationTypedInPlaceUndoneAndRedone()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    const QStringList before = storedJobs(f);
    // 45 minutes are 2,700,000 ms and already a full quarter hour. Together with the 90 minutes of
    // job 4 they make 02:15:00.
    QVERIFY(typeDuration(*jobs, 0, QStringLiteral("45m")));
    QCOMPARE(f.dialogs.shown, QStringList());
    QCOMPARE(jobs->table()->model()->index(0, 1).data().toString(), QStringLiteral("00:45:00"));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT duration FROM jobs WHERE rowid=1;")), QStringList{"2700000"});
    QCOMPARE(jobs->totals()->text(), QStringLiteral("Total 02:15:00 @ $45 per hour = $101"));
    const QStringList after = storedJobs(f);

    QVERIFY(jobs->undoAction()->isEnabled());
    QTest::keyClick(jobs->table(), Qt::Key_Z, Qt::ControlModifier);
    // Undo must restore the stored rows as a whole, not just the cell on screen, and redo must
    // bring back exactly the snapshot taken after the edit.
    QCOMPARE(storedJobs(f), before);
    QCOMPARE(jobs->table()->model()->index(0, 1).data().toString(), QStringLiteral("00:20:00"));
    QTest::keyClick(jobs->table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(storedJobs(f), after);
    QCOMPARE(jobs->totals()->text(), QStringLiteral("Total 02:15:00 @ $45 per hour = $101"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestJobsWindow::aDurationThatDoesNotReadKeepsTheCell()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    const QStringList before = storedJobs(f);
    // Held in a QPointer because the editor is used again after the key: it must still exist once
    // Return has been refused.
    QPointer<QLineEdit> editor = typeDuration(*jobs, 0, QStringLiteral("soon"));
    QVERIFY(editor);
    // Enter is refused with the reason at the editor, which stays open.
    QVERIFY(editor->isVisible());
    QVERIFY(!jobs->delegate().lastRefusal().isEmpty());
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), jobs->delegate().lastRefusal());
    // Leaving the cell keeps its value.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(storedJobs(f), before);
    QCOMPARE(jobs->table()->model()->index(0, 1).data().toString(), QStringLiteral("00:20:00"));
    // Neither the refused Return nor the Escape may leave a step to undo, since nothing was
    // stored.
    QVERIFY(!jobs->undoAction()->isEnabled());
}

// Enter starts a new line in the notes; Ctrl+Enter keeps them, Escape drops what was typed.
void TestJobsWindow::notesTakeLinesUntilCtrlEnter()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    jobs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jobs));
    QTableView* table = jobs->table();
    // Opens the notes of row 1, which is job 4 while only unreported jobs are listed. It returns
    // null if F2 brings up no editor, and callers check for that.
    const auto openNotes = [&] {
        table->setCurrentIndex(table->model()->index(1, ui::JobsWindow::NotesColumn));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_F2);
        return table->viewport()->findChild<QPlainTextEdit*>();
    };
    QPointer<QPlainTextEdit> notes = openNotes();
    QVERIFY(notes);
    QCOMPARE(notes->toPlainText(), QStringLiteral("plan"));
    // Ctrl+End puts the cursor behind the last character and drops any selection, so the new line
    // is added to "plan" and does not replace it.
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("and budget"));
    QVERIFY(notes->isVisible());
    QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(f.home.rows(QStringLiteral("SELECT desc FROM jobs WHERE rowid=4;")), QStringList{"plan\nand budget"});
    // The cell goes on showing the first line only, while the tooltip carries the whole text. Both
    // have to follow the edit.
    QCOMPARE(table->model()->index(1, ui::JobsWindow::NotesColumn).data().toString(), QStringLiteral("plan"));
    QCOMPARE(table->model()->index(1, ui::JobsWindow::NotesColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("plan\nand budget"));

    // The second round starts from the stored two-line notes. What is typed and then left with
    // Escape must not reach the file.
    notes = openNotes();
    QVERIFY(notes);
    QTest::keyClicks(notes, QStringLiteral("gone"));
    QTest::keyClick(notes, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(f.home.rows(QStringLiteral("SELECT desc FROM jobs WHERE rowid=4;")), QStringList{"plan\nand budget"});
}

void TestJobsWindow::dateEditedInItsDisplayOrder()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    jobs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jobs));
    QTableView* table = jobs->table();
    table->setCurrentIndex(table->model()->index(0, ui::JobsWindow::DateColumn));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    auto* date = table->viewport()->findChild<QDateEdit*>();
    QVERIFY(date);
    QCOMPARE(date->date(), QDate(2024, 3, 15));
    // The day-first order, with the whole year as every date picker of the program shows it.
    QCOMPARE(date->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    // Sets the date on the editor directly, so only the commit by Return is tested and not the
    // typing of single digits.
    date->setDate(QDate(2024, 4, 2));
    QTest::keyClick(date, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The same date takes three forms: 20240402 in storage, 02/04/2024 in the editor and 02/04/24
    // in the cell.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT datetime FROM jobs WHERE rowid=1;")), QStringList{"20240402"});
    QCOMPARE(table->model()->index(0, ui::JobsWindow::DateColumn).data().toString(), QStringLiteral("02/04/24"));
}

void TestJobsWindow::aLockHeldElsewhereLeavesTableAndFileAsTheyWere()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    const QStringList before = storedJobs(f);
    const QStringList rows = shownRows(*jobs);
    // Shortens the wait for a lock to 50 ms, so the edit fails quickly instead of holding up the
    // test.
    f.db.setLockWaitMs(50);
    store::Database elsewhere;
    // A second connection takes the lock only after the snapshots above have been read, and it
    // must give it up again before the file is compared with them.
    QVERIFY(f.home.holdLock(elsewhere, TempDataHome::Lock::All));
    QVERIFY(typeDuration(*jobs, 0, QStringLiteral("1h")));
    // The message may come a little after the key, so its arrival is polled for. Exactly one is
    // expected, not one for each attempt.
    QTRY_COMPARE(f.dialogs.shown.size(), 1);
    QVERIFY2(f.dialogs.shown.first().startsWith(QStringLiteral("error: ")), qPrintable(f.dialogs.shown.first()));
    QVERIFY2(f.dialogs.shown.first().contains(
                 QStringLiteral("Another program holds a lock on %1.").arg(f.home.lockedPlace())),
             qPrintable(f.dialogs.shown.first()));
    QVERIFY(elsewhere.execute(QStringLiteral("COMMIT;")));
    elsewhere.close();
    QCOMPARE(shownRows(*jobs), rows);
    QCOMPARE(storedJobs(f), before);
    // An edit that could not be stored must not be offered for undo, because undoing it would put
    // back a value that was never replaced.
    QVERIFY(!jobs->undoAction()->isEnabled());
}

void TestJobsWindow::movedToANewReferenceRefillsTheLists()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    // Row 1 of the unreported jobs is job 4, the one looked up by row id below.
    jobs->table()->selectRow(1);
    jobs->moveAction()->trigger();
    // The dialog is found after the trigger has returned, so the move action must open it without
    // blocking. A dialog that ran its own event loop would keep the test from getting here.
    auto* ask = jobs->findChild<QInputDialog*>();
    QVERIFY(ask);
    QVERIFY(ask->comboBoxItems().contains(QStringLiteral("Globex")));
    // Initech is not among the stored references. Accepting it has to create the reference as well
    // as move the job, and the lists in the main window must then offer it.
    ask->setTextValue(QStringLiteral("Initech"));
    ask->accept();
    QCOMPARE(f.home.rows(QStringLiteral("SELECT r.name FROM jobs j JOIN refs r ON r.rowid=j.refid WHERE j.rowid=4;")),
             QStringList{"Initech"});
    QCOMPARE(jobs->table()->model()->rowCount(), 1);
    QVERIFY(f.items(Control::Reference1).contains(QStringLiteral("Initech")));
    QVERIFY(f.items(Control::ReportReference).contains(QStringLiteral("Initech")));
    QCOMPARE(jobs->referenceList()->currentText(), QStringLiteral("Acme"));
    jobs->undoAction()->trigger();
    // Undo gives the job back to Acme, so both unreported rows are listed again.
    QCOMPARE(jobs->table()->model()->rowCount(), 2);
}

void TestJobsWindow::addedThroughItsDialog()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Globex"));
    jobs->table()->setFocus();
    QTest::keyClick(jobs->table(), Qt::Key_Insert);
    auto* add = jobs->findChild<ui::AddJobDialog*>();
    QVERIFY(add);
    QCOMPARE(add->dateField()->date(), QDate::currentDate());
    add->durationField()->setText(QStringLiteral("nothing"));
    add->accept();
    QVERIFY(add->isVisible()); // refused: it stays open
    // 1h 30m is 5,400,000 ms. The new job gets row id 5 after the four sample jobs, belongs to
    // Globex, whose id is 2, and starts unreported.
    add->durationField()->setText(QStringLiteral("1h 30m"));
    add->notesField()->setPlainText(QStringLiteral("workshop"));
    add->accept();
    QCOMPARE(jobs->table()->model()->rowCount(), 2);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT refid, duration, checked, desc FROM jobs WHERE rowid=5;")),
             QStringList{"2|5400000|0|workshop"});
}

void TestJobsWindow::markedAndDeletedFromTheRowsMenu()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    // All records are listed so that jobs stay in the table when they are marked. Among the
    // unreported ones alone, the later row selections would hit other jobs.
    jobs->allRecords()->click();
    jobs->table()->selectAll();
    jobs->markReportedAction()->trigger();
    // Jobs 1, 2 and 4 are Acme's and end up marked, including job 2, which already was. The 0 in
    // third place is the Globex job: selecting every row must not reach beyond the window's
    // reference.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT checked FROM jobs ORDER BY rowid;")),
             (QStringList{"1", "1", "0", "1"}));
    jobs->table()->selectRow(0);
    jobs->markUnreportedAction()->trigger();
    QCOMPARE(f.home.rows(QStringLiteral("SELECT checked FROM jobs WHERE rowid=1;")), QStringList{"0"});
    // Prepares the answer to the question that deleting asks. That question has to name the
    // reference, which the check on the last message confirms.
    f.dialogs.answerYes = true;
    jobs->table()->selectRow(0);
    jobs->deleteAction()->trigger();
    QVERIFY(f.dialogs.shown.last().contains(QStringLiteral("Acme")));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rowid FROM jobs ORDER BY rowid;")), (QStringList{"2", "3", "4"}));
    QCOMPARE(jobs->table()->model()->rowCount(), 2);
}

// The Reported box sits in the middle of its cell, and a click there ticks the job (once, and again to untick);
// a click at the cell's left edge, where the style would have put it, does nothing.
void TestJobsWindow::reportedTickedInTheMiddleOfItsCell()
{
    Fixture f(twoReferences);
    ui::JobsWindow* jobs = openOn(f, QStringLiteral("Acme"));
    QVERIFY(jobs);
    jobs->allRecords()->click(); // the job stays listed once ticked
    QTableView* table = jobs->table();
    const QModelIndex cell = table->model()->index(0, ui::JobsWindow::ReportedColumn);
    // Built by hand to match what the view passes when painting the cell, so checkBoxRect gives
    // the box in viewport coordinates and the clicks below can use it directly.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = table->visualRect(cell);
    option.widget = table;
    const QRect box = jobs->delegate().checkBoxRect(option, cell);
    QVERIFY(!box.isEmpty());
    // One pixel of play allows for rounding, since a box and a cell of odd and even widths cannot
    // share an exact centre.
    QVERIFY(qAbs(box.center().x() - option.rect.center().x()) <= 1);
    QVERIFY(qAbs(box.center().y() - option.rect.center().y()) <= 1);
    const QStringList before = storedJobs(f);

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(option.rect.left() + 3, box.center().y()));
    QCOMPARE(storedJobs(f), before);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(f.home.rows(QStringLiteral("SELECT checked FROM jobs WHERE rowid=1;")), QStringList{"1"});
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    // The second click must undo exactly what the first did. One click handled twice would already
    // have failed the check before this one, because the tick would have gone on and off again.
    QCOMPARE(storedJobs(f), before);
}

// Supplies main with a QApplication, which the widgets need. Since the class with Q_OBJECT is
// defined in this source file, the generated moc code has to be included after it.
QTEST_MAIN(TestJobsWindow)
#include "tst_jobswindow.moc"
