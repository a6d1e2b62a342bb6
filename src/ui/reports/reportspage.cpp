#include "ui/reports/reportspage.h"

#include "ui/reports/listingview.h"
#include "ui/shared/control.h"
#include "ui/shared/pagebuilder.h"
#include "ui/shared/wholepixelframe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace ui {

namespace {
// A push button that shows three bars of a chart in the button text's colour, whatever the palette, in
// place of its caption, which it keeps for its Alt letter and for assistive technology.
class ChartButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const int side = std::min(width(), height()) - 8;
        const int left = (width() - side) / 2;
        const int bottom = (height() + side) / 2;
        const int bar = std::max(2, side / 4);
        const int heights[] = {side / 2, side, side * 3 / 4};
        for (int i = 0; i < 3; ++i)
            painter.fillRect(QRect(left + i * (side - bar) / 2, bottom - heights[i], bar, heights[i]), ink);
        painter.fillRect(QRect(left - 1, bottom, side + 2, 1), ink);
    }
};
} // namespace

ReportsPage::ReportsPage(const QString& dateFormat, QWidget* parent, PageControls when)
    : DeferredPage(parent), m_dateFormat(dateFormat)
{
    if (when == PageControls::Now)
        buildControls();
}

void ReportsPage::setReferenceModel(QAbstractItemModel* names)
{
    m_names = names;
    if (m_reference) {
        m_reference->setModel(names);
        m_reference->setCurrentIndex(-1);
    }
}

void ReportsPage::makeControls()
{
    const QString& dateFormat = m_dateFormat;
    m_listing = placeControl(this, Control::ReportListing, {10, 75, 297, 125}, new ListingView);
    m_listing->setAccessibleName(tr("Report"));
    keepFrameOnWholePixels(m_listing);
    m_reference = placeControl(this, Control::ReportReference, {65, 10, 175, 21}, new QComboBox);
    m_reference->setAccessibleName(tr("Reference"));
    if (m_names) {
        m_reference->setModel(m_names);
        m_reference->setCurrentIndex(-1);
    }
    placeCaption(this, {10, 13, 50, 20}, tr("Reference"));

    auto* pdf = placeControl(this, Control::Pdf, {245, 9, 30, 23}, new QPushButton(tr("&Pdf")));
    pdf->setToolTip(tr("View report in your Pdf viewer"));
    auto* csv = placeControl(this, Control::Csv, {280, 9, 30, 23}, new QPushButton(tr("&Csv")));
    csv->setToolTip(tr("Export data in Csv (Excel) format"));
    connect(pdf, &QPushButton::clicked, this, [this] { Q_EMIT reportRequested(ReportKind::Pdf); });
    connect(csv, &QPushButton::clicked, this, [this] { Q_EMIT reportRequested(ReportKind::Csv); });

    m_unreported = placeControl(this, Control::Unreported, {10, 35, 72, 15}, new QRadioButton(tr("&Unreported")));
    m_allRecords = placeControl(this, Control::AllRecords, {90, 35, 67, 15}, new QRadioButton(tr("&All records")));
    m_dateRange = placeControl(this, Control::DateRange, {170, 35, 77, 15}, new QRadioButton(tr("&Date Range")));
    // The desktop's indicator and face run wider than the layout was drawn for: each option takes the
    // width its caption needs, up to where the next one starts.
    const struct {
        QRadioButton* option;
        int room;
    } options[] = {{m_unreported, 78}, {m_allRecords, 78}, {m_dateRange, 90}};
    for (const auto& o : options)
        o.option->resize(std::clamp(o.option->sizeHint().width(), o.option->width(), o.room), o.option->height());

    // In the free space after the options; Date Range takes its room up to it.
    auto* jobs = placeControl(this, Control::Jobs, {262, 31, 48, 21}, new QPushButton(tr("&Jobs")));
    jobs->setToolTip(tr("See and correct the jobs of this reference"));
    connect(jobs, &QPushButton::clicked, this, &ReportsPage::jobsRequested);

    // The one free place left on the page is at the end of the date fields' row, clear of them while they
    // show: too narrow for the word, so the button shows a small chart, its caption kept for its Alt letter,
    // assistive technology and its tooltip.
    auto* summary = placeControl(this, Control::Summary, {284, 51, 26, 22}, new ChartButton(tr("Su&mmary")));
    summary->setToolTip(tr("Summary: where the time went across references"));
    connect(summary, &QPushButton::clicked, this, &ReportsPage::summaryRequested);

    QLabel* fromLabel = placeControl(this, Control::DateFromLabel, {10, 54, 52, 15}, plainLabel(tr("Date from")));
    m_dateFrom = placeControl(this, Control::DateFrom, {65, 52, 82, 20}, datePicker(dateFormat));
    m_dateFrom->setAccessibleName(tr("Date from"));
    fitDateText(m_dateFrom);
    QLabel* toLabel = placeControl(this, Control::DateToLabel, {160, 54, 52, 15}, plainLabel(tr("Date to")));
    m_dateTo = placeControl(this, Control::DateTo, {200, 52, 82, 20}, datePicker(dateFormat));
    m_dateTo->setAccessibleName(tr("Date to"));
    fitDateText(m_dateTo);

    m_unreported->setChecked(true);
    const QList<QWidget*> rangeFields{fromLabel, m_dateFrom, toLabel, m_dateTo};
    for (QWidget* field : rangeFields)
        field->hide();
    // Heard on toggled, not only clicked: the keyboard's arrows and assistive technology's Toggle choose
    // an option without a click.
    connect(m_dateRange, &QRadioButton::toggled, this, [rangeFields](bool chosen) {
        for (QWidget* field : rangeFields)
            field->setVisible(chosen);
    });
}

} // namespace ui
