/*
 * Presents a summary as a flat table: a row per reference and a total row at the end, with columns
 * for the reference, each bucket, the total and the unreported part. setSummary() replaces all the
 * data at once and resets the model. data() gets its figures from valuesAt(), and cellAt() turns
 * an index into the reference and dates it stands for. bucketHeader() names a bucket both for this
 * table's header and for the chart.
 */
#include "ui/summary/summarymodel.h"

#include "report/summaryexport.h"
#include "ui/shared/money.h"

#include <QFont>
#include <QLocale>

namespace ui {

SummaryModel::SummaryModel(QObject* parent) : QAbstractTableModel(parent) {}

void SummaryModel::setSummary(report::Summary summary, report::BucketKind kind, const report::Period& period)
{
    // A reset, as the numbers of rows and columns may both change. Summary, kind and period are
    // replaced together before endResetModel(), whose modelReset signal makes listeners read them.
    beginResetModel();
    m_summary = std::move(summary);
    m_kind = kind;
    m_period = period;
    endResetModel();
}

void SummaryModel::setCurrency(const QString& symbol)
{
    if (symbol == m_currency)
        return;
    m_currency = symbol;
    // Only the displayed texts change with the symbol, so the cells are announced as changed
    // without a reset, and views keep their selection.
    if (rowCount() > 0 && columnCount() > 1)
        Q_EMIT dataChanged(index(0, firstBucketColumn), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

int SummaryModel::rowCount(const QModelIndex& parent) const
{
    // Children of a valid index are 0, as the table has no tree. The extra row is the total,
    // present even for an empty summary.
    return parent.isValid() ? 0 : int(m_summary.rows.size()) + 1;
}

int SummaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : unreportedColumn() + 1;
}

// The time in milliseconds and the amount of money of a cell, in that order; nothing for the
// reference column or a place outside the table.
std::optional<std::pair<qint64, qint64>> SummaryModel::valuesAt(int row, int column) const
{
    if (row < 0 || row > totalRow() || column < firstBucketColumn || column > unreportedColumn())
        return std::nullopt;
    const bool total = row == totalRow();
    // For the total and unreported columns this offset lies past the buckets, so it may be used
    // only after both have been ruled out, as below.
    const auto bucket = std::size_t(column - firstBucketColumn);
    if (total) {
        if (column == totalColumn())
            return std::pair{m_summary.totalMs, m_summary.amount};
        if (column == unreportedColumn())
            return std::pair{m_summary.unreportedMs, m_summary.unreportedAmount};
        return std::pair{m_summary.bucketMs[bucket], m_summary.bucketAmounts[bucket]};
    }
    const report::SummaryRow& r = m_summary.rows[std::size_t(row)];
    if (column == totalColumn())
        return std::pair{r.totalMs, r.amount};
    if (column == unreportedColumn())
        return std::pair{r.unreportedMs, r.unreportedAmount};
    return std::pair{r.bucketMs[bucket], r.bucketAmounts[bucket]};
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool total = row == totalRow();
    // Other roles, and the tooltip of the total row, fall through: valuesAt() has nothing for this
    // column, so they end as an empty value.
    if (column == 0) {
        if (role == Qt::DisplayRole)
            return total ? tr("Total") : report::rowLabel(m_summary.rows[std::size_t(row)], m_summary.byPerson);
        if (role == Qt::ToolTipRole && !total) {
            const report::SummaryRow& r = m_summary.rows[std::size_t(row)];
            return tr("%1 at %2 per hour").arg(r.name, moneyText(r.rate, m_currency));
        }
    }
    // Comes before valuesAt() so that the word in the first column turns bold along with the
    // figures.
    if (role == Qt::FontRole && total) {
        QFont font;
        font.setBold(true);
        return font;
    }
    const auto values = valuesAt(row, column);
    if (!values)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A bucket without time is left blank, so the buckets that hold time stand out.
        if (values->first == 0 && column < totalColumn() && !total)
            return QString();
        // Two lines in one cell, the time above the money.
        return report::summaryDuration(values->first) + u'\n' + moneyText(values->second, m_currency);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The bare number, for code that needs the value and not its text; a bucket shown blank still
    // gives 0 here.
    case MsRole:
        return values->first;
    case AmountRole:
        return values->second;
    case Qt::ToolTipRole: {
        // The total row belongs to no single reference, so cellAt() gives nothing and there is no
        // tooltip.
        const auto cell = cellAt(index);
        if (!cell)
            return {};
        const QLocale locale;
        return tr("%1, %2 to %3: double-click for its jobs")
            .arg(cell->reference, locale.toString(cell->from, QLocale::ShortFormat),
                 locale.toString(cell->to, QLocale::ShortFormat));
    }
    default:
        return {};
    }
}

QString SummaryModel::bucketHeader(const report::Bucket& bucket, report::BucketKind kind)
{
    const QLocale locale;
    switch (kind) {
    case report::BucketKind::Day:
        return locale.toString(bucket.first, QStringLiteral("ddd d MMM"));
    case report::BucketKind::Week:
        // A week can be a single day long, and then shows one date: "9 Mar" and not "9 Mar – 9
        // Mar".
        return bucket.first == bucket.last
                   ? locale.toString(bucket.first, QStringLiteral("d MMM"))
                   : locale.toString(bucket.first, QStringLiteral("d MMM")) + QStringLiteral(" – ") +
                         locale.toString(bucket.last, QStringLiteral("d MMM"));
    case report::BucketKind::Month:
        return locale.toString(bucket.first, QStringLiteral("MMM yyyy"));
    }
    return {};
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles are left to the base class, which numbers the rows.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return tr("Reference");
    if (section == totalColumn())
        return tr("Total");
    if (section == unreportedColumn())
        return tr("Unreported");
    if (section >= firstBucketColumn && section < totalColumn())
        return bucketHeader(m_summary.buckets[std::size_t(section - firstBucketColumn)], m_kind);
    return {};
}

// The reference and the days behind a cell. In a period of 1 to 31 March, a bucket of 3 to 9 March
// gives those seven days, while the reference, total and unreported columns give the whole month.
// The total row and invalid indices give nothing.
std::optional<SummaryCell> SummaryModel::cellAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= totalRow() || index.column() > unreportedColumn())
        return std::nullopt;
    const report::SummaryRow& r = m_summary.rows[std::size_t(index.row())];
    // Starts from the whole period; only a bucket column narrows it below.
    SummaryCell cell{r.referenceId, r.name, m_period.from, m_period.to};
    if (index.column() >= firstBucketColumn && index.column() < totalColumn()) {
        const report::Bucket& bucket = m_summary.buckets[std::size_t(index.column() - firstBucketColumn)];
        cell.from = bucket.first;
        cell.to = bucket.last;
    }
    return cell;
}

} // namespace ui
