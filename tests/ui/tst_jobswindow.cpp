#include "store/userconfig.h"
#include "ui/desktop/traymenu.h"
#include "ui/jobs/jobswindow.h"
#include "ui/reports/reportspage.h"
#include "windowfixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolTip>

namespace {
const QString twoReferences = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                             "INSERT INTO refs VALUES ('Globex', 90);"
                                             "INSERT INTO jobs VALUES (1, '20240315', 1200000, 0, 'Design review');"
                                             "INSERT INTO jobs VALUES (1, '20240316', 61000, 1, 'call\nand notes');"
                                             "INSERT INTO jobs VALUES (2, '20240317', 3600000, 0, 'Globex work');"
                                             "INSERT INTO jobs VALUES (1, '20240318', 5400000, 0, 'plan');");

void chooseReportsReference(Fixture& f, const QString& name)
{
    auto* list = f.window->control<QComboBox>(Control::ReportReference);
    list->setCurrentIndex(list->findText(name));
}

QTreeView* dataList(Fixture& f)
{
    f.window->selectPage(ui::Page::Data);
    return f.window->control<QTreeView>(Control::ReferenceTable);
}

QRect rowRect(QTreeView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0));
}
} // namespace

class TestJobsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QToolTip::hideText(); }
    void opensFromTheReportsPageForItsReference();
    void reportsButtonWithoutReferenceSaysSo();
    void opensFromTheDataPage_data();
    void opensFromTheDataPage();
    void opensFromTheTray();
    void openingAgainRaisesTheSameWindowOnTheNewReference();
    void keepsItsPlaceInTheConfigFile();
    void deletedReferenceClosesTheWindow();
};

void TestJobsWindow::opensFromTheReportsPageForItsReference()
{
    Fixture f(twoReferences);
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
    f.click(Control::Jobs);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Choose a reference first."));
    QVERIFY(!f.program->jobsWindow());
    QVERIFY(f.dialogs.shown.isEmpty());
}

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
        list->setFocus();
        QTest::keyClick(list, how == QLatin1String("enter") ? Qt::Key_Enter : Qt::Key_Return);
    }
    ui::JobsWindow* jobs = f.program->jobsWindow();
    QVERIFY(jobs);
    QVERIFY(jobs->isVisible());
    QCOMPARE(jobs->windowTitle(), QStringLiteral("Jobs — Globex"));
    // The tick the user gave stays; the double-click changed none.
    QVERIFY(f.window->dataPage().table().rows()[0].ticked);
    QVERIFY(!f.window->dataPage().table().rows()[1].ticked);
}

void TestJobsWindow::opensFromTheTray()
{
    Fixture f(twoReferences);
    chooseReportsReference(f, QStringLiteral("Globex"));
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
    QPointer<ui::JobsWindow> first = f.program->jobsWindow();
    first->close();
    QVERIFY(!first->isVisible());
    chooseReportsReference(f, QStringLiteral("Globex"));
    f.click(Control::Jobs);
    QCOMPARE(f.program->jobsWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Jobs — Globex"));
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
    const store::WindowPlace place = jobs->place();
    jobs->close();
    QCOMPARE(store::readJobsWindowPlace(store::userConfigPath()), std::optional(place));

    f.reopen();
    f.program->openJobs(QStringLiteral("Acme"));
    QVERIFY(QTest::qWaitForWindowExposed(f.program->jobsWindow()));
    QCOMPARE(f.program->jobsWindow()->size(), QSize(700, 380));
    QCOMPARE(f.program->jobsWindow()->place(), place);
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
    f.window->dataPage().table().setTicked(0, true);
    f.click(Control::DeleteTicked);
    QVERIFY(!jobs->isVisible());
}

QTEST_MAIN(TestJobsWindow)
#include "tst_jobswindow.moc"
