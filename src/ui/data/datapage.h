#pragma once

#include "ui/shared/deferredpage.h"

class QDateEdit;
class QTreeView;

namespace ui {

class ReferenceTable;

/// The Data page: the references with a tick box each, and the three ways to delete.
class DataPage : public DeferredPage {
    Q_OBJECT
public:
    explicit DataPage(const QString& dateFormat, QWidget* parent = nullptr, PageControls when = PageControls::Now);

    QTreeView* references() const
    {
        buildControls();
        return m_references;
    }
    /// The rows the list shows, with their ticks and their row ids (which the list does not show); they are
    /// kept before the list is made.
    ReferenceTable& table() const { return *m_table; }
    QDateEdit* beforeDate() const
    {
        buildControls();
        return m_beforeDate;
    }

Q_SIGNALS:
    void deleteTickedPressed();
    void deleteAllPressed();
    void deleteBeforePressed();
    /// A double-click or Enter on a reference of the list: its Jobs window.
    void jobsRequested(const QString& reference);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void makeControls() override;

private:
    QString m_dateFormat;
    ReferenceTable* m_table;
    QTreeView* m_references = nullptr;
    QDateEdit* m_beforeDate = nullptr;
};

} // namespace ui
