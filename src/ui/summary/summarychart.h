#pragma once

#include "report/summarylayout.h"

#include <QColor>
#include <QWidget>

namespace ui {

class SummaryModel;

/// The colour of series index of count series (Others last, in grey): the Okabe–Ito palette, whose colours
/// stay apart for the common colour blindnesses and on light and dark backgrounds alike.
QColor seriesColour(std::size_t index, bool others);

/// The summary's buckets as bars stacked by reference (the largest few by name, the rest as Others), the
/// total above each bar, a key below and a tooltip per segment; drawn from report::chartLayout, which
/// holds the geometry. The table beside it is its accessible equivalent.
class SummaryChart : public QWidget {
    Q_OBJECT
public:
    explicit SummaryChart(const SummaryModel& model, QWidget* parent = nullptr);

    /// The bars as last laid out for the widget's size.
    const report::ChartLayout& layout() const { return m_layout; }
    /// The text of the tooltip at pos (widget coordinates); empty off the bars.
    QString toolTipAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();
    /// Where the bars go within the widget, less the room of the scale, the names and the key.
    QRectF barArea() const;
    int keyHeight() const;

    const SummaryModel& m_model;
    report::ChartLayout m_layout;
};

} // namespace ui
