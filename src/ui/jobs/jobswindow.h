#pragma once

#include "report/reportrun.h"

#include <QDate>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractItemModel;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QUndoStack;

namespace ui {

class JobsDelegate;
class ReferenceNames;

/// The Jobs window: a second, non-modal, resizable window with one reference's jobs as rows under the
/// Reports page's selection (Unreported, All records, Date Range), edited in place, their totals as a report
/// of the same selection prints them, Add, Delete, Undo and Redo, and a context menu on the rows (Move to…,
/// Mark reported, Mark unreported, Delete). It shows what it is given and says what the user asked for
/// through its signals; the program carries the asks out and fills it.
class JobsWindow : public QWidget {
    Q_OBJECT
public:
    /// Columns of the table, in the order the model gives them.
    enum Column {
        DateColumn = 0,
        DurationColumn = 1,
        RoundedColumn = 2,
        NotesColumn = 3,
        ReportedColumn = 4,
        SavedByColumn = 5, ///< on a shared database only
    };

    /// names is the model of the reference lists; dateFormat the display dates' order.
    JobsWindow(ReferenceNames& names, const QString& dateFormat, QWidget* parent = nullptr);
    ~JobsWindow() override;

    /// The reference shown (chosen again in its list whenever the list is filled anew) and the title
    /// "Jobs — <reference>"; setting it gives no signal.
    QString reference() const;
    void setReference(const QString& reference);
    report::Selection selection() const;
    QDate dateFrom() const;
    QDate dateTo() const;

    QComboBox* referenceList() const { return m_reference; }
    QTableView* table() const { return m_table; }
    QLabel* totals() const { return m_totals; }
    QRadioButton* unreported() const { return m_unreported; }
    QRadioButton* allRecords() const { return m_allRecords; }
    QRadioButton* dateRange() const { return m_dateRange; }
    QDateEdit* dateFromField() const { return m_dateFrom; }
    QDateEdit* dateToField() const { return m_dateTo; }
    JobsDelegate& delegate() const { return *m_delegate; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    /// The context menu's actions, for the program and tests.
    QAction* moveAction() const { return m_moveTo; }
    QAction* markReportedAction() const { return m_markReported; }
    QAction* markUnreportedAction() const { return m_markUnreported; }
    QAction* deleteAction() const { return m_deleteRows; }

    /// The model the table shows (owned elsewhere); its columns are Column's.
    void setModel(QAbstractItemModel* model);
    /// The totals line under the table.
    void setTotals(const QString& text);
    /// Undo and Redo (their buttons, Ctrl+Z and Ctrl+Shift+Z) follow stack from now on.
    void setUndoStack(QUndoStack* stack);
    /// The model rows chosen in the table, ascending.
    std::vector<int> selectedRows() const;

    /// Shows the window, or raises it when it is open.
    void showAndRaise();

Q_SIGNALS:
    /// The user chose another reference (typed or picked) or selection: the rows must be read again.
    void referenceChosen(const QString& reference);
    void selectionChanged();
    void addRequested();
    /// Delete, Move to…, Mark reported and Mark unreported on the chosen rows.
    void deleteRequested();
    void moveRequested();
    void markRequested(bool reported);
    /// The window was closed (its place is to be kept).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showTitle();
    void contextMenuAt(const QPoint& pos);
    void followSelection();

    QString m_name;
    QComboBox* m_reference;
    QRadioButton* m_unreported;
    QRadioButton* m_allRecords;
    QRadioButton* m_dateRange;
    QLabel* m_fromLabel;
    QDateEdit* m_dateFrom;
    QLabel* m_toLabel;
    QDateEdit* m_dateTo;
    QTableView* m_table;
    JobsDelegate* m_delegate;
    QLabel* m_totals;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_undoButton;
    QPushButton* m_redoButton;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_moveTo;
    QAction* m_markReported;
    QAction* m_markUnreported;
    QAction* m_deleteRows;
};

} // namespace ui
