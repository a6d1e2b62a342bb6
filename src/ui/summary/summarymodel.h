#pragma once

#include "report/summary.h"

#include <QAbstractTableModel>
#include <QDate>

#include <optional>

namespace ui {

/// The jobs one cell of the summary stands for: a reference's over a bucket's days (or the period's).
struct SummaryCell {
    qint64 referenceId = 0;
    QString reference;
    QDate from, to;
};

/// The summary as a table: a row per reference (as summarize orders them) and a Total row; the columns
/// Reference, one per bucket, Total and Unreported. Each time cell reads its rounded time ("hh:mm:ss", as
/// the Reports page prints it) and, on a second line, its money at the reference's rate in the user's
/// currency, so the hours and what they earn are read together.
class SummaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// The time of a cell in ms, for tests and for sorting views.
    static constexpr int MsRole = Qt::UserRole + 1;
    /// The money of a cell in whole currency units.
    static constexpr int AmountRole = Qt::UserRole + 2;

    explicit SummaryModel(QObject* parent = nullptr);

    /// Shows summary, its buckets of kind; period is what Total and Unreported cells stand for.
    void setSummary(report::Summary summary, report::BucketKind kind, const report::Period& period);
    const report::Summary& summary() const { return m_summary; }
    report::BucketKind bucketKind() const { return m_kind; }
    /// The symbol money is shown with; the cells' texts follow at once.
    void setCurrency(const QString& symbol);

    /// The column of the first bucket, of Total and of Unreported.
    static constexpr int firstBucketColumn = 1;
    int totalColumn() const { return firstBucketColumn + int(m_summary.buckets.size()); }
    int unreportedColumn() const { return totalColumn() + 1; }
    /// The row of the totals.
    int totalRow() const { return int(m_summary.rows.size()); }

    /// The jobs behind a cell: a reference's in the cell's bucket (the whole period for its name, Total and
    /// Unreported); nothing for the Total row.
    std::optional<SummaryCell> cellAt(const QModelIndex& index) const;

    /// The bucket's name as a column header in the user's language: "Mon 21 Dec", "21 Dec – 27 Dec", "Dec 2026".
    static QString bucketHeader(const report::Bucket& bucket, report::BucketKind kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    /// The time and money of a cell of a numeric column; nothing for the Reference column.
    std::optional<std::pair<qint64, qint64>> valuesAt(int row, int column) const;

    report::Summary m_summary;
    report::BucketKind m_kind = report::BucketKind::Day;
    report::Period m_period;
    QString m_currency = QStringLiteral("$");
};

} // namespace ui
