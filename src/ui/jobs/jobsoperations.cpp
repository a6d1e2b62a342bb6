/*
 * Changes stored jobs one call at a time and records each change so it can be undone. A call
 * checks that database and settings are there, reads the affected rows, builds a before/after pair
 * from them, and writes it inside a transaction. Only after the commit does the change go on the
 * history and the signals go out, so listeners read the new state. Rows inside a change carry the
 * history's keys, while the database reads and the outgoing signals use the row ids of the moment;
 * mixing the two would address the wrong rows.
 */
#include "ui/jobs/jobsoperations.h"

#include "maintenance/jobedits.h"
#include "store/database.h"
#include "store/datetext.h"
#include "store/saturating.h"
#include "store/settings.h"
#include "store/trace.h"
#include "store/wholenumber.h"
#include "timing/durationinput.h"
#include "timing/jobs.h"
#include "timing/references.h"
#include "ui/desktop/dialogs.h"
#include "ui/jobs/jobshistory.h"

#include <algorithm>

namespace ui {

namespace {
const QString caption = QStringLiteral("Verdalo");

// Appends value unless it is already there, keeping first-seen order. The search is linear, so the
// cost grows with the number of distinct values.
void addOnce(std::vector<qint64>& to, qint64 value)
{
    if (std::find(to.begin(), to.end(), value) == to.end())
        to.push_back(value);
}

// Reported as a report's Unreported selection sees it: checked is 1.
bool isReported(const maintenance::StoredJob& job)
{
    const QVariant& checked = job.checked;
    // The stored type decides before the value does: an integer 1 or a real 1.0 counts, while
    // NULL, the text "1" or the integer 2 does not.
    if (checked.metaType().id() == QMetaType::LongLong)
        return checked.toLongLong() == 1;
    return checked.metaType().id() == QMetaType::Double && checked.toDouble() == 1.0;
}

// The stored duration as a report reads it: an integer, else the number in its text, never below 0.
qint64 durationOf(const maintenance::StoredJob& job)
{
    const qint64 ms = job.duration.metaType().id() == QMetaType::LongLong ? job.duration.toLongLong()
                                                                          : store::wholeNumber(job.duration.toString());
    // A stored -500 counts as 0, so one negative row cannot lower the total of the others.
    return std::max<qint64>(ms, 0);
}
} // namespace

JobsOperations::JobsOperations(JobsHistory& history, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_history(history), m_dialogs(dialogs)
{
    // Undo and redo run inside the history, so its signals are passed on here; listeners need to
    // connect to this object only, whichever way a job changed.
    connect(&m_history, &JobsHistory::jobsChanged, this, &JobsOperations::jobsChanged);
    connect(&m_history, &JobsHistory::referencesChanged, this, &JobsOperations::referenceAdded);
}

// The history must work on the same database as the operations, so both are switched together.
// After a null database, ready() refuses each change.
void JobsOperations::setDatabase(store::Database* db)
{
    m_db = db;
    m_history.setDatabase(db);
}

// Precondition of each operation that edits jobs: a false return has already told the user, so
// callers just leave. The code after it dereferences m_db without a further check.
bool JobsOperations::ready()
{
    if (m_db && m_settings) {
        // A failure told from here on names its own cause, not an earlier one's.
        m_db->clearLastError();
        return true;
    }
    failed(QString());
    return false;
}

// An empty message stands for the general text. The cause comes from the database's last error, so
// this must run before anything else clears or replaces that error.
void JobsOperations::failed(const QString& message)
{
    const QString text = message.isEmpty() ? tr("Error changing the jobs!\nNothing was changed.") : message;
    m_dialogs.showError(m_db ? store::withCause(text, m_db->lastError()) : text);
}

// Gives false in every case, so a caller can tell the user and return in one expression. In
// "!rows->empty() || gone()" the message appears only when no row was found; a row that already
// holds the value counts as success.
bool JobsOperations::gone()
{
    m_dialogs.showError(tr("These jobs are no longer there."));
    return false;
}

// Takes current row ids, not the keys that keyedRows() puts in its rows, because it reads the rows
// again. One reported job among many is enough for the question, which is asked once for the whole
// call.
bool JobsOperations::askIfReported(const std::vector<qint64>& rowIds)
{
    const auto rows = maintenance::readStoredJobs(*m_db, rowIds);
    if (!rows)
        return false;
    if (std::none_of(rows->begin(), rows->end(), isReported))
        return true;
    return m_dialogs.askYesNo(caption, tr("This job was already reported. Change it anyway?"), DefaultAnswer::No);
}

namespace {
// The rows with rowIds as they stand, under the keys the history knows them by.
std::optional<std::vector<maintenance::StoredJob>> keyedRows(store::Database& db, JobsHistory& history,
                                                             const std::vector<qint64>& rowIds)
{
    // Nothing means the read failed, an empty list means that no such row exists; callers answer
    // the two differently. The key replaces the id because a job can come back under another row
    // id after an undo, and the history has to find it again.
    auto rows = maintenance::readStoredJobs(db, rowIds);
    if (rows)
        for (maintenance::StoredJob& row : *rows)
            row.rowId = history.rowIds().keyOf(row.rowId);
    return rows;
}

// Collects from both sides, since a move changes the listing it leaves as well as the one it
// enters: jobs moved from references 3 and 5 to 7 give 3, 5, 7. A deletion has only the before
// side.
std::vector<qint64> referencesOf(const maintenance::JobChange& change)
{
    std::vector<qint64> references;
    for (const auto* rows : {&change.before, &change.after})
        for (const maintenance::StoredJob& row : *rows)
            addOnce(references, row.refId.toLongLong());
    return references;
}
} // namespace

// Last step of the edits that need no new reference. The change has to be applied before it is
// pushed, as the history takes it as already done.
bool JobsOperations::commitChange(const QString& text, maintenance::JobChange change)
{
    if (!change.apply(*m_db, m_history.rowIds())) {
        failed(QString());
        return false;
    }
    // Ids and references are worked out before the push, because change is moved away there and
    // must not be read afterwards.
    const std::vector<qint64> ids = m_history.currentIds(change);
    const std::vector<qint64> references = referencesOf(change);
    m_history.pushApplied(text, std::move(change));
    Q_EMIT jobsChanged(ids, references);
    return true;
}

namespace {
// One job's change of one column: the change, or nothing when the job is not there or already holds it.
template <typename Set>
std::optional<maintenance::JobChange> oneChange(const std::vector<maintenance::StoredJob>& rows, Set set)
{
    maintenance::JobChange change;
    for (const maintenance::StoredJob& row : rows) {
        maintenance::StoredJob after = row;
        set(after);
        // Rows that already hold the value are left out, so an edit that alters nothing writes
        // nothing and leaves no undo step. Both lists are filled together: before[i] and after[i]
        // are the same job.
        if (after == row)
            continue;
        change.before.push_back(row);
        change.after.push_back(after);
    }
    if (change.before.empty())
        return std::nullopt;
    return change;
}
} // namespace

bool JobsOperations::setDate(qint64 rowId, const QDate& day)
{
    if (!ready())
        return false;
    if (!day.isValid())
        return false;
    const auto rows = keyedRows(*m_db, m_history, {rowId});
    if (!rows) {
        failed(QString());
        return false;
    }
    // Compared in its stored form, so choosing the date a job already has is no change if the
    // stored text is the same.
    const QString stored = store::storedDateOf(day);
    const auto change = oneChange(*rows, [&stored](maintenance::StoredJob& row) { row.dateTime = stored; });
    if (!change)
        return !rows->empty() || gone();
    // Asked only once a real change is known, so confirming the old value of a reported job raises
    // no question.
    if (!askIfReported({rowId}))
        return false;
    return commitChange(tr("Change the date"), *change);
}

// True means refused and already shown. The number is turned back into typed text and parsed only
// to get the parser's own reason; zero and negative values all go in as "0".
bool JobsOperations::refusedDuration(qint64 ms)
{
    // The limits of what can be typed, in the same words, for the paths that give a number.
    if (ms > 0 && ms <= timing::longestSetDurationMs)
        return false;
    m_dialogs.showError(timing::parseDuration(ms > 0 ? timing::durationInputText(ms) : QStringLiteral("0")).reason);
    return true;
}

bool JobsOperations::setDuration(qint64 rowId, qint64 ms)
{
    if (!ready() || refusedDuration(ms))
        return false;
    const auto rows = keyedRows(*m_db, m_history, {rowId});
    if (!rows) {
        failed(QString());
        return false;
    }
    const auto change = oneChange(*rows, [ms](maintenance::StoredJob& row) { row.duration = QVariant(qlonglong(ms)); });
    if (!change)
        return !rows->empty() || gone();
    if (!askIfReported({rowId}))
        return false;
    return commitChange(tr("Change the duration"), *change);
}

// Notes change without the question about reported jobs, unlike date, duration and reference.
bool JobsOperations::setNotes(qint64 rowId, const QString& notes)
{
    if (!ready())
        return false;
    const auto rows = keyedRows(*m_db, m_history, {rowId});
    if (!rows) {
        failed(QString());
        return false;
    }
    const auto change = oneChange(*rows, [&notes](maintenance::StoredJob& row) { row.desc = notes; });
    if (!change)
        return !rows->empty() || gone();
    return commitChange(tr("Change the notes"), *change);
}

bool JobsOperations::setReported(const std::vector<qint64>& rowIds, bool reported)
{
    if (!ready())
        return false;
    const auto rows = keyedRows(*m_db, m_history, rowIds);
    if (!rows) {
        failed(QString());
        return false;
    }
    const auto change = oneChange(*rows, [reported](maintenance::StoredJob& row) {
        // Compares the meaning, not the stored value. A job stored as 1.0 is left alone when
        // marked reported, and one holding NULL is left alone when marked not reported, so neither
        // becomes part of the change.
        if (isReported(row) != reported)
            row.checked = QVariant(qlonglong(reported ? 1 : 0));
    });
    if (!change)
        return !rows->empty() || gone();
    return commitChange(reported ? tr("Mark as reported") : tr("Mark as not reported"), *change);
}

namespace {
struct Target {
    qint64 rowId = 0;
    // True when this call created the reference, which the undo step must know to take it away
    // again.
    bool added = false;
};

// The reference named name, added with rate when there is none, as Stop adds one; nothing when the
// look-up or the addition failed.
std::optional<Target> referenceFor(store::Database& db, const QString& name, int rate)
{
    // A failed look-up is kept apart from a name that was not found; otherwise an error could lead
    // to a second reference of the same name.
    const timing::Found found = timing::findReference(db, name);
    if (found.failed)
        return std::nullopt;
    if (found.exists)
        return Target{found.rowId, false};
    const qint64 rowId = timing::addReference(db, name, rate);
    if (rowId == 0)
        return std::nullopt;
    return Target{rowId, true};
}
} // namespace

std::optional<qint64> JobsOperations::add(const QString& reference, const QDate& day, qint64 ms, const QString& notes)
{
    if (!ready())
        return std::nullopt;
    // Traced before the apostrophes are removed, as the cleaned name no longer shows them. The
    // blank test below uses the cleaned name, so a name made only of apostrophes is refused.
    timing::traceFirstApostrophe(reference);
    const QString name = timing::withoutApostrophes(reference);
    if (timing::isBlankName(name)) {
        m_dialogs.showError(tr("A job needs a reference."));
        return std::nullopt;
    }
    if (!day.isValid() || refusedDuration(ms))
        return std::nullopt;
    // Covers the new reference and the job together, so a failed job does not leave a reference
    // behind. An inactive transaction leaves target empty and ends in the same failure branch.
    store::Transaction action(*m_db);
    std::optional<Target> target;
    if (action.isActive())
        target = referenceFor(*m_db, name, m_settings->defaultRate);
    if (!target || !timing::recordJob(*m_db, target->rowId, ms, notes, day)) {
        m_db->traceLastError();
        failed(QString());
        return std::nullopt;
    }
    // Must directly follow recordJob(): the reference, if any, was inserted before it, and any
    // later insert would replace this id.
    const qint64 rowId = m_db->lastInsertRowId();
    maintenance::JobChange change;
    if (target->added) {
        const auto stored = maintenance::readReferences(*m_db, {target->rowId});
        if (!stored) {
            m_db->traceLastError();
            failed(QString());
            return std::nullopt;
        }
        // The reference is stored with the step as read back from the database, so that undo and
        // redo cover it along with the job.
        change.addedReferences = *stored;
    }
    if (!action.commit()) {
        m_db->traceLastError();
        failed(QString());
        return std::nullopt;
    }
    // With no before side, this is a pure addition. The history gets the key, while the signal and
    // the return value use the plain row id.
    change.after.push_back(maintenance::newJob(target->rowId, day, ms, notes));
    change.after.back().rowId = m_history.rowIds().keyOf(rowId);
    m_history.pushApplied(tr("Add a job"), change);
    Q_EMIT jobsChanged({rowId}, {target->rowId});
    if (target->added)
        Q_EMIT referenceAdded();
    return rowId;
}

bool JobsOperations::remove(const std::vector<qint64>& rowIds, const QString& reference, bool ask)
{
    if (!ready())
        return false;
    const auto rows = keyedRows(*m_db, m_history, rowIds);
    if (!rows) {
        failed(QString());
        return false;
    }
    if (rows->empty())
        return gone();
    if (ask) {
        // The sum stops at the limit of the type instead of overflowing when stored durations are
        // absurdly large.
        qint64 totalMs = 0;
        for (const maintenance::StoredJob& row : *rows)
            totalMs = store::saturatingAdd(totalMs, durationOf(row));
        // Both values go into one arg() call, so a reference whose own name contains "%2" is not
        // filled in by the second value.
        const QString question = tr("Delete %n jobs of %1 (%2)?", nullptr, int(rows->size()))
                                     .arg(reference, store::durationText(totalMs).trimmed());
        if (!m_dialogs.askYesNo(caption, question, DefaultAnswer::No))
            return false;
    }
    // A before side without an after side is a deletion; the full rows are kept so undo can write
    // them back.
    maintenance::JobChange change;
    change.before = *rows;
    return commitChange(tr("Delete jobs"), std::move(change));
}

bool JobsOperations::move(const std::vector<qint64>& rowIds, const QString& toReference)
{
    if (!ready())
        return false;
    timing::traceFirstApostrophe(toReference);
    const QString name = timing::withoutApostrophes(toReference);
    if (timing::isBlankName(name)) {
        m_dialogs.showError(tr("A job needs a reference."));
        return false;
    }
    const auto rows = keyedRows(*m_db, m_history, rowIds);
    if (!rows) {
        failed(QString());
        return false;
    }
    if (rows->empty())
        return gone();
    if (!askIfReported(rowIds))
        return false;
    // Opened after the question, so no transaction is held while the user decides.
    store::Transaction action(*m_db);
    std::optional<Target> target;
    if (action.isActive())
        target = referenceFor(*m_db, name, m_settings->defaultRate);
    // Nothing here means the read failed; an empty list means the reference already existed and
    // undo has none to remove.
    std::optional<std::vector<maintenance::AddedReference>> added;
    if (target)
        added = target->added ? maintenance::readReferences(*m_db, {target->rowId})
                              : std::vector<maintenance::AddedReference>{};
    if (!target || !added) {
        m_db->traceLastError();
        failed(QString());
        return false;
    }
    const qint64 refId = target->rowId;
    auto change = oneChange(*rows, [refId](maintenance::StoredJob& row) { row.refId = QVariant(qlonglong(refId)); });
    // Every job already belongs to this reference, which counts as success without an undo step.
    if (!change)
        return true;
    change->addedReferences = std::move(*added);
    // The jobs move inside the action that made the reference: both or neither.
    if (!change->apply(*m_db, m_history.rowIds()) || !action.commit()) {
        m_db->traceLastError();
        failed(QString());
        return false;
    }
    // As in commitChange(), these are taken before the change is moved into the history. That
    // method is not used here because the move shares its transaction with the new reference.
    const std::vector<qint64> ids = m_history.currentIds(*change);
    const std::vector<qint64> references = referencesOf(*change);
    m_history.pushApplied(tr("Move jobs to %1").arg(name), std::move(*change));
    Q_EMIT jobsChanged(ids, references);
    if (target->added)
        Q_EMIT referenceAdded();
    return true;
}

// Needs no check or signal of its own: the history does the work and its signals are forwarded by
// the constructor.
bool JobsOperations::undo()
{
    return m_history.undo();
}

bool JobsOperations::redo()
{
    return m_history.redo();
}

} // namespace ui
