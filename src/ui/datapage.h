#pragma once

#include <QWidget>

class QDateEdit;
class QTreeWidget;

namespace ui {

/// The Data page: the references with a tick box each, and the three ways to delete.
class DataPage : public QWidget {
    Q_OBJECT
public:
    explicit DataPage(const QString& dateFormat, QWidget* parent = nullptr);

    QTreeWidget* references() const { return m_references; }
    QDateEdit* beforeDate() const { return m_beforeDate; }

Q_SIGNALS:
    void deleteTickedPressed();
    void deleteAllPressed();
    void deleteBeforePressed();

private:
    QTreeWidget* m_references;
    QDateEdit* m_beforeDate;
};

} // namespace ui
