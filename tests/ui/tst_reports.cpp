/*
 * Drives the window's report controls as a user would and checks what a report leaves behind. The
 * tests seed a fixture with jobs through SQL, choose a reference and a range, click Pdf or Csv,
 * and then look at the recorded dialogs, the listing, the written file and the checked column of
 * the jobs. One rule runs through them: a job goes from 0 to 1 only when a report of unreported
 * jobs got its file written, so a cancelled or failed report, or one of all records, leaves it at
 * 0. Whatever the dialogs should answer has to be set on the fixture before the click that asks.
 */
#include "pdftext.h"
#include "smalldisk.h"
#include "store/userconfig.h"
#include "ui/desktop/idlesource.h"
#include "ui/reports/listingview.h"
#include "windowfixture.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolTip>

// Lets the test tables hold a Control as a column, for addColumn and QFETCH. It stands at global
// scope because the macro specialises a template of Qt's, and before the first use of that type in
// a table.
Q_DECLARE_METATYPE(ui::Control)

namespace {
// One reference at a rate of 45 with two jobs. The third value is milliseconds: 1200000 is listed
// as 00:20:00 and 61000 as 00:01:01. The fourth is the checked mark, so both jobs start as
// unreported; expected listings, minutes and totals below depend on these numbers.
const QString twoJobs = QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"
                                       "INSERT INTO jobs VALUES (1, '20240315', 1200000, 0, 'Design review');"
                                       "INSERT INTO jobs VALUES (1, '20240316', 61000, 0, 'call');");

// The name must match an entry exactly: findText gives -1 for an unknown one, and setting that
// index leaves the box with no reference chosen, which the tests would then see as a different
// case.
void chooseReference(Fixture& f, const QString& name)
{
    auto* list = f.window->control<QComboBox>(Control::ReportReference);
    list->setCurrentIndex(list->findText(name));
}

QString listing(const Fixture& f)
{
    return f.text(Control::ReportListing);
}

// Reads the marks from the database, not from the window, so it shows what was really stored. The
// order by rowid keeps the result in the order of the inserts, one string a job.
QStringList checked(const Fixture& f)
{
    return f.home.rows(QStringLiteral("SELECT checked FROM jobs ORDER BY rowid;"));
}

// PATH for the test's length: a folder of stand-in programs first, or that folder alone.
class PathOverride {
public:
    // The old value is saved in the initialiser, before the body overwrites it. With alone set,
    // nothing of the old PATH remains, so an xdg-open installed on the machine cannot be found
    // either; otherwise the folder comes first and its programs win over installed ones of the
    // same name.
    PathOverride(const QString& folder, bool alone) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", alone ? folder.toLocal8Bit() : folder.toLocal8Bit() + ':' + m_saved);
    }
    // Runs also when a failed QVERIFY leaves the test function early, so later tests get the real
    // PATH back.
    ~PathOverride() { qputenv("PATH", m_saved); }
    // A copy would put PATH back a second time, at whatever moment it happened to be destroyed.
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    QByteArray m_saved;
};
} // namespace

// Qt Test runs the private slots as tests in the order declared here, and calls a slot ending in
// _data first to fill the rows for the test of the same name. Every test builds its own Fixture,
// so no marks, settings or messages pass from one to the next.
class TestReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noReferencePausesRunningTimersOnly();
    void noReferenceSaysSoAtTheButton_data();
    void noReferenceSaysSoAtTheButton();
    void reportWithoutItsProgramSaysWhereItIs_data();
    void reportWithoutItsProgramSaysWhereItIs();
    void pdfOfUnreportedJobsThenNothing();
    void notesKeepTheirApostrophes();
    void unwritableReportPdfMarksNothing();
    void lockElsewhereFailsTheReportAndSaysWhy_data();
    void lockElsewhereFailsTheReportAndSaysWhy();
    void csvExportRemembersItsPath();
    void csvNeverReplacesTheProgramsOwnFiles_data();
    void csvNeverReplacesTheProgramsOwnFiles();
    void reportPdfLinkIsReplacedNotFollowed();
    void fullDiskReportsAndMarksNothing_data();
    void fullDiskReportsAndMarksNothing();
    void cancelledCsvDialogMarksNothing();
    void dateRangeFromThePickers();
    void roundingStepTakesEffectAtOnce();
    void theCurrencyGoesIntoThePdfNotTheCsv();
};

// Clicking Pdf without a reference still acts on the timers: the running Timer 1 is paused and
// offers Resume, while Timer 2, already stopped, stays stopped. The line put in the listing
// beforehand shows that the click empties it, and no message or file comes of it.
void TestReports::noReferencePausesRunningTimersOnly()
{
    Fixture f(twoJobs);
    f.window->control<ui::ListingView>(Control::ReportListing)->appendLine(QStringLiteral("old"));
    f.click(Control::Start1);
    f.click(Control::Start2);
    f.click(Control::Stop2);
    f.click(Control::Pdf);
    QCOMPARE(f.text(Control::Start1), QStringLiteral("Resume"));
    QVERIFY(!f.timer1->isRunning());
    QCOMPARE(f.timer2->state(), timing::TimerState::Stopped);
    QCOMPARE(listing(f), QString());
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(!QFile::exists(f.home.dataFolder() + QStringLiteral("report.pdf")));
}

void TestReports::noReferenceSaysSoAtTheButton_data()
{
    QTest::addColumn<Control>("button");
    QTest::newRow("Pdf") << Control::Pdf;
    QTest::newRow("Csv") << Control::Csv;
}

void TestReports::noReferenceSaysSoAtTheButton()
{
    QFETCH(Control, button);
    Fixture f(twoJobs);
    // The tool tip belongs to the whole application, so one left over from an earlier row could be
    // taken for this click's.
    QToolTip::hideText();
    f.click(button);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Choose a reference first."));
    QVERIFY(f.dialogs.shown.isEmpty());

    // The counterpart: with a reference chosen the same button gives no tip. The file to choose
    // matters to the Csv row, whose save dialog would otherwise count as cancelled.
    chooseReference(f, QStringLiteral("Acme"));
    f.dialogs.fileToChoose = f.home.base() + QStringLiteral("/jobs.csv");
    QToolTip::hideText();
    f.click(button);
    QVERIFY(!QToolTip::isVisible());
}

void TestReports::reportWithoutItsProgramSaysWhereItIs_data()
{
    QTest::addColumn<Control>("button");
    QTest::addColumn<QString>("xdgOpen"); // the stand-in's script; empty: there is no xdg-open at all
    QTest::addColumn<bool>("found");
    const QString fails = QStringLiteral("#!/bin/sh\necho \"$1\" >\"$0.asked\"\nexit 3\n");
    const QString succeeds = QStringLiteral("#!/bin/sh\necho \"$1\" >\"$0.asked\"\nexit 0\n");
    // The shell kills itself, so the process ends by a signal and has no exit code of its own;
    // this must count as not opened, just as the code 3 does.
    const QString crashes = QStringLiteral("#!/bin/sh\necho \"$1\" >\"$0.asked\"\nkill -KILL $$\n");
    for (const Control button : {Control::Pdf, Control::Csv}) {
        const char* kind = button == Control::Pdf ? "Pdf" : "Csv";
        QTest::addRow("%s, xdg-open fails", kind) << button << fails << false;
        QTest::addRow("%s, xdg-open is killed", kind) << button << crashes << false;
        QTest::addRow("%s, xdg-open is missing", kind) << button << QString() << false;
        QTest::addRow("%s, xdg-open opens it", kind) << button << succeeds << true;
    }
}

// Covers the step after the file is written: handing it to xdg-open. Whether that works or not the
// file stays and the jobs are marked; only the message differs.
void TestReports::reportWithoutItsProgramSaysWhereItIs()
{
    QFETCH(Control, button);
    QFETCH(QString, xdgOpen);
    QFETCH(bool, found);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString standIn = bin.filePath(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        QVERIFY(script.write(xdgOpen.toUtf8()) > 0);
        // Closing writes out the buffered script, and Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // Declared after the temporary folder and thus destroyed before it, so PATH never names a
    // folder already removed. With no script to run, the empty folder is the whole PATH.
    const PathOverride path(bin.path(), xdgOpen.isEmpty());

    Fixture f(twoJobs);
    f.dialogs.desktopContext = f.window;
    QDir::setCurrent(f.home.dataFolder());
    const QString file = button == Control::Pdf ? f.home.dataFolder() + QStringLiteral("report.pdf")
                                                : f.home.base() + QStringLiteral("/jobs.csv");
    f.dialogs.fileToChoose = file;
    chooseReference(f, QStringLiteral("Acme"));
    f.click(button);
    // Each xdg-open is a child of the application until it has ended and been answered.
    QTRY_VERIFY(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty());

    const QString message = QStringLiteral("information: Verdalo: The report was saved as ") + file +
                            QStringLiteral(", but no program to open it was found.");
    // A successful open must leave no trace of the message, and a failed one must end with it.
    // That is why both the presence of the message and the last entry are compared.
    QCOMPARE(f.dialogs.shown.contains(message), !found);
    QCOMPARE(f.dialogs.shown.last(), found ? QStringLiteral("open: ") + QUrl::fromLocalFile(file).toString() : message);
    // The program has to receive an encoded file URL, not a plain path; trimmed() takes off the
    // newline that echo adds.
    if (!xdgOpen.isEmpty()) {
        QFile asked(standIn + QStringLiteral(".asked"));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll().trimmed(), QUrl::fromLocalFile(file).toEncoded());
    }
    QVERIFY(QFile(file).size() > 0);
    QCOMPARE(checked(f), (QStringList{"1", "1"})); // the file exists: the jobs are reported
}

// The range is left as the window starts with it, which takes unreported jobs. The first click
// lists and marks both, so the same click again finds none.
void TestReports::pdfOfUnreportedJobsThenNothing()
{
    Fixture f(twoJobs);
    QDir::setCurrent(f.home.dataFolder());
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::Pdf);
    QCOMPARE(listing(f), QStringLiteral("15/03/24 - 00:20:00 Design review\n16/03/24 - 00:01:01 call"));
    const QString pdf = f.home.dataFolder() + QStringLiteral("report.pdf");
    QVERIFY(QFile(pdf).size() > 0);
    QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("open: ") + QUrl::fromLocalFile(pdf).toString()});
    QCOMPARE(checked(f), (QStringList{"1", "1"}));

    // Cleared so that the check below sees only what the second click showed.
    f.dialogs.shown.clear();
    f.click(Control::Pdf);
    QCOMPARE(listing(f), QStringLiteral("No Records Found"));
    QVERIFY(f.dialogs.shown.isEmpty()); // rewritten, not opened
}

// The notes end up on an invoice: what was typed is what the job, the listing, the PDF and the CSV say.
void TestReports::notesKeepTheirApostrophes()
{
    Fixture f(QStringLiteral("INSERT INTO refs VALUES ('Acme', 45);"));
    QDir::setCurrent(f.home.dataFolder());
    const QString notes = QStringLiteral("O'Brien's \"new\" roof");
    f.typeReference(Control::Reference1, QStringLiteral("Acme"));
    f.typeInto(Control::Notes1, notes);
    f.click(Control::Start1);
    f.now += 60'000;
    f.click(Control::Stop1);
    f.click(Control::Save1);
    QCOMPARE(f.home.rows(QStringLiteral("SELECT desc FROM jobs;")), QStringList{notes});

    chooseReference(f, QStringLiteral("Acme"));
    // With all records the CSV export marks nothing, so the PDF after it still finds the job.
    f.window->control<QRadioButton>(Control::AllRecords)->click();
    const QString csv = f.home.base() + QStringLiteral("/jobs.csv");
    f.dialogs.fileToChoose = csv;
    f.click(Control::Csv);
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    // CSV doubles a quotation mark inside a quoted field and leaves an apostrophe alone: \"new\"
    // becomes \"\"new\"\" while O'Brien's is unchanged.
    QVERIFY2(csvFile.readAll().contains(",\"O'Brien's \"\"new\"\" roof\"\r\n"), qPrintable(csv));

    f.click(Control::Pdf);
    const QString shownDay = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    QCOMPARE(listing(f), shownDay + QStringLiteral(" - 00:01:00 ") + notes);
    const PdfContents pdf = readPdf(f.home.dataFolder() + QStringLiteral("report.pdf"));
    QVERIFY(pdf.loaded);
    // The words of the PDF are put together into lines first. The list's contains() compares whole
    // entries, so the notes must form a line by themselves with nothing added or lost.
    QStringList lines;
    for (const PdfLine& line : pdfLines(pdf.words))
        lines << line.text;
    QVERIFY2(lines.contains(notes), qPrintable(lines.join(u'\n')));
}

// The currency set in verdalo.conf is the PDF's (its total line) and not the CSV file's, which stays byte
// for byte as it was with the dollar.
void TestReports::theCurrencyGoesIntoThePdfNotTheCsv()
{
    Fixture f(twoJobs);
    chooseReference(f, QStringLiteral("Acme"));
    // Both CSV exports have to cover the same jobs for the byte comparison. Taking only unreported
    // ones, the first export would mark them and the second would have nothing to list.
    f.window->control<QRadioButton>(Control::AllRecords)->click();
    const QString csv = f.home.dataFolder() + QStringLiteral("jobs.csv");
    f.dialogs.fileToChoose = csv;
    f.click(Control::Csv);
    const QByteArray withDollars = f.home.readFile(QStringLiteral("jobs.csv"));
    QVERIFY(!withDollars.isEmpty());

    const QString config = f.home.base() + QStringLiteral("/verdalo.conf");
    QVERIFY(store::writeUserPreferences(config, {10, 0, QStringLiteral("€")}));
    // Applied to the program already running, so the exports that follow show that a new currency
    // needs no restart.
    f.program->followPreferences(config, []() -> std::unique_ptr<ui::IdleSource> { return nullptr; });
    f.click(Control::Csv);
    QCOMPARE(f.home.readFile(QStringLiteral("jobs.csv")), withDollars);

    f.click(Control::Pdf);
    const PdfContents pdf = readPdf(f.home.dataFolder() + QStringLiteral("report.pdf"));
    QVERIFY(pdf.loaded);
    // The exact amount is 30 + 15 = 45 minutes, or 0.75 hours, at 45, which makes 33.75; the
    // expected line shows the total cut to 33, not rounded to 34.
    QStringList lines;
    for (const PdfLine& line : pdfLines(pdf.words))
        lines << line.text;
    // 20 min and 61 s, rounded up to 15 min: 45 min at 45.
    QVERIFY2(lines.contains(QStringLiteral("@ €45 per hour = €33")), qPrintable(lines.join(u'\n')));
}

// A folder by the name of the report makes creating the file fail whatever rights the user running
// the tests has, root included. A single error is shown, and neither the listing nor the marks
// change.
void TestReports::unwritableReportPdfMarksNothing()
{
    Fixture f(twoJobs);
    QDir::setCurrent(f.home.dataFolder());
    QVERIFY(QDir().mkdir(f.home.dataFolder() + QStringLiteral("report.pdf"))); // cannot be opened as a file
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::Pdf);
    QCOMPARE(f.dialogs.shown, QStringList{"error: Error creating report.pdf\nIs the file already open?"});
    QCOMPARE(listing(f), QString());
    QCOMPARE(checked(f), (QStringList{"0", "0"}));
}

void TestReports::lockElsewhereFailsTheReportAndSaysWhy_data()
{
    QTest::addColumn<Control>("button");
    QTest::newRow("Pdf") << Control::Pdf;
    QTest::newRow("Csv") << Control::Csv;
}

// Another program holds timer.dat's write lock while an unreported report runs: the jobs cannot be read,
// and the user is told why instead of seeing an empty listing; no file is asked for or written, and
// nothing is marked.
void TestReports::lockElsewhereFailsTheReportAndSaysWhy()
{
    QFETCH(Control, button);
    Fixture f(twoJobs);
    QDir::setCurrent(f.home.dataFolder());
    // An earlier report stands in the place so that the test can tell an untouched file from one
    // emptied or rewritten before the jobs were read.
    QVERIFY(f.home.writeFile(QStringLiteral("report.pdf"), "an earlier report"));
    const QString csv = f.home.base() + QStringLiteral("/jobs.csv");
    f.dialogs.fileToChoose = csv;
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::Unreported);
    // Keeps the wait for the lock short, so the failure comes quickly. The fixture has to be built
    // before the lock is taken, as it inserts the jobs itself.
    f.db.setLockWaitMs(50);
    store::Database elsewhere;
    QVERIFY(f.home.holdLock(elsewhere, TempDataHome::Lock::All));
    f.click(button);
    QCOMPARE(f.dialogs.shown,
             QStringList{QStringLiteral("error: Error reading the jobs of Acme: Another program holds a lock on %1.")
                             .arg(f.home.lockedPlace())});
    QCOMPARE(listing(f), QString());
    QCOMPARE(f.home.readFile(QStringLiteral("report.pdf")), QByteArray("an earlier report"));
    QVERIFY(!QFile::exists(csv));

    // The lock is given up before the marks are read, since that query needs the same table the
    // lock covers.
    QVERIFY(elsewhere.execute(QStringLiteral("COMMIT;")));
    elsewhere.close();
    QCOMPARE(checked(f), (QStringList{"0", "0"}));
}

void TestReports::csvNeverReplacesTheProgramsOwnFiles_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the data folder
    QTest::newRow("timer.dat") << "timer.dat";
    // Climbs out of the data folder and back in, which works because that folder is itself named
    // timer. A comparison of path strings alone would not recognise the file.
    QTest::newRow("timer.dat by another way") << "../timer/./timer.dat";
    QTest::newRow("a link to timer.dat") << "link.csv";
    QTest::newRow("timer.ini") << "timer.ini";
    QTest::newRow("the kept timers") << "timers.state";
}

void TestReports::csvNeverReplacesTheProgramsOwnFiles()
{
    QFETCH(QString, chosen);
    // Skips this one row only; the other rows still run on a shared database.
    if (onSharedBackend() && chosen == QLatin1String("link.csv"))
        QSKIP("the link points at a timer.dat file; a shared database has none");
    Fixture f(twoJobs);
    const QString folder = f.home.dataFolder();
    QVERIFY(QFile::link(folder + QStringLiteral("timer.dat"), folder + QStringLiteral("link.csv")));
    QVERIFY(f.home.writeFile(QStringLiteral("timer.ini"), "WinX = 1\r\n"));
    // Taken before the click, so that the comparisons below catch any change to the bytes, not
    // just a missing file.
    const QByteArray database = f.home.readFile(QStringLiteral("timer.dat"));
    const QByteArray kept = f.home.readFile(QStringLiteral("timers.state"));
    f.dialogs.fileToChoose = folder + chosen;
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::Csv); // Unreported: the jobs would be marked
    // The message repeats the path as it was chosen, with its dots or its link name, not the file
    // it leads to.
    QCOMPARE(f.dialogs.shown.last(), QStringLiteral("error: Error creating ") + folder + chosen +
                                         QStringLiteral("\nIs the file already open?"));
    QCOMPARE(f.home.readFile(QStringLiteral("timer.dat")), database);
    QCOMPARE(f.home.readFile(QStringLiteral("timer.ini")), QByteArray("WinX = 1\r\n"));
    QCOMPARE(f.home.readFile(QStringLiteral("timers.state")), kept);
    QCOMPARE(checked(f), (QStringList{"0", "0"}));
}

// With report.pdf being a link to another file, writing through it would destroy that file's
// content. Three things are checked: the target is unchanged, the report is a PDF, and the name
// now belongs to a regular file.
void TestReports::reportPdfLinkIsReplacedNotFollowed()
{
    Fixture f(twoJobs);
    QVERIFY(f.home.writeFile(QStringLiteral("thesis.txt"), "years of work"));
    QVERIFY(QFile::link(f.home.dataFolder() + QStringLiteral("thesis.txt"),
                        f.home.dataFolder() + QStringLiteral("report.pdf")));
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::Pdf);
    QCOMPARE(f.home.readFile(QStringLiteral("thesis.txt")), QByteArray("years of work"));
    QVERIFY(f.home.readFile(QStringLiteral("report.pdf")).startsWith("%PDF-"));
    QVERIFY(!QFileInfo(f.home.dataFolder() + QStringLiteral("report.pdf")).isSymLink());
}

void TestReports::fullDiskReportsAndMarksNothing_data()
{
    QTest::addColumn<Control>("button");
    QTest::newRow("PDF") << Control::Pdf;
    QTest::newRow("CSV") << Control::Csv;
}

// The report is written to a disk that is full; timer.dat lives elsewhere, so the marking could happen.
void TestReports::fullDiskReportsAndMarksNothing()
{
    QFETCH(Control, button);
    SmallDisk disk(512);
    if (!disk.mounted())
        QSKIP("mounting a tmpfs needs root");
    // All the inserts go in one transaction, closed by the COMMIT added below, instead of 2000
    // separate ones. At about 60 bytes a row, the CSV file alone would come to some 120 KB.
    QString jobs = QStringLiteral("BEGIN; INSERT INTO refs VALUES ('Acme', 45);");
    for (int i = 0; i < 2000; ++i)
        jobs += QStringLiteral("INSERT INTO jobs VALUES (1, '20240315', 600000, 0, 'Job %1 with a long description');")
                    .arg(i);
    Fixture f(jobs + QStringLiteral("COMMIT;"));
    QDir::setCurrent(disk.path()); // where report.pdf goes
    f.dialogs.fileToChoose = disk.path() + QStringLiteral("/jobs.csv");
    disk.fill(16 * 1024);
    chooseReference(f, QStringLiteral("Acme"));
    f.click(button);
    QVERIFY2(!f.dialogs.shown.isEmpty() && f.dialogs.shown.last().startsWith(QStringLiteral("error: Error creating ")),
             qPrintable(f.dialogs.shown.join(u'|')));
    QCOMPARE(f.home.rows(QStringLiteral("SELECT count(*) FROM jobs WHERE checked=1;")), QStringList{"0"});
    // Nothing but the filler may remain: a report cut short by the full disk must not be left
    // under its final name, where it could pass for a complete one.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{"filler"});
    // A mount that holds the current folder of a process counts as busy, so the test moves away
    // before the disk object is destroyed at the end of the function.
    QDir::setCurrent(f.home.dataFolder());
}

void TestReports::csvExportRemembersItsPath()
{
    Fixture f(twoJobs);
    const QString first = f.home.base() + QStringLiteral("/jobs.csv");
    f.dialogs.fileToChoose = first;
    chooseReference(f, QStringLiteral("Acme"));
    f.window->control<QRadioButton>(Control::AllRecords)->click();
    f.click(Control::Csv);
    // With no path remembered yet, the dialog proposes a file in Documents; after this export the
    // settings hold the chosen path, and the second dialog below proposes that.
    QCOMPARE(f.dialogs.shown, (QStringList{QStringLiteral("save: Please choose file to save [") + f.home.base() +
                                               QStringLiteral("/Documents/Verdalo.csv]"),
                                           QStringLiteral("open: ") + QUrl::fromLocalFile(first).toString()}));
    QCOMPARE(f.settings.csvPath, first);
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each job is rounded up by itself to the step of 15 minutes: 20 minutes become 30, and 1
    // minute 1 second becomes 15. The times in the listing stay unrounded.
    QCOMPARE(file.readAll(), QByteArray("\"Reference\",\"Date\",\"Minutes\",\"Rate\",\"Description\"\r\n"
                                        "\"Acme\",\"15/03/24\",30,\"45\",\"Design review\"\r\n"
                                        "\"Acme\",\"16/03/24\",15,\"45\",\"call\"\r\n"));
    QCOMPARE(checked(f), (QStringList{"0", "0"})); // all records marks nothing

    f.dialogs.shown.clear();
    f.click(Control::Csv);
    QCOMPARE(f.dialogs.shown.first(), QStringLiteral("save: Please choose file to save [") + first + u']');
}

void TestReports::cancelledCsvDialogMarksNothing()
{
    Fixture f(twoJobs);
    // No file to choose is set, so the save dialog comes back cancelled. An earlier path is put in
    // the settings to show that cancelling does not erase it.
    f.settings.csvPath = QStringLiteral("/earlier/jobs.csv");
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::Csv);
    // The save dialog is the only entry: cancelling is no error and opens nothing.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(listing(f), QString());
    QCOMPARE(checked(f), (QStringList{"0", "0"}));
    QCOMPARE(f.settings.csvPath, QStringLiteral("/earlier/jobs.csv"));
}

void TestReports::dateRangeFromThePickers()
{
    Fixture f(twoJobs);
    f.dialogs.fileToChoose = f.home.base() + QStringLiteral("/range.csv");
    chooseReference(f, QStringLiteral("Acme"));
    f.click(Control::DateRange);
    // Both ends are the same day, which shows that the range includes its first and last day: the
    // job of the 16th is listed and that of the 15th is not.
    f.window->control<QDateEdit>(Control::DateFrom)->setDate(QDate(2024, 3, 16));
    f.window->control<QDateEdit>(Control::DateTo)->setDate(QDate(2024, 3, 16));
    f.click(Control::Csv);
    QCOMPARE(listing(f), QStringLiteral("16/03/24 - 00:01:01 call"));
}

void TestReports::roundingStepTakesEffectAtOnce()
{
    Fixture f(twoJobs);
    f.dialogs.fileToChoose = f.home.base() + QStringLiteral("/r.csv");
    chooseReference(f, QStringLiteral("Acme"));
    // With a step of 60 the job of 20 minutes counts as 60, where the step of 15 would give 30.
    // The export right after the change must already use it, and the settings must hold it.
    f.window->control<QComboBox>(Control::Rounding)->setCurrentText(QStringLiteral("60"));
    f.click(Control::Csv);
    QFile file(f.dialogs.fileToChoose);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\"15/03/24\",60,\"45\""));
    QCOMPARE(f.settings.roundingStep, 60);
}

// Supplies main() with the QApplication that the widgets need. The moc file is included after the
// class because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
