#include "ui/jobs/jobshistory.h"

#include "store/database.h"
#include "ui/desktop/dialogs.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <unordered_set>

namespace ui {

// One change on the stack. The history writes it before the stack moves, so a failure leaves the stack
// where it was; the stack's own undo()/redo() (its actions) come back through the history the same way.
class JobCommand : public QUndoCommand {
public:
    JobCommand(JobsHistory& history, const QString& text, maintenance::JobChange change)
        : QUndoCommand(text), m_history(history), m_change(std::move(change))
    {
    }

    const maintenance::JobChange& change() const { return m_change; }
    /// The next undo() or redo() only moves the stack: the history has written the change already.
    void skipNext() { m_skip = true; }

    void undo() override { step(false); }
    void redo() override { step(true); }

private:
    void step(bool forward)
    {
        if (std::exchange(m_skip, false))
            return;
        if (m_history.run(m_change, forward, text()))
            return;
        // Asked of the stack directly (its index moves once this returns) and refused: the index is put back
        // afterwards, without writing anything (only this command lies between).
        QUndoStack* stack = &m_history.stack();
        const int back = stack->index();
        QMetaObject::invokeMethod(
            stack,
            [this, stack, back, forward] {
                // Nothing when the stack has moved on since (this command may be gone).
                if (stack->index() != (forward ? back + 1 : back - 1) ||
                    stack->command(forward ? back : back - 1) != this)
                    return;
                m_skip = true;
                stack->setIndex(back);
                m_skip = false;
            },
            Qt::QueuedConnection);
    }

    JobsHistory& m_history;
    maintenance::JobChange m_change;
    bool m_skip = false;
};

JobsHistory::JobsHistory(Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_stack(new QUndoStack(this))
{
}

JobsHistory::~JobsHistory() = default;

void JobsHistory::pushApplied(const QString& text, maintenance::JobChange change)
{
    auto* command = new JobCommand(*this, text, std::move(change));
    command->skipNext();
    m_stack->push(command);
}

bool JobsHistory::canUndo() const
{
    return m_stack->canUndo();
}

bool JobsHistory::canRedo() const
{
    return m_stack->canRedo();
}

bool JobsHistory::undo()
{
    if (!m_stack->canUndo())
        return false;
    auto* command = dynamic_cast<JobCommand*>(const_cast<QUndoCommand*>(m_stack->command(m_stack->index() - 1)));
    // A command of another kind on the stack undoes itself.
    if (command && !run(command->change(), false, command->text()))
        return false;
    if (command)
        command->skipNext();
    m_stack->undo();
    return true;
}

bool JobsHistory::redo()
{
    if (!m_stack->canRedo())
        return false;
    auto* command = dynamic_cast<JobCommand*>(const_cast<QUndoCommand*>(m_stack->command(m_stack->index())));
    if (command && !run(command->change(), true, command->text()))
        return false;
    if (command)
        command->skipNext();
    m_stack->redo();
    return true;
}

std::vector<qint64> JobsHistory::currentIds(const maintenance::JobChange& change) const
{
    std::vector<qint64> ids;
    for (const qint64 key : change.rowIds())
        ids.push_back(m_ids.current(key));
    return ids;
}

namespace {
void addOnce(std::vector<qint64>& to, qint64 value)
{
    if (std::find(to.begin(), to.end(), value) == to.end())
        to.push_back(value);
}
} // namespace

bool JobsHistory::run(const maintenance::JobChange& change, bool forward, const QString& text)
{
    if (!m_db) {
        m_dialogs.showError(
            QCoreApplication::translate("Verdalo", "Error undoing %1!\nNothing was changed.").arg(text));
        return false;
    }
    std::vector<qint64> ids = currentIds(change); // the ids the rows leave, when a re-insert moves one
    const bool done = forward ? change.apply(*m_db, m_ids) : change.revert(*m_db, m_ids);
    if (!done) {
        const QString message = forward
                                    ? QCoreApplication::translate("Verdalo", "Error redoing %1!\nNothing was changed.")
                                    : QCoreApplication::translate("Verdalo", "Error undoing %1!\nNothing was changed.");
        m_dialogs.showError(store::withCause(message.arg(text), m_db->lastError()));
        return false;
    }
    std::unordered_set<qint64> seen(ids.begin(), ids.end());
    for (const qint64 id : currentIds(change))
        if (seen.insert(id).second)
            ids.push_back(id);
    std::vector<qint64> references;
    for (const auto* rows : {&change.before, &change.after})
        for (const maintenance::StoredJob& row : *rows)
            addOnce(references, row.refId.toLongLong());
    Q_EMIT jobsChanged(ids, references);
    if (!change.addedReferences.empty())
        Q_EMIT referencesChanged();
    return true;
}

} // namespace ui
