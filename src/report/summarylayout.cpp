/*
 * Turns a summary into chart geometry without painting anything. References are ranked by total
 * time, the largest become series of their own and the rest are summed into one. The tallest
 * bucket then fixes the vertical scale through niceScaleMs, and each bucket's times are stacked as
 * rectangles against that scale.
 */
#include "report/summarylayout.h"

#include "store/saturating.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace report {

// For 12 hours the steps run 1, 2, 5, 10, 20 and the result is 20 hours. Zero gives one hour, so
// chartLayout can divide by the result.
qint64 niceScaleMs(qint64 ms)
{
    constexpr qint64 hour = 3600 * 1000;
    qint64 step = hour;
    // 1, 2, 5, 10, 20, 50 ... hours; stops short of overflowing for the largest sums.
    for (int factor = 0; step < ms && step <= std::numeric_limits<qint64>::max() / 10; factor = (factor + 1) % 3)
        step = factor == 1 ? step / 2 * 5 : step * 2;
    // When the overflow guard ends the loop early, step may still be below ms; ms itself is then
    // the top.
    return std::max(step, ms);
}

ChartLayout chartLayout(const Summary& summary, const QRectF& area, std::size_t namedSeries)
{
    ChartLayout layout;
    const std::size_t bucketCount = summary.buckets.size();
    // The references by their time, largest first; equal ones keep the summary's order.
    std::vector<std::size_t> order(summary.rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&summary](std::size_t a, std::size_t b) {
        return summary.rows[a].totalMs > summary.rows[b].totalMs;
    });
    // Seven references show all seven by name: an "Others" of one would only hide its name.
    const std::size_t named = order.size() <= namedSeries + 1 ? order.size() : namedSeries;
    // Runs parallel to layout.series: both are appended to together, so one index serves both.
    std::vector<std::vector<qint64>> seriesMs;
    for (std::size_t i = 0; i < named; ++i) {
        const SummaryRow& row = summary.rows[order[i]];
        layout.series.push_back({rowLabel(row, summary.byPerson), false, row.totalMs});
        seriesMs.push_back(row.bucketMs);
    }
    if (named < order.size()) {
        ChartSeries others{QStringLiteral("Others"), true, 0};
        std::vector<qint64> ms(bucketCount, 0);
        for (std::size_t i = named; i < order.size(); ++i) {
            const SummaryRow& row = summary.rows[order[i]];
            others.totalMs = store::saturatingAdd(others.totalMs, row.totalMs);
            for (std::size_t b = 0; b < bucketCount; ++b)
                ms[b] = store::saturatingAdd(ms[b], row.bucketMs[b]);
        }
        layout.series.push_back(others);
        seriesMs.push_back(std::move(ms));
    }

    // The scale comes from the summary's own bucket totals, so bars stay inside area only while
    // those cover the sum of the rows.
    qint64 tallest = 0;
    for (std::size_t b = 0; b < bucketCount && b < summary.bucketMs.size(); ++b)
        tallest = std::max(tallest, summary.bucketMs[b]);
    layout.scaleMs = niceScaleMs(tallest);
    // Leaves before the division by bucketCount, with series and scale already filled in.
    if (bucketCount == 0)
        return layout;

    // Each bar takes 70% of its slot, centred, so neighbours stay apart however many there are.
    const double slot = area.width() / double(bucketCount);
    const double barWidth = slot * 0.7;
    const double perMs = area.height() / double(layout.scaleMs);
    for (std::size_t b = 0; b < bucketCount; ++b) {
        ChartBar bar;
        bar.bucket = b;
        const double left = area.left() + slot * double(b) + (slot - barWidth) / 2;
        double bottom = area.bottom();
        for (std::size_t s = 0; s < seriesMs.size(); ++s) {
            const qint64 ms = seriesMs[s][b];
            // Skipped series leave no segment, so a segment's position in the bar can differ from
            // its series index.
            if (ms <= 0)
                continue;
            const double height = double(ms) * perMs;
            bar.segments.push_back({s, ms, QRectF(left, bottom - height, barWidth, height)});
            bar.totalMs = store::saturatingAdd(bar.totalMs, ms);
            bottom -= height;
        }
        // After stacking, bottom is the top edge of the last segment, or still area.bottom() when
        // there was none.
        bar.rect = QRectF(left, bottom, barWidth, area.bottom() - bottom);
        layout.bars.push_back(std::move(bar));
    }
    return layout;
}

} // namespace report
