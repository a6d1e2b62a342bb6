#pragma once

#include "store/forward.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace maintenance {

/// A job's row exactly as stored (every column's value and type, NULLs kept), for putting it back. An
/// INTEGER column is a qlonglong, a TEXT a QString, a REAL a double, a BLOB a QByteArray, NULL a null
/// QVariant.
struct StoredJob {
    qint64 rowId = 0;
    QVariant refId, dateTime, duration, checked, desc;

    bool operator==(const StoredJob& other) const = default;
};

/// A reference a change added (the new name an added or moved job was given), as stored: an undo takes it
/// away again unless a job uses it by then, a redo puts it back under its row id.
struct AddedReference {
    qint64 rowId = 0;
    QVariant name, rate;

    bool operator==(const AddedReference& other) const = default;
};

/// The ids a history has handed out again: a job re-inserted by an undo under a new row id (its old one
/// taken by a Save since) is found under the new one from then on.
class RowIds {
public:
    /// The row id the job a change knows as originalId (its key) has now.
    qint64 current(qint64 originalId) const;
    /// The key a new change keeps for the row now under currentId: the id itself, unless a job re-inserted
    /// elsewhere was known by it (the row there now is another job, which gets a key of its own).
    qint64 keyOf(qint64 currentId);
    /// The job now under from is under to from now on.
    void moved(qint64 from, qint64 to);

private:
    std::map<qint64, qint64> m_current; ///< key -> current id, for the jobs that moved
    qint64 m_nextKey = -1;              ///< keys of jobs whose id was a moved job's key: below every row id
};

/// Rows whose checked column alone changes (a marking), kept without copies of the rows: their keys (see
/// RowIds), the value each held (an index into the few distinct values there were, each with its type) and
/// the one they all take.
struct CheckedChange {
    std::vector<qint64> keys;
    std::vector<quint32> held;    ///< for each key, its old value's index in values
    std::vector<QVariant> values; ///< the distinct old values
    QVariant to;
    std::vector<qint64> referenceIds; ///< the rows' references

    /// Adds a row (its rowId a key) that is to take to.
    void add(const StoredJob& row);
    bool operator==(const CheckedChange& other) const = default;
};

/// One change to jobs: the rows before it and after it, by row id (no row before = added, no row after =
/// deleted). apply() writes the after rows, revert() the before rows, each in one Transaction (all or
/// nothing, one lock budget), each statement traced with its values; false with db.lastError() when it
/// failed, and nothing changed then (ids too).
struct JobChange {
    std::vector<StoredJob> before, after;
    std::vector<AddedReference> addedReferences; ///< put in before the after rows, taken out after the before rows
    CheckedChange checked; ///< besides the rows: many rows' checked column alone, written before them

    [[nodiscard]] bool apply(store::Database& db, RowIds& ids) const;
    [[nodiscard]] bool revert(store::Database& db, RowIds& ids) const;

    /// The keys (see RowIds) of every row the change touches.
    std::vector<qint64> rowIds() const;
    /// The references of every row the change touches.
    std::vector<qint64> referenceIds() const;
};

/// The reference rows as they stand, for a change that added them (nullopt when the read failed).
std::optional<std::vector<AddedReference>> readReferences(store::Database& db, const std::vector<qint64>& rowIds);

/// The rows as they stand (nullopt when the read failed; a missing id is left out). lockRows: on a shared
/// database, inside a Transaction, no one else can change them until it ends.
std::optional<std::vector<StoredJob>> readStoredJobs(store::Database& db, const std::vector<qint64>& rowIds,
                                                     bool lockRows = false);

/// The StoredJob a Save would write (timing::recordJob's values), for an added job; its rowId is 0 until
/// it is stored.
StoredJob newJob(qint64 refId, const QDate& day, qint64 durationMs, const QString& notes);

} // namespace maintenance
