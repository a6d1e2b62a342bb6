/*
 * Serves the reference names and rows to Qt's views from containers that are replaced whole.
 * setNames and setRows swap the contents inside a model reset, which makes the views drop their
 * indexes. A tick is the one change made in place: it goes from setData through setTicked to
 * dataChanged. ShownReferenceColumns lies over the table, passes its rows and ticks through, and
 * cuts the row id off in columnCount, index and mapFromSource alike.
 */
#include "ui/shared/referencemodels.h"

#include <QCoreApplication>

#include <utility>

namespace ui {

void ReferenceNames::setNames(QStringList names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

int ReferenceNames::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an entry of this flat list, and entries have no children.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant ReferenceNames::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names.at(index.row());
    return {};
}

void ReferenceTable::setRows(std::vector<ReferenceRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ReferenceTable::setTicked(int row, bool ticked)
{
    // A tick that changes nothing stops here too, so no signal goes out for it.
    if (row < 0 || size_t(row) >= m_rows.size() || m_rows[size_t(row)].ticked == ticked)
        return;
    m_rows[size_t(row)].ticked = ticked;
    const QModelIndex cell = index(row, NameColumn);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}

int ReferenceTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReferenceTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReferenceTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const ReferenceRow& row = m_rows[size_t(index.row())];
    // Other columns give no check state at all, since even Unchecked would draw a box in them.
    if (role == Qt::CheckStateRole && index.column() == NameColumn)
        return row.ticked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return row.name;
    case RateColumn:
        return row.rate;
    case RowIdColumn:
        return QString::number(row.rowId);
    default:
        return {};
    }
}

bool ReferenceTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Ticking is the only edit taken; names and rates cannot be changed through the model.
    if (!index.isValid() || index.column() != NameColumn || role != Qt::CheckStateRole)
        return false;
    // Any state but Checked unticks the row. The result is true even if the box already stood that
    // way.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ReferenceTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReferenceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        // The Data page names its columns.
        return QCoreApplication::translate("ui::DataPage", "Reference");
    case RateColumn:
        return QCoreApplication::translate("ui::DataPage", "Rate");
    default:
        return QString();
    }
}

ShownReferenceColumns::ShownReferenceColumns(ReferenceTable* table) : QIdentityProxyModel(table)
{
    // The table is parent and source at once, so this proxy is deleted along with it.
    setSourceModel(table);
}

int ShownReferenceColumns::columnCount(const QModelIndex& parent) const
{
    // The row id's column number, 2, doubles as the count of columns before it, 0 and 1. A further
    // column to be shown must therefore come before RowIdColumn in the enum.
    return parent.isValid() ? 0 : ReferenceTable::RowIdColumn;
}

QModelIndex ShownReferenceColumns::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount(parent))
        return {};
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex ShownReferenceColumns::mapFromSource(const QModelIndex& sourceIndex) const
{
    // A change in the row id's column has no cell here to map to.
    if (sourceIndex.column() >= ReferenceTable::RowIdColumn)
        return {};
    return QIdentityProxyModel::mapFromSource(sourceIndex);
}

} // namespace ui
