#include "windowfixture.h"

#include "report/reportrun.h"
#include "report/summaryexport.h"
#include "store/userconfig.h"
#include "ui/desktop/idlesource.h"
#include "ui/desktop/traymenu.h"
#include "ui/jobs/jobsmodel.h"
#include "ui/jobs/jobswindow.h"
#include "ui/shared/money.h"
#include "ui/summary/summarychart.h"
#include "ui/summary/summarymodel.h"
#include "ui/summary/summarywindow.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>

using report::BucketKind;
using ui::SummaryModel;
using ui::SummaryWindow;

namespace {
// December 2026 (weeks from Monday: 1-6, 7-13, 14-20, 21-27, 28-31), rounded to 15 minutes: Acme (100)
// 25 min reported and an hour unreported, Beta (no rate of its own, so the default 60) 10 min, Say "hi"
// (30) two hours; Quiet has a job only in January.
const QString jobsSql = QStringLiteral("INSERT INTO refs VALUES ('Acme', 100);"
                                       "INSERT INTO refs VALUES ('Beta', 0);"
                                       "INSERT INTO refs VALUES ('Say \"hi\"', 30);"
                                       "INSERT INTO refs VALUES ('Quiet', 30);"
                                       "INSERT INTO jobs VALUES (1, '20261201', 1500000, 1, '');"
                                       "INSERT INTO jobs VALUES (1, '20261208', 3600000, 0, '');"
                                       "INSERT INTO jobs VALUES (2, '20261202', 600000, 0, '');"
                                       "INSERT INTO jobs VALUES (3, '20261215', 7200000, 0, '');"
                                       "INSERT INTO jobs VALUES (4, '20270105', 7200000, 0, '');");

const QDate december1(2026, 12, 1);
const QDate december31(2026, 12, 31);

// What a date-range report totals.
class TotalsOutput : public report::ReportOutput {
public:
    report::Step begin(const report::ReportHeader&) override { return report::Step::Go; }
    report::Step rowStart() override { return report::Step::Go; }
    void row(const report::ReportJob&) override {}
    bool finish(const report::ReportTotals& reported) override
    {
        totals = reported;
        return true;
    }
    void finishEmpty() override {}
    QString fileName() const override { return QStringLiteral("out"); }
    report::ReportTotals totals;
};

// The program with a verdalo.conf of the test's own.
struct SummaryFixture {
    explicit SummaryFixture(const QByteArray& config = {})
        : configPath(f.home.base() + QStringLiteral("/config/verdalo/verdalo.conf"))
    {
        QDir().mkpath(QFileInfo(configPath).absolutePath());
        QFile out(configPath);
        FIXTURE_STEP(out.open(QIODevice::WriteOnly) && out.write(config) == config.size());
        out.close();
        follow();
    }
    void follow()
    {
        f.program->followPreferences(configPath, [] { return std::unique_ptr<ui::IdleSource>(); });
    }
    SummaryWindow& open()
    {
        f.program->openSummary();
        SummaryWindow* window = f.program->summaryWindow();
        FIXTURE_STEP(window != nullptr);
        return *window;
    }
    Fixture f{jobsSql};
    QString configPath;
};

// A cell as the table shows it: the time, and below it the money as the window writes money.
QString timeAndMoney(const char* time, qint64 amount, const char* symbol = "$")
{
    return QString::fromLatin1(time) + u'\n' + ui::moneyText(amount, QString::fromUtf8(symbol));
}

QString cell(const SummaryModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}
} // namespace

class TestSummaryWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableCellsAndTotals();
    void totalsAreTheReportsTotals();
    void periods_data();
    void periods();
    void bucketsCanBeChosen();
    void doubleClickAsksForTheCellsJobs();
    void doubleClickOpensTheJobsWindowOnTheRange();
    void currencyFollows();
    void exportsThroughTheFileDialog();
    void exportRefusesTheProgramsOwnFiles();
    void openedFromTheReportsPageAndTheTray();
    void placeIsKeptInVerdaloConf();
    void chartFromTheModel();
};

void TestSummaryWindow::tableCellsAndTotals()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    QCOMPARE(window.windowTitle(), QStringLiteral("Summary"));
    window.chooseRange(december1, december31);
    window.chooseBuckets(BucketKind::Week);
    const SummaryModel& model = window.model();
    // Acme, Beta, Say "hi" and the total row; Quiet has no job in the period.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 1 + 5 + 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Reference"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("1 Dec – 6 Dec"));
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("28 Dec – 31 Dec"));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Total"));
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Unreported"));
    const QStringList names{cell(model, 0, 0), cell(model, 1, 0), cell(model, 2, 0), cell(model, 3, 0)};
    QCOMPARE(names, (QStringList{"Acme", "Beta", "Say \"hi\"", "Total"}));
    // The rounded time, and below it the money at the reference's rate.
    QCOMPARE(cell(model, 0, 1), timeAndMoney("00:30:00", 50));
    QCOMPARE(cell(model, 0, 2), timeAndMoney("01:00:00", 100));
    QCOMPARE(cell(model, 0, 3), QString()); // a bucket without time is blank
    QCOMPARE(cell(model, 0, 6), timeAndMoney("01:30:00", 150));
    QCOMPARE(cell(model, 0, 7), timeAndMoney("01:00:00", 100));
    QCOMPARE(cell(model, 1, 1), timeAndMoney("00:15:00", 15));
    QCOMPARE(cell(model, 2, 3), timeAndMoney("02:00:00", 60));
    // The total row: each bucket's time and the sum of each reference's money.
    QCOMPARE(cell(model, 3, 1), timeAndMoney("00:45:00", 65));
    QCOMPARE(cell(model, 3, 4), timeAndMoney("00:00:00", 0));
    QCOMPARE(cell(model, 3, 6), timeAndMoney("03:45:00", 225));
    QCOMPARE(cell(model, 3, 7), timeAndMoney("03:15:00", 175));
    QVERIFY(model.data(model.index(3, 0), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// Every reference's total is what a date-range report of it over the same days prints.
void TestSummaryWindow::totalsAreTheReportsTotals()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    window.chooseRange(QDate(2026, 12, 2), QDate(2027, 1, 31));
    const SummaryModel& model = window.model();
    QCOMPARE(model.rowCount(), 5); // Acme (its first job left out), Beta, Say "hi", Quiet and the total row
    for (int row = 0; row < model.totalRow(); ++row) {
        report::ReportRequest request;
        request.referenceName = cell(model, row, 0);
        request.selection = report::Selection::DateRange;
        request.from = window.period().from;
        request.to = window.period().to;
        request.defaultRate = s.f.settings.defaultRate;
        request.roundingStep = s.f.settings.roundingStep;
        request.dateFormat = s.f.settings.dateFormat;
        TotalsOutput output;
        QCOMPARE(report::runReport(s.f.db, request, output, [](const QString&) {}).outcome,
                 report::ReportOutcome::Done);
        const QModelIndex total = model.index(row, model.totalColumn());
        QCOMPARE(model.data(total, SummaryModel::MsRole).toLongLong(), output.totals.totalMs);
        QCOMPARE(model.data(total, SummaryModel::AmountRole).toLongLong(), output.totals.amount);
    }
}

void TestSummaryWindow::periods_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<BucketKind>("buckets");
    QTest::addColumn<int>("columns");
    // Today is Monday 21 December 2026; the C locale's weeks begin on Monday.
    QTest::newRow("this week") << int(SummaryWindow::ThisWeek) << QDate(2026, 12, 21) << QDate(2026, 12, 27)
                               << BucketKind::Day << 7;
    QTest::newRow("last week") << int(SummaryWindow::LastWeek) << QDate(2026, 12, 14) << QDate(2026, 12, 20)
                               << BucketKind::Day << 7;
    QTest::newRow("this month") << int(SummaryWindow::ThisMonth) << december1 << december31 << BucketKind::Day << 31;
    QTest::newRow("last month") << int(SummaryWindow::LastMonth) << QDate(2026, 11, 1) << QDate(2026, 11, 30)
                                << BucketKind::Day << 30;
    QTest::newRow("this year") << int(SummaryWindow::ThisYear) << QDate(2026, 1, 1) << december31 << BucketKind::Month
                               << 12;
}

void TestSummaryWindow::periods()
{
    QFETCH(int, choice);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(BucketKind, buckets);
    QFETCH(int, columns);
    SummaryFixture s;
    SummaryWindow& window = s.open();
    window.setToday([] { return QDate(2026, 12, 21); });
    window.choosePeriod(SummaryWindow::PeriodChoice(choice));
    QCOMPARE(window.period().from, from);
    QCOMPARE(window.period().to, to);
    QCOMPARE(window.bucketKind(), buckets);
    QCOMPARE(window.model().columnCount(), 1 + columns + 2);
    // The date fields show the period's days and are for a date range only.
    auto* fromField = window.findChild<QDateEdit*>(ui::objectNameOf(Control::SummaryFrom));
    QVERIFY(fromField);
    QCOMPARE(fromField->date(), from);
    QVERIFY(!fromField->isEnabled());
    window.choosePeriod(SummaryWindow::DateRange);
    QVERIFY(fromField->isEnabled());
    QCOMPARE(window.period().from, from);
}

void TestSummaryWindow::bucketsCanBeChosen()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    window.chooseRange(QDate(2026, 1, 1), december31);
    QCOMPARE(window.bucketKind(), BucketKind::Month);
    QCOMPARE(window.model().columnCount(), 1 + 12 + 2);
    window.chooseBuckets(BucketKind::Week);
    // 2026 begins on a Thursday: 1-4 January, then 52 weeks from Monday 5 January, the last cut at 31 December.
    QCOMPARE(window.model().columnCount(), 1 + 53 + 2);
    window.chooseBuckets(BucketKind::Day);
    QCOMPARE(window.model().columnCount(), 1 + 365 + 2);
    // The period's total stays whatever the buckets.
    QCOMPARE(
        window.model()
            .data(window.model().index(window.model().totalRow(), window.model().totalColumn()), SummaryModel::MsRole)
            .toLongLong(),
        qint64(225) * 60000);
}

void TestSummaryWindow::doubleClickAsksForTheCellsJobs()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    window.chooseRange(december1, december31);
    window.chooseBuckets(BucketKind::Week);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy wanted(&window, &SummaryWindow::jobsWanted);
    QTableView& table = window.table();
    const auto doubleClick = [&table](int row, int column) {
        const QModelIndex index = table.model()->index(row, column);
        table.scrollTo(index);
        const QPoint at = table.visualRect(index).center();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(2, 3); // Say "hi" in the week of 14 December
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(wanted[0][0].toString(), QStringLiteral("Say \"hi\""));
    QCOMPARE(wanted[0][1].toDate(), QDate(2026, 12, 14));
    QCOMPARE(wanted[0][2].toDate(), QDate(2026, 12, 20));
    doubleClick(0, window.model().totalColumn()); // Acme's total: the whole period
    QCOMPARE(wanted.size(), 2);
    QCOMPARE(wanted[1][1].toDate(), december1);
    QCOMPARE(wanted[1][2].toDate(), december31);
    doubleClick(window.model().totalRow(), 1); // the total row stands for no one reference
    QCOMPARE(wanted.size(), 2);
}

void TestSummaryWindow::doubleClickOpensTheJobsWindowOnTheRange()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    Q_EMIT window.jobsWanted(QStringLiteral("Acme"), QDate(2026, 12, 7), QDate(2026, 12, 13));
    ui::JobsWindow* jobs = s.f.program->jobsWindow();
    QVERIFY(jobs);
    QVERIFY(jobs->isVisible());
    QCOMPARE(jobs->reference(), QStringLiteral("Acme"));
    QCOMPARE(jobs->selection(), report::Selection::DateRange);
    QCOMPARE(jobs->dateFrom(), QDate(2026, 12, 7));
    QCOMPARE(jobs->dateTo(), QDate(2026, 12, 13));
    // Acme's one job of that week.
    QCOMPARE(s.f.program->jobsModel()->rowCount(), 1);
    // Again on another range, with the window open.
    Q_EMIT window.jobsWanted(QStringLiteral("Acme"), december1, december31);
    QCOMPARE(jobs->dateFrom(), december1);
    QCOMPARE(s.f.program->jobsModel()->rowCount(), 2);
}

void TestSummaryWindow::currencyFollows()
{
    SummaryFixture s("Currency=€\n");
    SummaryWindow& window = s.open();
    window.chooseRange(december1, december31);
    window.chooseBuckets(BucketKind::Week);
    QCOMPARE(cell(window.model(), 0, 1), timeAndMoney("00:30:00", 50, "€"));
    QSignalSpy changed(&window.model(), &QAbstractItemModel::dataChanged);
    window.setCurrency(QStringLiteral("CHF"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cell(window.model(), 0, 1), timeAndMoney("00:30:00", 50, "CHF"));
}

void TestSummaryWindow::exportsThroughTheFileDialog()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    window.chooseRange(december1, december31);
    window.chooseBuckets(BucketKind::Week);
    const QString csvPath = s.f.home.base() + QStringLiteral("/summary.csv");
    s.f.dialogs.fileToChoose = csvPath;
    s.f.dialogs.shown.clear();
    QTest::mouseClick(window.findChild<QPushButton*>(ui::objectNameOf(Control::SummaryCsv)), Qt::LeftButton);
    QVERIFY2(s.f.dialogs.shown.value(0).startsWith(QStringLiteral("save: Please choose file to save [")),
             qPrintable(s.f.dialogs.shown.join(u'\n')));
    QVERIFY(s.f.dialogs.shown.value(0).endsWith(QStringLiteral("Summary.csv]")));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), report::summaryCsv(window.model().summary(), BucketKind::Week));
    QCOMPARE(s.f.dialogs.shown.value(1), QStringLiteral("open: ") + QUrl::fromLocalFile(csvPath).toString());

    const QString pdfPath = s.f.home.base() + QStringLiteral("/summary.pdf");
    s.f.dialogs.fileToChoose = pdfPath;
    QTest::mouseClick(window.findChild<QPushButton*>(ui::objectNameOf(Control::SummaryPdf)), Qt::LeftButton);
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-1.3"));

    // Cancelled: nothing written, nothing said.
    s.f.dialogs.fileToChoose.clear();
    s.f.dialogs.shown.clear();
    window.exportCsv();
    QCOMPARE(s.f.dialogs.shown.size(), 1);
}

void TestSummaryWindow::exportRefusesTheProgramsOwnFiles()
{
    if (onSharedBackend())
        QSKIP("the case is about the timer.dat file; a shared database has none");
    SummaryFixture s;
    SummaryWindow& window = s.open();
    const QString database = s.f.home.dataFolder() + QStringLiteral("timer.dat");
    QFile before(database);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    s.f.dialogs.fileToChoose = database;
    s.f.dialogs.shown.clear();
    window.exportCsv();
    QVERIFY2(s.f.dialogs.shown.value(1).startsWith(QStringLiteral("error: Error creating ")),
             qPrintable(s.f.dialogs.shown.join(u'\n')));
    QFile after(database);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

void TestSummaryWindow::openedFromTheReportsPageAndTheTray()
{
    SummaryFixture s;
    QVERIFY(!s.f.program->summaryWindow());
    s.f.click(Control::Summary);
    SummaryWindow* window = s.f.program->summaryWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QVERIFY(!window->isModal());
    window->close();
    QVERIFY(!window->isVisible());
    QAction* summary = s.f.program->trayMenu().summaryAction();
    QCOMPARE(summary->text(), QStringLiteral("Summary…"));
    summary->trigger();
    QCOMPARE(s.f.program->summaryWindow(), window); // the same window, shown again
    QVERIFY(window->isVisible());
}

void TestSummaryWindow::placeIsKeptInVerdaloConf()
{
    SummaryFixture s("IdleMinutes=7\n");
    SummaryWindow& window = s.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(900, 520);
    window.move(30, 40);
    window.close();
    const std::optional<QRect> kept = store::readWindowPlace(s.configPath, QStringLiteral("SummaryWindow"));
    QVERIFY(kept);
    QCOMPARE(kept->size(), QSize(900, 520));
    QCOMPARE(kept->topLeft(), window.frameGeometry().topLeft());
    // Every other key stays.
    QCOMPARE(QSettings(s.configPath, QSettings::IniFormat).value(QStringLiteral("IdleMinutes")).toInt(), 7);

    // A new run opens it there again.
    s.f.reopen();
    s.follow();
    SummaryWindow& again = s.open();
    QCOMPARE(again.size(), QSize(900, 520));
    QCOMPARE(again.frameGeometry().topLeft(), kept->topLeft());
}

void TestSummaryWindow::chartFromTheModel()
{
    SummaryFixture s;
    SummaryWindow& window = s.open();
    window.chooseRange(december1, december31);
    window.chooseBuckets(BucketKind::Week);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const ui::SummaryChart& chart = window.chart();
    QVERIFY(!chart.accessibleName().isEmpty());
    QVERIFY(chart.accessibleDescription().contains(QStringLiteral("table")));
    const report::ChartLayout& layout = chart.layout();
    QCOMPARE(layout.bars.size(), std::size_t(5));
    QVERIFY(chart.rect().contains(layout.bars[2].rect.toRect()));
    // The tooltip of a segment names its reference, its bucket and its time.
    const report::ChartSegment& segment = layout.bars[2].segments.at(0);
    QCOMPARE(chart.toolTipAt(segment.rect.center().toPoint()), QStringLiteral("Say \"hi\", 14 Dec – 20 Dec: 02:00:00"));
    QCOMPARE(chart.toolTipAt(QPoint(0, 0)), QString());
    // Drawn without a fault in the window's palette.
    QImage picture(chart.size(), QImage::Format_ARGB32);
    const_cast<ui::SummaryChart&>(chart).render(&picture);
    QCOMPARE(picture.pixelColor(segment.rect.center().toPoint()), ui::seriesColour(0, false));
}

QTEST_MAIN(TestSummaryWindow)
#include "tst_summarywindow.moc"
