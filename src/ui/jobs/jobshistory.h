#pragma once

#include "maintenance/jobedits.h"
#include "store/forward.h"

#include <QObject>
#include <QString>

#include <vector>

class QUndoStack;

namespace ui {

class Dialogs;

/// The run's one undo history of changes to jobs (a QUndoStack), owned by the program: every change from the
/// window, D-Bus or the command line is pushed here, so an undo in the window undoes a change a script made
/// too. An undo or redo that fails shows the error with its cause, leaves timer.dat and the stack's index as
/// they were, and can be tried again.
class JobsHistory : public QObject {
    Q_OBJECT
public:
    explicit JobsHistory(Dialogs& dialogs, QObject* parent = nullptr);
    ~JobsHistory() override;

    void setDatabase(store::Database* db) { m_db = db; }
    store::Database* database() const { return m_db; }

    /// The stack, for its undo and redo actions and texts (its undo() and redo() come back here).
    QUndoStack& stack() { return *m_stack; }

    /// Puts a change already applied on the stack as the next to undo, under text ("Edit date", ...).
    void pushApplied(const QString& text, maintenance::JobChange change);

    /// Undoes or redoes the change next in line; false (the error shown) when it failed or there is none.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;

    /// Where the jobs a change first stored under an id are now.
    maintenance::RowIds& rowIds() { return m_ids; }
    /// The current ids of a change's rows.
    std::vector<qint64> currentIds(const maintenance::JobChange& change) const;

Q_SIGNALS:
    /// An undo or redo changed these jobs (current row ids, the ids a row left included) of these
    /// references.
    void jobsChanged(const std::vector<qint64>& rowIds, const std::vector<qint64>& referenceIds);
    /// An undo or redo took away or put back a reference a change had added: the lists refill.
    void referencesChanged();

private:
    friend class JobCommand;
    bool run(const maintenance::JobChange& change, bool forward, const QString& text);

    Dialogs& m_dialogs;
    store::Database* m_db = nullptr;
    QUndoStack* m_stack;
    maintenance::RowIds m_ids;
};

} // namespace ui
