#pragma once

#include <QWidget>

class QDateEdit;
class QTreeView;

namespace ui {

class ReferenceTable;

/// The Data page: the references with a tick box each, and the three ways to delete.
class DataPage : public QWidget {
    Q_OBJECT
public:
    explicit DataPage(const QString& dateFormat, QWidget* parent = nullptr);

    QTreeView* references() const { return m_references; }
    /// The rows the list shows, with their ticks and their row ids (which the list does not show).
    ReferenceTable& table() const { return *m_table; }
    QDateEdit* beforeDate() const { return m_beforeDate; }

Q_SIGNALS:
    void deleteTickedPressed();
    void deleteAllPressed();
    void deleteBeforePressed();
    /// A double-click or Enter on a reference of the list: its Jobs window.
    void jobsRequested(const QString& reference);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* m_references;
    ReferenceTable* m_table;
    QDateEdit* m_beforeDate;
};

} // namespace ui
