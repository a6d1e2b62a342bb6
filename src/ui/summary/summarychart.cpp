/*
 * Draws a summary as stacked bars with a scale, bucket names, totals and a key of the colours, and
 * answers tooltips over them. relayout() turns the model's summary into m_layout when the model is
 * reset or the widget resized. paintEvent() and toolTipAt() then take the rectangles from m_layout
 * and look up dates in the summary by each bar's bucket index, so the two have to come from the
 * same state of the model. keyHeight(), barArea() and the drawing of the key share their measures
 * and must change together.
 */
#include "ui/summary/summarychart.h"

#include "report/summaryexport.h"
#include "ui/summary/summarymodel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

QColor seriesColour(std::size_t index, bool others)
{
    if (others)
        return QColor(0x99, 0x99, 0x99);
    // Okabe–Ito without its black: blue, orange, sky blue, vermillion, bluish green, reddish purple, yellow.
    static const std::array<QColor, 7> colours{
        QColor(0x00, 0x72, 0xB2), QColor(0xE6, 0x9F, 0x00), QColor(0x56, 0xB4, 0xE9), QColor(0xD5, 0x5E, 0x00),
        QColor(0x00, 0x9E, 0x73), QColor(0xCC, 0x79, 0xA7), QColor(0xF0, 0xE4, 0x42)};
    // The colours repeat after seven: index 7 gets the blue of index 0.
    return colours[index % colours.size()];
}

namespace {
constexpr int gap = 6;
constexpr int swatch = 10;

// "2:30" of a bar's total: the hours and minutes, as a bar has little room.
QString shortDuration(qint64 ms)
{
    // Whole minutes, the rest cut off: 9,059,000 ms is 150 minutes, so "2:30". Hours run on past a
    // day: 1500 minutes give "25:00".
    const qint64 minutes = ms / 60000;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}
} // namespace

// Keeps a reference to the model, which must outlive the chart. Nothing is laid out here; the
// first resize or model reset does that.
SummaryChart::SummaryChart(const SummaryModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setAccessibleName(tr("Chart of the summary"));
    setAccessibleDescription(tr("The time of each period stacked by reference; the table below holds the same "
                                "times and money, cell by cell."));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        // Has to come before the repaint: the old layout's bucket indices may lie beyond the new
        // summary's buckets.
        relayout();
        update();
    });
}

QSize SummaryChart::sizeHint() const
{
    return {640, 240};
}

QSize SummaryChart::minimumSizeHint() const
{
    return {240, 140};
}

// Counts the rows by the same wrapping paintEvent() draws them with. A name 60 wide makes an entry
// of 10 + 4 + 60 + 12 = 86, so a widget 240 wide holds two (172) and a third (258) starts a new
// row. One row is reserved even without series.
int SummaryChart::keyHeight() const
{
    // The key's rows at the widget's width.
    const QFontMetrics metrics = fontMetrics();
    int x = 0;
    int rows = 1;
    for (std::size_t s = 0; s < m_layout.series.size(); ++s) {
        const report::ChartSeries& series = m_layout.series[s];
        const int width = swatch + 4 + metrics.horizontalAdvance(series.others ? tr("Others") : series.name) + 12;
        // With x at 0 an entry wider than the widget stays on the row it starts; otherwise an
        // empty row would be counted before it.
        if (x > 0 && x + width > this->width()) {
            ++rows;
            x = 0;
        }
        x += width;
    }
    return rows * (metrics.height() + 2);
}

// Leaves room at the left for the scale's labels, above for a bar's total, below for the names and
// the key. With a font 16 high and a key of one row (18), a widget 240 high keeps 240 - 18 - 46 =
// 176 for the bars. The floors of 1 keep the size positive in a tiny widget; paintEvent() divides
// by a slot made from this width.
QRectF SummaryChart::barArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(QStringLiteral("0000h")) + gap;
    const int top = metrics.height() + 2;
    const int bottom = metrics.height() + gap + keyHeight() + gap;
    return QRectF(left, top, std::max(1, width() - left - gap), std::max(1, height() - top - bottom));
}

void SummaryChart::relayout()
{
    // The series first (the key's height depends on them), then the bars in the room left.
    m_layout = report::chartLayout(m_model.summary(), QRectF(0, 0, 1, 1));
    // barArea() is evaluated before the assignment, so keyHeight() measures the series of the
    // first pass, whose unit rectangle serves only to get them.
    m_layout = report::chartLayout(m_model.summary(), barArea());
}

void SummaryChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No update() is needed, as Qt repaints a resized widget by itself.
    relayout();
}

void SummaryChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPalette& colours = palette();
    const QFontMetrics metrics = fontMetrics();
    const QRectF area = barArea();
    const report::Summary& summary = m_model.summary();
    // Asks the summary and not the model's rowCount(), which counts the total row too and so is at
    // least 1.
    if (summary.rows.empty()) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, tr("No jobs in this period."));
        return;
    }
    // The scale: its top and 0 at the left, a line at the top and along the bottom.
    QColor rule = colours.color(QPalette::WindowText);
    rule.setAlphaF(0.35f);
    painter.setPen(rule);
    painter.drawLine(QPointF(area.left(), area.top()), QPointF(area.right(), area.top()));
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawLine(QPointF(area.left(), area.bottom()), QPointF(area.right(), area.bottom()));
    const QString top = QString::number(m_layout.scaleMs / 3600000) + u'h';
    painter.drawText(QRectF(0, area.top() - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, top);
    painter.drawText(QRectF(0, area.bottom() - metrics.height() / 2.0, area.left() - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0h"));

    // The bars: segments filled in their colours, parted by a line of the background's colour.
    const double slot = area.width() / double(std::max<std::size_t>(m_layout.bars.size(), 1));
    int widestName = 0;
    for (const report::Bucket& bucket : summary.buckets)
        widestName =
            std::max(widestName, metrics.horizontalAdvance(SummaryModel::bucketHeader(bucket, m_model.bucketKind())));
    // Names are drawn at every so many buckets so that they don't run into each other: a widest
    // name of 60 plus the gap of 6 over a slot of 25 is 2.64, so buckets 0, 3, 6 and so on are
    // named.
    const auto every = std::size_t(std::max(1.0, std::ceil((widestName + gap) / slot)));
    for (const report::ChartBar& bar : m_layout.bars) {
        for (const report::ChartSegment& segment : bar.segments) {
            painter.fillRect(segment.rect, seriesColour(segment.series, m_layout.series[segment.series].others));
            // The parting line takes a pixel off the segment's top, which would hide much or all
            // of a thinner one.
            if (segment.rect.height() >= 3) {
                painter.setPen(colours.color(QPalette::Window));
                painter.drawLine(segment.rect.topLeft(), segment.rect.topRight());
            }
        }
        painter.setPen(colours.color(QPalette::WindowText));
        if (bar.totalMs > 0) {
            // In a smaller face where the bars stand close.
            const QString total = shortDuration(bar.totalMs);
            // A font sized in points reports a pixel size of -1, hence the two branches: 13 pixels
            // become 10, 10 points become 8. A total still wider than its slot after that is left
            // out.
            QFont face = font();
            if (metrics.horizontalAdvance(total) > slot && face.pixelSize() > 0)
                face.setPixelSize(std::max(7, face.pixelSize() * 4 / 5));
            else if (metrics.horizontalAdvance(total) > slot)
                face.setPointSizeF(std::max(6.0, face.pointSizeF() * 0.8));
            const QFontMetrics faceMetrics(face);
            if (faceMetrics.horizontalAdvance(total) <= slot) {
                painter.setFont(face);
                painter.drawText(QRectF(bar.rect.center().x() - slot / 2, bar.rect.top() - faceMetrics.height() - 1,
                                        slot, faceMetrics.height()),
                                 Qt::AlignHCenter | Qt::AlignBottom, total);
                // Names and key are placed by the metrics of the widget's own font, so it has to
                // be back before they are drawn.
                painter.setFont(font());
            }
        }
        if (bar.bucket % every == 0) {
            // Centred under its bar, kept inside the widget at its ends.
            const QString name = SummaryModel::bucketHeader(summary.buckets[bar.bucket], m_model.bucketKind());
            const double width = metrics.horizontalAdvance(name) + 2;
            // A width of 62 under a bar centred at 620 in a widget 640 wide would start at 589 and
            // is moved to 578. The inner max keeps the upper bound from falling below 0, as
            // std::clamp needs its bounds in order.
            const double left =
                std::clamp(bar.rect.center().x() - width / 2, 0.0, std::max(0.0, this->width() - width));
            painter.drawText(QRectF(left, area.bottom() + 2, width, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                             name);
        }
    }

    // The key.
    int x = 0;
    // Both gaps of barArea()'s bottom room lie above the key, so its last row ends at the widget's
    // lower edge.
    int y = int(area.bottom()) + metrics.height() + gap + gap;
    for (std::size_t s = 0; s < m_layout.series.size(); ++s) {
        const report::ChartSeries& series = m_layout.series[s];
        const QString name = series.others ? tr("Others") : series.name;
        // Must stay the same sum as in keyHeight(), or the rows drawn differ from the rows
        // reserved.
        const int width = swatch + 4 + metrics.horizontalAdvance(name) + 12;
        if (x > 0 && x + width > this->width()) {
            x = 0;
            y += metrics.height() + 2;
        }
        const QRect box(x, y + (metrics.height() - swatch) / 2, swatch, swatch);
        painter.fillRect(box, seriesColour(s, series.others));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRect(x + swatch + 4, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += width;
    }
}

// Picks the bar by x alone, then the segment by both coordinates. A place in the bar's span but
// above or below its segments gives the bucket's total.
QString SummaryChart::toolTipAt(const QPoint& pos) const
{
    for (const report::ChartBar& bar : m_layout.bars) {
        if (pos.x() < bar.rect.left() || pos.x() > bar.rect.right())
            continue;
        const report::Bucket& bucket = m_model.summary().buckets[bar.bucket];
        const QString when = SummaryModel::bucketHeader(bucket, m_model.bucketKind());
        for (const report::ChartSegment& segment : bar.segments) {
            // Half a pixel more at top and bottom lets thin segments be hit: one from 50.3 to 50.7
            // holds no whole y, but grown to 49.8 to 51.2 it holds 50 and 51. Where two grown
            // segments overlap, the first in the bar wins.
            if (segment.rect.adjusted(0, -0.5, 0, 0.5).contains(QPointF(pos))) {
                const report::ChartSeries& series = m_layout.series[segment.series];
                return tr("%1, %2: %3")
                    .arg(series.others ? tr("Others") : series.name, when, report::summaryDuration(segment.ms));
            }
        }
        return tr("%1: %2 in all").arg(when, report::summaryDuration(bar.totalMs));
    }
    return {};
}

bool SummaryChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        // An empty text means no bar is there, so a tooltip still showing for another place is
        // taken down.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace ui
