#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QIdentityProxyModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace ui {

/// The reference names in the order they are listed: one model that the two timers' lists and the
/// Reports list all show, so a refill sets one list of names instead of filling three lists of items.
class ReferenceNames : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    /// Replaces every name; each list showing the model then has nothing chosen.
    void setNames(QStringList names);
    const QStringList& names() const { return m_names; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_names;
};

/// One row of the Data page's list.
struct ReferenceRow {
    QString name;
    QString rate;
    qint64 rowId = 0;
    bool ticked = false;
};

/// The Data page's list: Reference (with its tick box), Rate, and the row id the deletion reads back.
class ReferenceTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, RateColumn = 1, RowIdColumn = 2, ColumnCount = 3 };

    using QAbstractTableModel::QAbstractTableModel;

    /// Replaces every row; none is ticked.
    void setRows(std::vector<ReferenceRow> rows);
    const std::vector<ReferenceRow>& rows() const { return m_rows; }
    /// Ticks or unticks the row, as a click on its box does.
    void setTicked(int row, bool ticked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ReferenceRow> m_rows;
};

/// What the Data page's list shows of a ReferenceTable: the name (with its tick) and the rate. The row id
/// stays in the table for the code that deletes, out of the view and of what assistive technology reads
/// (a hidden column of a view is still read out cell by cell).
class ShownReferenceColumns : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit ShownReferenceColumns(ReferenceTable* table);

    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
};

} // namespace ui
