/*
 * Drives the main window's maintenance features end to end: deleting references and jobs, storing
 * the hourly rate, backing up, and restoring a timer.dat over the current one. Most tests build a
 * Fixture on seeded data, script the answers in f.dialogs, click a button, and then compare three
 * things: the dialogs recorded in order, the rows or bytes on disk, and the state of the window.
 * Lock tests open a second store::Database on the same data and end its transaction before they
 * read rows back. Restore tests also check that endNow() is true after a completed restore and
 * false after a refused one, since a refused one must leave the program working.
 */
#include "store/backup.h"
#include "store/timerini.h"
#include "store/trace.h"
#include "ui/about/about.h"
#include "ui/setup/backuphandlers.h"
#include "ui/setup/setupsettings.h"
#include "ui/shared/referencelists.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolTip>

#include <memory>

// Both types are columns in the data tables below, and QTest::addColumn and QFETCH can carry a
// type of our own only once it is declared to the meta-type system.
Q_DECLARE_METATYPE(ui::Control)
Q_DECLARE_METATYPE(ui::SetupSave)

namespace {
// Three references with distinct rates, and one job for each. A job's first value is the rowid of
// its reference, so job 1 belongs to Acme, 2 to Bolt and 3 to Cobalt. Tests rely on that pairing:
// deleting Acme and Cobalt must leave the job with refid 2. The dates run over three consecutive
// days so that a cut-off date can fall between them.
const QString data = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                    "INSERT INTO refs VALUES ('Bolt', 30);"
                                    "INSERT INTO refs VALUES ('Cobalt', 20);"
                                    "INSERT INTO jobs VALUES (1, '20240101', 1000, 0, 'a');"
                                    "INSERT INTO jobs VALUES (2, '20240102', 2000, 0, 'b');"
                                    "INSERT INTO jobs VALUES (3, '20240103', 3000, 0, 'c');");

// Ticks the row as a click on its box does: through the view's model.
void tickIn(QTreeView* list, const QString& name)
{
    // Goes through the model instead of the mouse, so the window need not show the list's page.
    // The search starts at row 0 and stops at the first exact match.
    QAbstractItemModel* model = list->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    // A failing QVERIFY returns from this helper only; the calling test is marked as failed but
    // runs on.
    QVERIFY(!found.isEmpty());
    QVERIFY(model->setData(found.first(), Qt::Checked, Qt::CheckStateRole));
}

void tick(Fixture& f, const QString& name)
{
    tickIn(f.window->control<QTreeView>(Control::ReferenceTable), name);
}

// Reads the table, not the list on screen, so a test can tell a deletion in the database from a
// mere change of the view. Rowid order is the order of insertion here, which lets tests compare
// whole lists.
QStringList names(const Fixture& f)
{
    return f.home.rows(QStringLiteral("SELECT name FROM refs ORDER BY rowid;"));
}

QStringList jobRefs(const Fixture& f)
{
    return f.home.rows(QStringLiteral("SELECT refid FROM jobs ORDER BY rowid;"));
}

// One character for each row in list order, x for ticked and - for not, so "-x-" means that just
// the second of three is ticked. The length also shows how many rows the list has.
QString ticks(const Fixture& f)
{
    QString out;
    const QAbstractItemModel* model = f.window->control<QTreeView>(Control::ReferenceTable)->model();
    // The check state arrives as a QVariant holding an int, hence the conversion before it is
    // compared.
    for (int i = 0; i < model->rowCount(); ++i)
        out += model->index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? u'x' : u'-';
    return out;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// known content fails instead of crashing.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the test of the same name, which then runs once per row; a QSKIP in the _data slot
// skips that test altogether.
class TestMaintenance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deleteTickedAsksOnlyWhenSomethingIsTicked();
    void clickAndSpaceTickAReference();
    void deleteTickedNoClearsTheTicks();
    void deleteTickedYesDeletesOnlyTheTicked();
    void referencesLockedAtStartLeaveTheListsEmpty_data();
    void referencesLockedAtStartLeaveTheListsEmpty();
    void deleteAllKeepsTheSettings();
    void deletionUnderALockSaysWhyAndDeletesNothing_data();
    void deletionUnderALockSaysWhyAndDeletesNothing();
    void beforeAsksWithTheDisplayDate();
    void rateOfZeroIsRefusedAtClose_data();
    void rateOfZeroIsRefusedAtClose();
    void deleteQuestionsAnswerNoToEnter_data();
    void deleteQuestionsAnswerNoToEnter();
    void backupProposesDocumentsThenTheRememberedPath();
    void backupWithoutDocumentsProposesTheHomeFolder();
    void failedBackupIsReportedAndNotRemembered();
    void restoreRefused_data();
    void restoreRefused();
    void restoreThatCannotKeepTheDataGoesOn();
    void restoreReplacesTheDatabase_data();
    void restoreReplacesTheDatabase();
    void restoreTakesAWalBackupWhole_data();
    void restoreTakesAWalBackupWhole();
    void restoreWaitsForTheDatabaseLock();
    void makerLine_data();
    void makerLine();
};

void TestMaintenance::deleteTickedAsksOnlyWhenSomethingIsTicked()
{
    Fixture f(data);
    // The tool tip is shared by the whole process. Hiding one left from before makes the
    // visibility check below prove that this click showed it.
    QToolTip::hideText();
    f.click(Control::DeleteTicked);
    // With nothing ticked there is no question at all, just the hint; the seeded references must
    // all still be there.
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(names(f).size(), 3);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Tick the references to delete first."));
}

// The user's ways to tick: a click on the box, and Space on the current row; each toggles.
void TestMaintenance::clickAndSpaceTickAReference()
{
    Fixture f(data);
    f.showPageOf(Control::ReferenceTable);
    auto* list = f.window->control<QTreeView>(Control::ReferenceTable);
    const QModelIndex bolt = list->model()->index(1, 0);
    // The view does not expose where a row's box is drawn, so the style is asked for it with an
    // option like the one the view paints with. Without HasCheckIndicator the style would reserve
    // no room for a box and the click would miss it.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(bolt);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(ticks(f), QStringLiteral("-x-"));

    // The click was on Bolt, so the current row is moved to Cobalt first: Space must tick the
    // current row and leave Bolt's tick alone. The second Space proves that it toggles.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(ticks(f), QStringLiteral("-xx"));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(ticks(f), QStringLiteral("-x-"));

    // Ticks made by hand must reach the deletion just as those set through the model do.
    // Afterwards the list has two rows, and the tick on Bolt has not slid onto a neighbour.
    f.dialogs.answerYes = true;
    f.click(Control::DeleteTicked);
    QCOMPARE(names(f), (QStringList{"Acme", "Cobalt"}));
    QCOMPARE(ticks(f), QStringLiteral("--"));
}

void TestMaintenance::deleteTickedNoClearsTheTicks()
{
    Fixture f(data);
    f.dialogs.answerYes = false;
    tick(f, QStringLiteral("Bolt"));
    f.click(Control::DeleteTicked);
    // The fake dialogs record the kind of dialog, its title where it has one, and its text.
    // Comparing the whole list also proves that no second dialog followed.
    QCOMPARE(f.dialogs.shown, QStringList{"question: Verdalo: Are you sure you want to delete all ticked references?\n"
                                          "This cannot be undone!"});
    QCOMPARE(names(f).size(), 3);
    // Answering No keeps the rows but drops the ticks, so "-x-" becomes "---"; a later click on
    // the button starts from nothing.
    QCOMPARE(ticks(f), QStringLiteral("---"));
}

void TestMaintenance::deleteTickedYesDeletesOnlyTheTicked()
{
    Fixture f(data);
    // One field names a reference that survives and the other holds text that matches no
    // reference. The lists are refilled after the deletion, and both texts have to come through
    // that.
    f.typeReference(Control::Reference1, QStringLiteral("Bolt"));
    f.typeReference(Control::Reference2, QStringLiteral("half typed"));
    tick(f, QStringLiteral("Acme"));
    tick(f, QStringLiteral("Cobalt"));
    f.click(Control::DeleteTicked);
    QCOMPARE(names(f), QStringList{"Bolt"});
    // Jobs go with their reference: refids 1 and 3 vanish with Acme and Cobalt. Bolt keeps its
    // rowid, so its job still points at it.
    QCOMPARE(jobRefs(f), QStringList{"2"});
    QCOMPARE(f.dataRows(), QStringList{"Bolt|30|2"});
    QCOMPARE(f.text(Control::Reference1), QStringLiteral("Bolt"));
    QCOMPARE(f.text(Control::Reference2), QStringLiteral("half typed"));
}

void TestMaintenance::referencesLockedAtStartLeaveTheListsEmpty_data()
{
    QTest::addColumn<bool>("traced");
    // Without the trace the references are read beside the building of the window; with it, in turn.
    QTest::newRow("read aside") << false;
    QTest::newRow("read in turn") << true;
}

// Another program holding the database while this one starts: the lists come up empty, as when the
// read fails in turn, the user is told why, and they fill once the data can be read again.
void TestMaintenance::referencesLockedAtStartLeaveTheListsEmpty()
{
    QFETCH(bool, traced);
    Fixture f(data);
    // The fixture's own program has already read the references, so it is closed and a new one is
    // started below, this time with the lock in place beforehand.
    f.close();
    store::Database other;
    QVERIFY(f.home.holdLock(other, TempDataHome::Lock::All));
    QStringList traceLines;
    // Tracing must be on before readReferencesAside is called, as it decides which way the
    // references are read. The lambda holds a reference to the local traceLines, so the trace is
    // turned off again within this test.
    if (traced)
        store::enableTrace([&traceLines](const QString& line) { traceLines << line; });
    QVERIFY(f.home.openDatabase(f.db));
    // A short wait makes the blocked read give up quickly, so the start is not held up for the
    // usual time.
    f.db.setLockWaitMs(50);
    f.program = std::make_unique<ui::Program>(
        f.settings, ui::readReferencesAside(f.db), f.collecting, [&f] { return f.now; }, [&f] { return f.wallNow; });
    // f.window is a plain pointer into the program, so it has to be set again whenever f.program
    // is replaced; the helpers f.items and f.dataRows depend on it.
    f.window = &f.program->window();
    f.program->start(f.db);
    store::disableTrace();
    QCOMPARE(f.items(Control::Reference1), QStringList());
    QCOMPARE(f.items(Control::ReportReference), QStringList());
    QCOMPARE(f.dataRows(), QStringList());
    QVERIFY(f.dialogs.shown.isEmpty()); // not in the middle of the start, but once the window runs
    // The message is queued during the start and comes out once events are processed. Exactly one
    // is expected, although several lists stayed empty.
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY(f.dialogs.shown.first().startsWith(
        QStringLiteral("error: The references could not be read again, so the lists show them as they were")));
    QVERIFY(f.dialogs.shown.first().contains(QStringLiteral("lock")));
    // The trace line tells the two ways apart: it appears when the references are read in turn and
    // not when they are read aside, so each row of the table is proved to have taken its own path.
    QCOMPARE(traceLines.contains(QStringLiteral("Error sorting ref names")), traced);

    // The lock lasts as long as the other connection's transaction, so this COMMIT is what lets
    // the refill below read the tables.
    QVERIFY(other.executeScript(QStringLiteral("COMMIT;")));
    other.close();
    ui::refillLists(*f.window, f.db, ui::KeepNone);
    QCOMPARE(f.items(Control::Reference1), (QStringList{"Acme", "Bolt", "Cobalt"}));
    QCOMPARE(f.dataRows().size(), 3);

    // A refill whose read fails later leaves every list as it was, the typed texts too.
    f.typeReference(Control::Reference2, QStringLiteral("half typed"));
    // An empty optional stands for a read that failed. fillLists must return false and touch
    // nothing, which the checks below compare with the state after the good refill.
    QVERIFY(!ui::fillLists(*f.window, std::nullopt, ui::KeepBoth));
    QCOMPARE(f.items(Control::Reference1), (QStringList{"Acme", "Bolt", "Cobalt"}));
    QCOMPARE(f.items(Control::ReportReference), (QStringList{"Acme", "Bolt", "Cobalt"}));
    QCOMPARE(f.dataRows().size(), 3);
    QCOMPARE(f.text(Control::Reference2), QStringLiteral("half typed"));
}

void TestMaintenance::deleteAllKeepsTheSettings()
{
    Fixture f(data);
    f.click(Control::DeleteAll);
    QCOMPARE(f.dialogs.shown,
             QStringList{"question: Verdalo: Are you sure you want to delete all data?\nThis cannot be undone!"});
    QVERIFY(names(f).isEmpty());
    QVERIFY(jobRefs(f).isEmpty());
    QVERIFY(f.items(Control::Reference1).isEmpty());
    QVERIFY(f.dataRows().isEmpty());
    // The system table holds the settings and not the user's data, so the rate of 60 and the
    // rounding of 15 outlive the deletion.
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rate, rnding FROM system;")), QStringList{"60|15"});
}

void TestMaintenance::deletionUnderALockSaysWhyAndDeletesNothing_data()
{
    QTest::addColumn<Control>("button");
    QTest::addColumn<QString>("message");
    const QString cause = QStringLiteral("\nAnother program holds a lock on %1.").arg(TempDataHome::lockedPlace());
    // Acme fails first, so Bolt, ticked after it, is not tried.
    QTest::newRow("Delete Ticked") << Control::DeleteTicked
                                   << "error: Error deleting Acme!\nIt and the ticked references not yet deleted are "
                                      "kept." +
                                          cause;
    QTest::newRow("Delete All") << Control::DeleteAll
                                << "error: Error deleting all data!\nNothing was deleted." + cause;
    // The date is shown as day, month, year: 3 January 2024 reads 03/01/24.
    QTest::newRow("Before") << Control::DeleteBefore
                            << "error: Error deleting the data before 03/01/24!\nNothing was deleted." + cause;
}

// Another program holds timer.dat's write lock: the deletion the user asked for fails whole and says why.
void TestMaintenance::deletionUnderALockSaysWhyAndDeletesNothing()
{
    QFETCH(Control, button);
    QFETCH(QString, message);
    Fixture f(data);
    // One setup serves all three buttons: the ticks matter to Delete Ticked and the date to
    // Before. With 3 January as the limit, jobs 1 and 2 would go if the deletion went through.
    tick(f, QStringLiteral("Acme"));
    tick(f, QStringLiteral("Bolt"));
    f.window->control<QDateEdit>(Control::BeforeDate)->setDate(QDate(2024, 1, 3));
    // The deletion waits this long for the lock before it fails.
    f.db.setLockWaitMs(50);
    store::Database other;
    QVERIFY(f.home.holdLock(other, TempDataHome::Lock::All));
    f.click(button);
    QCOMPARE(f.dialogs.shown.size(), 2); // the question, then the failure
    QCOMPARE(f.dialogs.shown.last(), message);

    // The other transaction has to end before the rows are read back, or the check itself would
    // run into the lock.
    QVERIFY(other.execute(QStringLiteral("COMMIT;")));
    other.close();
    // Full lists, not counts, so a deletion that was carried out in part would show: a reference
    // gone without its job, or the reverse.
    QCOMPARE(names(f), (QStringList{"Acme", "Bolt", "Cobalt"}));
    QCOMPARE(jobRefs(f), (QStringList{"1", "2", "3"}));
}

// The last column is the system row after the save as "rate|rounding". A refused rate leaves the
// fixture's 60 in place, while 45 replaces it.
void TestMaintenance::rateOfZeroIsRefusedAtClose_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ui::SetupSave>("outcome");
    QTest::addColumn<QString>("stored");
    QTest::newRow("45 is stored") << "45" << ui::SetupSave::Stored << "45|15";
    QTest::newRow("0 is refused") << "0" << ui::SetupSave::RateZero << "60|15";
    QTest::newRow("000 is refused") << "000" << ui::SetupSave::RateZero << "60|15";
    QTest::newRow("an empty field reads 0") << "" << ui::SetupSave::RateZero << "60|15";
}

void TestMaintenance::rateOfZeroIsRefusedAtClose()
{
    QFETCH(QString, typed);
    QFETCH(ui::SetupSave, outcome);
    QFETCH(QString, stored);
    Fixture f;
    f.typeInto(Control::HourlyRate, typed);
    // Calls the save directly and looks at its result, without closing the window.
    QCOMPARE(ui::saveSetupSettings(*f.window, f.db, f.settings), outcome);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT rate, rnding FROM system;")), QStringList{stored});
    // The rates in the table all have two digits, so left(2) cuts the rate out of the stored pair:
    // "60|15" gives 60. The message must name the rate that is still in force, not the 0 that was
    // typed.
    QCOMPARE(ui::rateZeroMessage(f.settings.storedRate),
             QStringLiteral("A default hourly rate of 0 cannot be stored; the rate stays %1.").arg(stored.left(2)));
}

// The real message boxes: a habitual Enter (or Escape) on a question that deletes data deletes nothing.
void TestMaintenance::deleteQuestionsAnswerNoToEnter_data()
{
    QTest::addColumn<Control>("button");
    // The key travels as an int, a type that Qt Test can already carry, and is turned back into a
    // Qt::Key where it is pressed.
    QTest::addColumn<int>("key");
    for (const auto& [name, button] :
         {std::pair{"Delete Ticked", Control::DeleteTicked}, std::pair{"Delete All", Control::DeleteAll},
          std::pair{"Before", Control::DeleteBefore}}) {
        // Three buttons and two keys make six rows, named for instance "Delete All, Enter".
        QTest::addRow("%s, Enter", name) << button << int(Qt::Key_Return);
        QTest::addRow("%s, Escape", name) << button << int(Qt::Key_Escape);
    }
}

void TestMaintenance::deleteQuestionsAnswerNoToEnter()
{
    QFETCH(Control, button);
    QFETCH(int, key);
    Fixture f(data);
    // The same data, on a program that asks with real message boxes.
    f.close();
    QVERIFY(f.home.openDatabase(f.db));
    // Declared before the program that is given it, so it is destroyed after that program.
    ui::StandardDialogs real;
    ui::Program program(
        f.settings, ui::readReferencesAside(f.db), real, [] { return qint64(0); }, [] { return qint64(0); });
    program.start(f.db);
    ui::MainWindow& window = program.window();
    real.setOwner(&window);
    window.show();
    // The click and the modal box need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tickIn(window.control<QTreeView>(Control::ReferenceTable), QStringLiteral("Acme"));
    // Later than all the seeded jobs, so a Before question wrongly answered with Yes would delete
    // all three and be noticed.
    window.control<QDateEdit>(Control::BeforeDate)->setDate(QDate(2030, 1, 1));

    QString asked;
    // The click below does not return until the message box is closed, because the box runs an
    // event loop of its own. The timer fires inside that loop, looks every 20 ms for an active
    // modal box and answers it, so it must be started before the click.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Both steps come before the key press: the text is gone once the box closes, and a
            // timer still running could press the key again.
            asked = box->text();
            answer.stop();
            QTest::keyClick(box, Qt::Key(key));
        }
    });
    answer.start();
    window.selectPage(ui::Page::Data);
    QTest::mouseClick(window.widget(button), Qt::LeftButton);
    // The text is still empty if no box was answered, so this also proves that the question was
    // asked; without it the row counts below could pass because nothing had happened.
    QVERIFY(asked.contains(QStringLiteral("This cannot be undone!")));
    QCOMPARE(names(f).size(), 3);
    QCOMPARE(jobRefs(f).size(), 3);
}

void TestMaintenance::beforeAsksWithTheDisplayDate()
{
    Fixture f(data);
    // The limit itself is kept: with 2 January only the job of 1 January goes, and the job dated
    // on the limit stays. References are not touched, even Acme, which has no job left.
    f.window->control<QDateEdit>(Control::BeforeDate)->setDate(QDate(2024, 1, 2));
    f.click(Control::DeleteBefore);
    QCOMPARE(f.dialogs.shown, QStringList{"question: Verdalo: Are you sure you want to delete all Data before "
                                          "02/01/24 ?\nThis cannot be undone!"});
    QCOMPARE(jobRefs(f), (QStringList{"2", "3"}));
    QCOMPARE(names(f).size(), 3);
}

void TestMaintenance::backupProposesDocumentsThenTheRememberedPath()
{
    if (onSharedBackend())
        QSKIP("a backup here copies timer.dat; a shared database's is its own case");
    Fixture f(data);
    f.db.close(); // as the settings save leaves it at exit
    // The Documents folder has to exist for it to be proposed; the next test covers a home folder
    // without it.
    QVERIFY(QDir().mkpath(f.home.base() + QStringLiteral("/Documents")));
    // Whole thousands of bytes, rounded down: a file of 12288 bytes is announced as 12kb.
    const QString size = QString::number(QFile(f.home.dataFolder() + QStringLiteral("timer.dat")).size() / 1000);
    const QString target = f.home.base() + QStringLiteral("/copy.dat");
    f.dialogs.fileToChoose = target;
    ui::offerBackup(f.settings, f.dialogs);
    // The brackets at the end hold the path the dialog proposes, here Documents, since no backup
    // has been made yet.
    QCOMPARE(f.dialogs.shown,
             QStringList{QStringLiteral("save: Please choose location to save your data backup, "
                                        "timer.dat - size ") +
                         size + QStringLiteral("kb [") + f.home.base() + QStringLiteral("/Documents/timer.dat]")});
    QCOMPARE(bytesOf(target), f.home.readFile(QStringLiteral("timer.dat")));
    QCOMPARE(f.settings.backupPath, target);

    // The record is emptied so that first() below is the second offer's dialog, which must now
    // propose the file chosen the first time.
    f.dialogs.shown.clear();
    f.dialogs.fileToChoose.clear(); // cancelled: nothing changes
    ui::offerBackup(f.settings, f.dialogs);
    QVERIFY(f.dialogs.shown.first().endsWith(QStringLiteral(" [") + target + u']'));
    QCOMPARE(f.settings.backupPath, target);
}

// A first exit where the home folder has no Documents: Enter takes the proposed file, which must not be
// timer.dat itself.
void TestMaintenance::backupWithoutDocumentsProposesTheHomeFolder()
{
    if (onSharedBackend())
        QSKIP("a backup here copies timer.dat; a shared database's is its own case");
    Fixture f(data);
    f.db.close();
    QVERIFY(!QFileInfo::exists(f.home.base() + QStringLiteral("/Documents")));
    // The database itself lies in the data folder below this one, so the two files share a name
    // but not a path.
    const QString proposed = f.home.base() + QStringLiteral("/timer.dat"); // HOME is the temporary folder
    f.dialogs.fileToChoose = proposed;
    ui::offerBackup(f.settings, f.dialogs);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY2(f.dialogs.shown.first().endsWith(QStringLiteral(" [") + proposed + u']'),
             qPrintable(f.dialogs.shown.first()));
    // Had the proposal been the database's own path, the copy would have had the same source and
    // target; equal bytes at a different path show a real copy.
    QCOMPARE(bytesOf(proposed), f.home.readFile(QStringLiteral("timer.dat")));
    QCOMPARE(f.settings.backupPath, proposed);
}

void TestMaintenance::failedBackupIsReportedAndNotRemembered()
{
    if (onSharedBackend())
        QSKIP("a backup here copies timer.dat; a shared database's is its own case");
    Fixture f(data);
    // An earlier path has to survive the failure, so the next offer does not propose a place that
    // never worked.
    f.settings.backupPath = QStringLiteral("/earlier/timer.dat");
    // The folder is not there, so the copy cannot be written.
    f.dialogs.fileToChoose = f.home.base() + QStringLiteral("/no/such/folder/timer.dat");
    ui::offerBackup(f.settings, f.dialogs);
    QCOMPARE(f.dialogs.shown.last(), QStringLiteral("error: Backup failed!"));
    QCOMPARE(f.settings.backupPath, QStringLiteral("/earlier/timer.dat"));
}

namespace {
// A database as start-up makes it, with sql run on it, as the bytes of its file.
QByteArray databaseWith(const QString& sql)
{
    TempDataHome maker;
    if (!maker.writeDatabase(currentSchemaSql(45, 15) + sql))
        return {};
    return maker.readFile(QStringLiteral("timer.dat"));
}

// Enough rows for several pages, then the last (one of jobs) overwritten: the file still opens.
QByteArray databaseWithADamagedPage()
{
    // 400 notes of 60 characters alone are 24000 bytes, and the dates and numbers take the file
    // past six pages of 4096 bytes, that is 24576. A smaller file would be returned undamaged.
    QString sql;
    for (int i = 0; i < 400; ++i)
        sql += QStringLiteral("INSERT INTO jobs VALUES (1, '20240101', %1, 0, '%2');").arg(i).arg(QString(60, u'x'));
    QByteArray bytes = databaseWith(sql);
    const qsizetype page = 4096;
    if (bytes.size() > 6 * page)
        bytes.replace(bytes.size() - page, page, QByteArray(page, '\xA5')); // a page of jobs
    return bytes;
}
} // namespace

void TestMaintenance::restoreRefused_data()
{
    if (onSharedBackend())
        QSKIP("a restore replaces timer.dat; a shared database refuses it");
    // The path is relative to the fixture's home folder. An empty message means that no error
    // follows the question and the file dialog.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: a copy of a real database
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("error: Can't restore backup!");
    // The name must be exactly timer.dat, in lower case. These two hold a real database, so the
    // name alone is what stops them.
    QTest::newRow("Timer.dat") << "usb/Timer.dat" << QByteArray() << "";
    QTest::newRow("backup.dat") << "usb/backup.dat" << QByteArray() << "";
    QTest::newRow("not a database") << "usb/timer.dat" << QByteArray("not a database\n").repeated(50)
                                    << refused + QStringLiteral("\ntimer.dat is damaged.");
    // This path is the fixture's own database, which is already there, so the test writes nothing
    // to it. Restoring a file over itself must be refused.
    QTest::newRow("the database itself") << "timer/timer.dat" << QByteArray() << refused;
    QTest::newRow("a damaged page") << "usb/timer.dat" << databaseWithADamagedPage() << refused;
    // The restarted program would end with "Database Error" at every start.
    QTest::newRow("a rate of 0") << "usb/timer.dat" << databaseWith(QStringLiteral("UPDATE system SET rate=0;"))
                                 << refused;
    QTest::newRow("no system row") << "usb/timer.dat" << databaseWith(QStringLiteral("DELETE FROM system;")) << refused;
    // Every later Save would fail.
    QTest::newRow("jobs with six columns")
        << "usb/timer.dat" << databaseWith(QStringLiteral("ALTER TABLE jobs ADD COLUMN extra INT;")) << refused;
    // The next Save would silently lose a job.
    QTest::newRow("a trigger") << "usb/timer.dat"
                               << databaseWith(QStringLiteral("CREATE TRIGGER eat AFTER INSERT ON jobs BEGIN DELETE "
                                                              "FROM jobs WHERE rowid = new.rowid; END;"))
                               << refused;
    QTest::newRow("a unique index on jobs(refid)")
        << "usb/timer.dat" << databaseWith(QStringLiteral("CREATE UNIQUE INDEX one ON jobs (refid);")) << refused;
    // Neither of the next two changes a row of the program's own tables; they are refused because
    // the schema holds more than the program's own.
    QTest::newRow("a view") << "usb/timer.dat" << databaseWith(QStringLiteral("CREATE VIEW v AS SELECT 1;")) << refused;
    QTest::newRow("a table of its own") << "usb/timer.dat" << databaseWith(QStringLiteral("CREATE TABLE extra (x);"))
                                        << refused;
}

void TestMaintenance::restoreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Fixture f(data);
    const QString chosen = f.home.base() + u'/' + name;
    QDir().mkpath(QFileInfo(chosen).path());
    // The one file already present is the database itself, and it must stay as it is. Any other
    // row gets its content written here, or a copy of the live timer.dat when the column is empty.
    if (!QFile::exists(chosen)) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.isEmpty() ? f.home.readFile(QStringLiteral("timer.dat")) : content);
    }
    const QByteArray before = f.home.readFile(QStringLiteral("timer.dat"));
    f.dialogs.fileToChoose = chosen;
    f.click(Control::Restore);
    // With no message expected, the last dialog has to be the second one, the choice of a file, so
    // nothing was reported after it.
    QCOMPARE(f.dialogs.shown.last(), message.isEmpty() ? f.dialogs.shown.at(1) : message);
    QVERIFY(!f.dialogs.shown.contains(QStringLiteral("start again")));
    QVERIFY(!f.program->endNow());
    QCOMPARE(f.home.readFile(QStringLiteral("timer.dat")), before);
    // A refusal must not leave a kept copy behind, which would suggest that a restore had taken
    // place.
    QVERIFY(!QFile::exists(f.home.dataFolder() + store::beforeRestoreName));
    // The program goes on working on its database.
    QVERIFY(f.db.isOpen());
    // Timing a job under a new name writes to the database, so finding the name there proves that
    // the connection is usable and not just open.
    f.click(Control::Start1);
    f.typeReference(Control::Reference1, QStringLiteral("Still here"));
    f.click(Control::Stop1);
    QVERIFY(names(f).contains(QStringLiteral("Still here")));
}

// The file passes every check, but the data it would replace cannot be kept beside it: nothing is
// replaced, and the program goes on working on its own database, reopened for it.
void TestMaintenance::restoreThatCannotKeepTheDataGoesOn()
{
    if (onSharedBackend())
        QSKIP("a restore replaces timer.dat; a shared database refuses it");
    Fixture f(data);
    TempDataHome other;
    // Zed exists only in the backup. Its absence at the end shows that none of the backup's data
    // came in, and the byte comparison shows that the old file was put to no change.
    QVERIFY(other.writeDatabase(currentSchemaSql(80, 30) + QStringLiteral("INSERT INTO refs VALUES ('Zed', 9);")));
    // A folder where the kept copy would go can be neither removed nor written over.
    QVERIFY(QDir().mkpath(f.home.dataFolder() + store::beforeRestoreName + QStringLiteral("/inside")));
    const QByteArray before = f.home.readFile(QStringLiteral("timer.dat"));
    f.dialogs.fileToChoose = other.dataFolder() + QStringLiteral("timer.dat");
    f.click(Control::Restore);
    QCOMPARE(f.dialogs.shown.last(), QStringLiteral("error: Can't restore backup!"));
    QVERIFY(!f.dialogs.shown.contains(QStringLiteral("start again")));
    QVERIFY(!f.program->endNow());
    QCOMPARE(f.home.readFile(QStringLiteral("timer.dat")), before);
    QVERIFY(f.db.isOpen());
    f.click(Control::Start1);
    f.typeReference(Control::Reference1, QStringLiteral("Still here"));
    f.click(Control::Stop1);
    QVERIFY(names(f).contains(QStringLiteral("Still here")));
    QVERIFY(!names(f).contains(QStringLiteral("Zed")));
}

void TestMaintenance::restoreReplacesTheDatabase_data()
{
    if (onSharedBackend())
        QSKIP("a restore replaces timer.dat; a shared database refuses it");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("startsAgain");
    // The column sql is run on top of a fresh schema with rate 80 and rounding 30, so these
    // backups differ from the fixture's data in the system row too.
    QTest::newRow("a good file") << "INSERT INTO refs VALUES ('Zed', 9);" << true;
    // Start-up upgrades it.
    QTest::newRow("an older refs without rates")
        << "DROP TABLE refs; CREATE TABLE refs (name VARCHAR(255)); INSERT INTO refs VALUES ('Zed');" << true;
    QTest::newRow("restored, but the program cannot be started") << "" << false;
}

void TestMaintenance::restoreReplacesTheDatabase()
{
    QFETCH(QString, sql);
    QFETCH(bool, startsAgain);
    Fixture f(data);
    // Read before the click, as the restore puts another file in this place; it is compared with
    // the kept copy at the end.
    const QByteArray replaced = f.home.readFile(QStringLiteral("timer.dat"));
    f.dialogs.canStartAgain = startsAgain;
    TempDataHome other;
    QVERIFY(other.writeDatabase(currentSchemaSql(80, 30) + sql));
    const QString backup = other.dataFolder() + QStringLiteral("timer.dat");
    // Set in memory only. The last check requires that the restore does not write this path to the
    // ini file.
    f.settings.csvPath = QStringLiteral("/home/me/jobs.csv");
    const QString usb = f.home.base() + QStringLiteral("/usb/timer.dat");
    QVERIFY(QDir().mkpath(f.home.base() + QStringLiteral("/usb")));
    // The remembered path differs from the file chosen below. The dialog must start from the
    // remembered one, and the ini must still name it afterwards, so choosing a file to restore
    // does not change where backups go.
    f.settings.backupPath = usb;
    f.dialogs.fileToChoose = backup;
    f.click(Control::Restore);
    // The restart is attempted in both cases; the request to start the program by hand is added
    // only when that attempt fails. The program ends either way.
    QCOMPARE(f.dialogs.shown,
             (QStringList{"question: Restore Data File: Are you sure you want to restore a data file?\n"
                          "Any existing data will be overwritten!",
                          "open: Please choose a timer.dat to restore [" + usb + "]", "start again"}) +
                 (startsAgain
                      ? QStringList{}
                      : QStringList{"information: Verdalo: Your data was restored. Please start Verdalo again."}));
    QVERIFY(f.program->endNow());
    // What SQLite reads in the backup, written afresh.
    for (const char* table : {"refs", "jobs", "system"}) {
        const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY rowid;").arg(QLatin1String(table));
        QCOMPARE(f.home.rows(all), other.rows(all));
    }
    // The data it replaced is kept beside it, so the restore can be undone.
    QCOMPARE(f.home.readFile(store::beforeRestoreName), replaced);
    const QByteArray ini = f.home.readFile(store::timerIniName);
    QVERIFY(ini.contains("Backup = " + usb.toLocal8Bit() + "\r\n"));
    QVERIFY(!ini.contains("CSVPath"));
}

namespace {
// Every file in folder by name with its bytes; an -shm is SQLite's shared index, which readers write.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    // An -shm is listed with empty bytes, so its appearing or vanishing still makes two maps
    // differ while a change inside it does not.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files.insert(name, name.endsWith(QStringLiteral("-shm")) ? QByteArray() : bytesOf(folder + u'/' + name));
    return files;
}
} // namespace

void TestMaintenance::restoreTakesAWalBackupWhole_data()
{
    if (onSharedBackend())
        QSKIP("a restore replaces timer.dat; a shared database refuses it");
    QTest::addColumn<bool>("keptOpen");
    QTest::addColumn<bool>("walBeside");
    QTest::newRow("kept open by its program: -wal and -shm beside it") << true << true;
    QTest::newRow("copied with its -wal, no -shm") << false << true;
    QTest::newRow("checkpointed: the main file alone, still in WAL mode") << false << false;
}

// A backup of a file another program used in WAL mode holds its latest rows in its -wal.
void TestMaintenance::restoreTakesAWalBackupWhole()
{
    QFETCH(bool, keptOpen);
    QFETCH(bool, walBeside);
    Fixture f(data);
    const QByteArray replaced = f.home.readFile(QStringLiteral("timer.dat"));
    TempDataHome other;
    // SQLite takes an empty file for a new database, so the writer can build everything in it.
    QVERIFY(other.writeFile(QStringLiteral("timer.dat"), {}));
    auto writer = std::make_unique<store::Database>();
    QVERIFY(writer->open(other.dataFolder() + QStringLiteral("timer.dat")));
    // WAL mode comes before the schema, and automatic checkpoints are off, so the tables and rows
    // stay in the -wal and do not move to the main file while the writer is open. A restore that
    // read the main file alone would miss them.
    QVERIFY(writer->executeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;") +
                                  currentSchemaSql(80, 30) +
                                  "INSERT INTO refs VALUES ('Wal one', 11);"
                                  "INSERT INTO refs VALUES ('Wal two', 12);"
                                  "INSERT INTO jobs VALUES (1, '20240301', 600, 0, 'first');"
                                  "INSERT INTO jobs VALUES (2, '20240302', 1200, 1, 'second');"
                                  "UPDATE system SET username = 'me';"));
    QString backup = other.dataFolder() + QStringLiteral("timer.dat");
    QVERIFY(QFile::exists(backup + QStringLiteral("-wal")));
    // The copy is made while the writer is still open, since closing the last connection would
    // move the rows into the main file and remove the -wal. Leaving out the -shm gives the second
    // row of the table.
    if (!keptOpen && walBeside) {
        const QString usb = f.home.base() + QStringLiteral("/usb/");
        QVERIFY(QDir().mkpath(usb));
        QVERIFY(QFile::copy(backup, usb + QStringLiteral("timer.dat")));
        QVERIFY(QFile::copy(backup + QStringLiteral("-wal"), usb + QStringLiteral("timer.dat-wal")));
        backup = usb + QStringLiteral("timer.dat");
    }
    // For the third row this close is the checkpoint itself: the -wal goes, and the main file has
    // all the rows but stays marked as WAL. In the first row the writer stays open through the
    // whole restore.
    if (!keptOpen)
        writer.reset();
    // Checks the setup, not the restore: each row of the table must really start with the files it
    // describes.
    QCOMPARE(QFile::exists(backup + QStringLiteral("-wal")), walBeside);
    const QString backupFolder = QFileInfo(backup).path();
    const QMap<QString, QByteArray> backupFiles = filesIn(backupFolder);

    f.dialogs.fileToChoose = backup;
    f.click(Control::Restore);
    QCOMPARE(f.dialogs.shown.last(), QStringLiteral("start again"));
    QVERIFY(f.program->endNow());
    // Both rows of each table must be there, so neither the seeded data nor a part of the -wal has
    // been left in the result.
    QCOMPARE(names(f), (QStringList{"Wal one", "Wal two"}));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT * FROM jobs ORDER BY rowid;")),
             (QStringList{"1|20240301|600|0|first", "2|20240302|1200|1|second"}));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT * FROM system;")), QStringList{"80|30|dd/mm/yy|me|"});
    // In the rollback journal mode, like every timer.dat the program makes, with nothing beside it.
    const QByteArray restored = f.home.readFile(QStringLiteral("timer.dat"));
    // These two header bytes are SQLite's write and read versions; 1 is the rollback journal, and
    // WAL would show 2.
    QCOMPARE(restored.mid(18, 2), QByteArray("\x01\x01"));
    QCOMPARE(QDir(f.home.dataFolder()).entryList({QStringLiteral("timer.dat*")}, QDir::Files),
             (QStringList{"timer.dat", "timer.dat.before-restore"}));
    QCOMPARE(f.home.readFile(store::beforeRestoreName), replaced);
    // The backup is only read.
    QCOMPARE(filesIn(backupFolder), backupFiles);
}

// Another program in the middle of a write on timer.dat: its commit would land in the file a restore replaced.
void TestMaintenance::restoreWaitsForTheDatabaseLock()
{
    if (onSharedBackend())
        QSKIP("a restore replaces timer.dat; a shared database refuses it");
    Fixture f(data);
    // The restore waits this long for the lock before it gives up.
    f.db.setLockWaitMs(100);
    TempDataHome other;
    QVERIFY(other.writeDatabase(currentSchemaSql(80, 30) + "INSERT INTO refs VALUES ('Zed', 9);"));
    f.dialogs.fileToChoose = other.dataFolder() + QStringLiteral("timer.dat");
    const QByteArray before = f.home.readFile(QStringLiteral("timer.dat"));
    // A second connection stands in for the other program; BEGIN EXCLUSIVE takes the lock at once,
    // without any write.
    store::Database writer;
    QVERIFY(writer.open(f.home.dataFolder() + QStringLiteral("timer.dat")));
    QVERIFY(writer.execute(QStringLiteral("BEGIN EXCLUSIVE;")));
    f.click(Control::Restore);
    QCOMPARE(f.dialogs.shown.last(),
             QStringLiteral("error: timer.dat could not be reached, so the backup was not "
                            "restored.\nNothing was changed.\nAnother program holds a lock on timer.dat."));
    QVERIFY(!f.program->endNow());
    QVERIFY(!QFile::exists(f.home.dataFolder() + store::beforeRestoreName));
    QVERIFY(f.db.isOpen());
    // Read only now: closing a file of timer.dat in this process would drop the writer's lock.
    QVERIFY(writer.execute(QStringLiteral("ROLLBACK;")));
    QCOMPARE(f.home.readFile(QStringLiteral("timer.dat")), before);

    // The same click again, with the same backup and the lock gone, now goes through. The writer
    // is still open here: what holds up a restore is a transaction, not a mere connection.
    f.dialogs.shown.clear();
    f.click(Control::Restore);
    QCOMPARE(f.dialogs.shown.last(), QStringLiteral("start again"));
    QVERIFY(f.program->endNow());
    QCOMPARE(names(f), QStringList{"Zed"});
    QVERIFY(QFile::exists(f.home.dataFolder() + store::beforeRestoreName));
}

void TestMaintenance::makerLine_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("ending");
    // The year alone in 2015, then a range from 2015 to the current year.
    QTest::newRow("2015") << QDate(2015, 6, 1) << " 2015";
    QTest::newRow("2016") << QDate(2016, 1, 1) << " 2015-2016";
    QTest::newRow("2026") << QDate(2026, 12, 20) << " 2015-2026";
}

void TestMaintenance::makerLine()
{
    QFETCH(QDate, today);
    QFETCH(QString, ending);
    const QString line = ui::makerLine(today);
    QVERIFY2(line.endsWith(ending), qPrintable(line));
    // With the years cut off, the line must be the same in any year. For 2026 the ending "
    // 2015-2026" takes 10 characters off, while the line for 2015 loses the 5 of " 2015".
    QCOMPARE(line.chopped(ending.size()), ui::makerLine(QDate(2015, 1, 1)).chopped(5));
}

// Supplies main() with the application object that the widgets need. The .moc include below it is
// required because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
