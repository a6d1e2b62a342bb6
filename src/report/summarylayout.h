#pragma once

#include "report/summary.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace report {

/// One stack of the chart: a reference by name, or every reference past the largest few together.
struct ChartSeries {
    QString name;
    bool others = false; ///< "Others": the references not shown by name
    qint64 totalMs = 0;
};

/// One reference's (or Others') part of a bar.
struct ChartSegment {
    std::size_t series = 0; ///< index into ChartLayout::series
    qint64 ms = 0;
    QRectF rect;
};

/// One bucket's bar: its segments from the bottom up, in the order of the series.
struct ChartBar {
    std::size_t bucket = 0;
    qint64 totalMs = 0;
    QRectF rect; ///< the whole bar; empty (zero height) for a bucket without time
    std::vector<ChartSegment> segments;
};

struct ChartLayout {
    /// The largest references first (by their total time, then as the summary orders them), Others last.
    std::vector<ChartSeries> series;
    std::vector<ChartBar> bars; ///< one per bucket, left to right
    qint64 scaleMs = 0;         ///< the time at the top of area: a round number of hours at or above the tallest bar
};

/// How many references the chart names before the rest become "Others".
inline constexpr std::size_t chartNamedSeries = 6;

/// The chart of summary drawn in area (y grows downwards, as on a screen): one bar per bucket, side by side
/// with gaps, stacked by series, heights in proportion to the times against scaleMs.
ChartLayout chartLayout(const Summary& summary, const QRectF& area, std::size_t namedSeries = chartNamedSeries);

/// A round top for a scale whose largest value is ms: 1, 2 or 5 times a power of ten hours (at least an hour).
qint64 niceScaleMs(qint64 ms);

} // namespace report
