/*
 * Shows where the time of a period went, as a chart and a table over one SummaryModel, and writes
 * that summary to CSV or PDF. A change of period goes through periodChosen, which sets the date
 * fields and the buckets and then calls refresh; a change of dates, buckets or the person box
 * calls refresh directly. refresh builds a request from the controls and settings, and hands the
 * result to the model. Code that sets several controls in a row raises m_settingPeriod first, so
 * that their signals start no reads of half-set choices.
 */
#include "ui/summary/summarywindow.h"

#include "report/summaryexport.h"
#include "store/database.h"
#include "store/filewrite.h"
#include "store/settings.h"
#include "ui/desktop/dialogs.h"
#include "ui/reports/reporthandlers.h"
#include "ui/shared/control.h"
#include "ui/summary/summarychart.h"
#include "ui/summary/summarymodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {

namespace {
QDateEdit* dateField(const QString& accessibleName)
{
    auto* field = new QDateEdit;
    field->setCalendarPopup(true);
    field->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    field->setAccessibleName(accessibleName);
    return field;
}

// Gives the widget the object name of its control number and returns it with its own type, so the
// call can wrap a new expression in an assignment.
template <typename T> T* numbered(Control number, T* widget)
{
    widget->setObjectName(objectNameOf(number));
    return widget;
}
} // namespace

// The widgets are made without a parent; the layouts and the splitter put them under this window,
// which then owns them. The database, settings and dialogs are kept as references and must outlive
// the window.
SummaryWindow::SummaryWindow(store::Database& db, const store::Settings& settings, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db), m_settings(settings), m_dialogs(dialogs),
      m_today([] { return QDate::currentDate(); }), m_model(new SummaryModel(this))
{
    setObjectName(objectNameOf(Control::SummaryWindow));
    setWindowTitle(tr("Summary"));
    // Closing only hides the window, so it can be shown again with its choices as they were.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_period = numbered(Control::SummaryPeriod, new QComboBox);
    // The order is fixed by PeriodChoice, and for the named periods by report::PeriodKind, because
    // periodChosen casts the list's index to it.
    m_period->addItems(
        {tr("This week"), tr("Last week"), tr("This month"), tr("Last month"), tr("This year"), tr("Date range")});
    m_period->setAccessibleName(tr("Period"));
    m_from = numbered(Control::SummaryFrom, dateField(tr("Date from")));
    m_to = numbered(Control::SummaryTo, dateField(tr("Date to")));
    m_buckets = numbered(Control::SummaryBuckets, new QComboBox);
    // The order must follow report::BucketKind: the index is cast to it and back.
    m_buckets->addItems({tr("Days"), tr("Weeks"), tr("Months")});
    m_buckets->setAccessibleName(tr("By"));
    // On a shared database a reference's time can be split by who saved it; a file has one person.
    m_byPerson = numbered(Control::SummaryByPerson, new QCheckBox(tr("By per&son")));
    m_byPerson->setToolTip(tr("A row for each person who saved jobs of a reference"));
    // While hidden the box stays unchecked, so the requests ask for no split by person.
    m_byPerson->setVisible(m_db.isShared());
    auto* csv = numbered(Control::SummaryCsv, new QPushButton(tr("&CSV…")));
    csv->setToolTip(tr("Save the summary as a CSV file"));
    auto* pdf = numbered(Control::SummaryPdf, new QPushButton(tr("&PDF…")));
    pdf->setToolTip(tr("Save the summary with its chart as a PDF file"));

    auto* periodLabel = new QLabel(tr("P&eriod"));
    periodLabel->setBuddy(m_period);
    auto* fromLabel = new QLabel(tr("&From"));
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(tr("&To"));
    toLabel->setBuddy(m_to);
    auto* bucketsLabel = new QLabel(tr("&By"));
    bucketsLabel->setBuddy(m_buckets);

    auto* choices = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{periodLabel, m_period, fromLabel, m_from, toLabel, m_to,
                                                           bucketsLabel, m_buckets, m_byPerson})
        choices->addWidget(widget);
    choices->addStretch(1);
    choices->addWidget(csv);
    choices->addWidget(pdf);

    m_chart = numbered(Control::SummaryChart, new SummaryChart(*m_model));
    m_table = numbered(Control::SummaryTable, new QTableView);
    m_table->setAccessibleName(tr("Summary"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Every row holds two lines, so the rows take a fixed height instead of each being measured; the columns
    // fit the widest of their first rows (a year of 10,000 references would be measured cell by cell).
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(2 * m_table->fontMetrics().lineSpacing() + 3);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setResizeContentsPrecision(100);
    m_table->horizontalHeader()->setStretchLastSection(false);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_chart);
    split->addWidget(m_table);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(split, 1);
    resize(780, 620);

    // The signals are connected after the lists are filled: the first item added to an empty combo
    // box already changes its index, and would start a read.
    connect(m_period, &QComboBox::currentIndexChanged, this, [this] { periodChosen(); });
    for (QDateEdit* field : {m_from, m_to})
        connect(field, &QDateEdit::dateChanged, this, [this] {
            if (!m_settingPeriod)
                refresh();
        });
    connect(m_buckets, &QComboBox::currentIndexChanged, this, [this] {
        // periodChosen sets the buckets too and does its own read afterwards.
        if (!m_settingPeriod)
            refresh();
    });
    connect(m_byPerson, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(csv, &QPushButton::clicked, this, &SummaryWindow::exportCsv);
    connect(pdf, &QPushButton::clicked, this, &SummaryWindow::exportPdf);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The Total row has no cell, so a double-click there asks for nothing.
        if (const auto cell = m_model->cellAt(index))
            Q_EMIT jobsWanted(cell->reference, cell->from, cell->to);
    });

    m_period->setCurrentIndex(ThisMonth);
    periodChosen();
}

SummaryWindow::~SummaryWindow() = default;

// A named period gets its days anew from the given date. A date range keeps its days, but its
// buckets go back to the default kind.
void SummaryWindow::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
    periodChosen();
}

// The symbol is kept twice: the model puts it in the cells' texts, and m_currency goes to the PDF.
void SummaryWindow::setCurrency(const QString& symbol)
{
    m_currency = symbol;
    m_model->setCurrency(symbol);
}

// Setting the index a combo box already has emits no signal, so choosing the same period again
// calls periodChosen itself. This Week chosen again a week later thus moves on to the new week.
void SummaryWindow::choosePeriod(PeriodChoice choice)
{
    if (m_period->currentIndex() == choice)
        periodChosen();
    else
        m_period->setCurrentIndex(choice);
}

// The guard stays up over all three setters, so no range of one new and one old date is read. The
// list's signal may run periodChosen in between, which then leaves the reading to the call at the
// end.
void SummaryWindow::chooseRange(const QDate& from, const QDate& to)
{
    m_settingPeriod = true;
    m_period->setCurrentIndex(DateRange);
    m_from->setDate(from);
    m_to->setDate(to);
    // Lowered before the call, since periodChosen puts back the value it finds and reads only when
    // that is false.
    m_settingPeriod = false;
    periodChosen();
}

// A different kind is read through the list's signal; the kind already shown causes no read. The
// choice lasts until periodChosen runs next.
void SummaryWindow::chooseBuckets(report::BucketKind kind)
{
    m_buckets->setCurrentIndex(int(kind));
}

// Taken from the date fields for named periods too, as periodChosen has filled them by then.
report::Period SummaryWindow::period() const
{
    return {m_from->date(), m_to->date()};
}

report::BucketKind SummaryWindow::bucketKind() const
{
    // With no entry selected the index is -1, which is raised to 0, the first kind.
    return report::BucketKind(std::max(m_buckets->currentIndex(), 0));
}

void SummaryWindow::periodChosen()
{
    const bool range = m_period->currentIndex() == DateRange;
    m_from->setEnabled(range);
    m_to->setEnabled(range);
    // Keeps the earlier value, so a call made while chooseRange holds the guard does not lower it
    // too soon.
    const bool wasSetting = m_settingPeriod;
    m_settingPeriod = true;
    if (!range) {
        const report::Period days =
            report::periodOf(report::PeriodKind(m_period->currentIndex()), m_today(), QLocale().firstDayOfWeek());
        m_from->setDate(days.from);
        m_to->setDate(days.to);
    }
    // Comes after the dates, because period() reads them from the fields. Editing a date by hand
    // does not pass here, so buckets chosen for a range survive such edits.
    m_buckets->setCurrentIndex(int(report::defaultBucketKind(period())));
    m_settingPeriod = wasSetting;
    if (!m_settingPeriod)
        refresh();
}

void SummaryWindow::refresh()
{
    report::SummaryRequest request;
    request.period = period();
    request.bucketKind = bucketKind();
    // The same first day that periodChosen uses, so week buckets begin on the day This week begins
    // on.
    request.firstDayOfWeek = QLocale().firstDayOfWeek();
    request.defaultRate = m_settings.defaultRate;
    request.roundingStep = m_settings.roundingStep;
    request.byPerson = m_byPerson->isChecked();
    std::optional<report::Summary> summary = report::summarize(m_db, request);
    if (!summary) {
        m_dialogs.showError(tr("The summary could not be read: %1").arg(store::causeText(m_db.lastError())));
        return;
    }
    // The kind and period come from the request, so the model's headers and cells describe the
    // very summary it is given.
    m_model->setSummary(std::move(*summary), request.bucketKind, request.period);
}

// Returns an empty path both when the user cancels and when the file is refused, so callers just
// stop; the refusal has been told here.
QString SummaryWindow::chooseFile(const QString& name, const QString& filter)
{
    // The proposal is folder, slash and name: "/docs" gives "/docs/Summary.csv". With no folder
    // the name stands alone.
    QString folder = documentsFolder();
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString path = m_dialogs.chooseSaveFile(QCoreApplication::translate("Verdalo", "Please choose file to save"),
                                                  folder + name, filter);
    if (path.isEmpty())
        return {};
    // A path that is one of the program's own data files is turned down before anything is written
    // over it.
    const QStringList own = ownDataFiles();
    if (std::any_of(own.begin(), own.end(), [&path](const QString& file) { return store::isSameFile(path, file); })) {
        m_dialogs.showError(
            QCoreApplication::translate("Verdalo", "Error creating %1\nIs the file already open?").arg(path));
        return {};
    }
    return path;
}

void SummaryWindow::openWritten(const QString& path)
{
    // Made absolute, as a relative path would give a file URL that names no full location.
    const QString file = QFileInfo(path).absoluteFilePath();
    m_dialogs.openExternally(QUrl::fromLocalFile(file), [this, file] {
        m_dialogs.showInformation(
            QStringLiteral("Verdalo"),
            QCoreApplication::translate("Verdalo", "The report was saved as %1, but no program to open it was found.")
                .arg(QDir::toNativeSeparators(file)));
    });
}

void SummaryWindow::exportCsv()
{
    const QString path =
        chooseFile(QStringLiteral("Summary.csv"), QCoreApplication::translate("Verdalo", "CSV for Excel (*.csv)"));
    if (path.isEmpty())
        return;
    QString why;
    // The summary comes from the model without a new read, so the file holds what the table shows.
    if (!store::writeFileWhole(path, report::summaryCsv(m_model->summary(), m_model->bucketKind()), &why)) {
        m_dialogs.showError(
            QCoreApplication::translate("Verdalo", "Error creating %1\nIs the file already open?").arg(path) + u'\n' +
            why);
        return;
    }
    openWritten(path);
}

void SummaryWindow::exportPdf()
{
    const QString path = chooseFile(QStringLiteral("Summary.pdf"), tr("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return;
    // The writer reports only success or failure, so this message carries no cause, unlike the CSV
    // one.
    if (!report::writeSummaryPdf(path, m_model->summary(), period(), m_model->bucketKind(), m_currency)) {
        m_dialogs.showError(
            QCoreApplication::translate("Verdalo", "Error creating %1\nIs the file already open?").arg(path));
        return;
    }
    openWritten(path);
}

void SummaryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    // The activation that follows a show needs no second read.
    m_justShown = true;
}

// Coming back to the window shows the jobs saved meanwhile.
void SummaryWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well as on gaining it; only gaining it goes on.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Reads the flag and clears it in one step: the first activation after a show is skipped, and
    // the next return to the window reads again.
    if (!std::exchange(m_justShown, false))
        refresh();
}

void SummaryWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT hidden();
}

} // namespace ui
