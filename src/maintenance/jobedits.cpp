/*
 * Applies, undoes and redoes changes to stored jobs, and reads the rows such changes are made of.
 * JobChange::apply() and revert() both end in write(), which gets the rows to replace and the rows
 * to put in their place, swapped for an undo. The rows carry keys rather than row ids: RowIds
 * translates a key into the id the job has at present, so a change stays usable after a job has
 * come back under another id. write() does everything in one transaction and hands the new ids to
 * the caller only after the commit.
 */
#include "maintenance/jobedits.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/trace.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace maintenance {

// Only moved jobs have an entry; any other key is its own row id.
qint64 RowIds::current(qint64 key) const
{
    const auto found = m_current.find(key);
    return found == m_current.end() ? key : found->second;
}

// The reverse of current(). If job 5 has moved to 9, m_current holds 5 -> 9: keyOf(9) gives 5,
// while keyOf(5) means the row that took the id over and gets key -1, stored as -1 -> 5. Asking
// again for 5 then finds that entry and gives -1 once more.
qint64 RowIds::keyOf(qint64 currentId)
{
    for (const auto& [key, id] : m_current)
        if (id == currentId)
            return key;
    if (!m_current.contains(currentId))
        return currentId;
    // The id belonged to a job that has moved since: the row now under it is another job, known by a key of
    // its own.
    const qint64 key = m_nextKey--;
    m_current[key] = currentId;
    return key;
}

// from is a current id, not a key. After 5 -> 9, moved(9, 12) changes that entry to 5 -> 12
// instead of adding 9 -> 12, so the changes that know the job as 5 still find it.
void RowIds::moved(qint64 from, qint64 to)
{
    for (auto& [key, id] : m_current)
        if (id == from) {
            id = to;
            return;
        }
    m_current[from] = to;
}

namespace {
// The order is that of the placeholders in the jobs statements of write(); the row id is left to
// the caller, because its place differs between UPDATE and INSERT.
QVariantList columnValues(const StoredJob& job)
{
    return {job.refId, job.dateTime, job.duration, job.checked, job.desc};
}

// The statement is traced whether it ran or not, so a failed one shows up in the trace too.
bool traced(store::Database& db, const QString& sql, const QVariantList& values)
{
    QString statement;
    const bool ran = db.execute(sql, values, &statement);
    store::trace(statement);
    return ran;
}

std::unordered_set<qint64> keysOf(const std::vector<StoredJob>& rows)
{
    std::unordered_set<qint64> keys;
    keys.reserve(rows.size());
    for (const StoredJob& row : rows)
        keys.insert(row.rowId);
    return keys;
}

// Row ids in one statement at most (SQLite takes 32,766 variables), and the shortest run of consecutive ids
// written as a range of its own.
constexpr size_t idsAStatement = 8192;
constexpr size_t shortestRange = 16;

// Runs statement head (ending in "WHERE ") with headValues over every row in ids, in few statements: a run of
// consecutive ids as "rowid BETWEEN ? AND ?", the others in lists "rowid IN (?,…)"; each traced.
bool forEveryId(store::Database& db, const QString& head, const QVariantList& headValues, std::vector<qint64> ids)
{
    // Sorting makes consecutive ids neighbours, and dropping duplicates keeps the run test below
    // right: a repeated id would break a run.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<qint64> listed;
    // Writes the collected ids and empties the list, so it can be filled again. With nothing
    // collected it runs no statement and counts as success, which also makes an empty ids a
    // success.
    const auto writeListed = [&] {
        if (listed.empty())
            return true;
        QString sql = head + db.sqlFor(QStringLiteral("rowid IN ("), QStringLiteral("id IN ("));
        // The values of head come first, as its placeholders stand before those of the ids.
        QVariantList values = headValues;
        values.reserve(values.size() + qsizetype(listed.size()));
        for (size_t i = 0; i < listed.size(); ++i) {
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
            values << listed[i];
        }
        listed.clear();
        return traced(db, sql + QStringLiteral(");"), values);
    };
    // Each pass takes one run of consecutive ids, first up to but not including end. For 1 to 20,
    // 30 and 32 the first run has 20 ids and becomes BETWEEN 1 AND 20; 30 and 32 are runs of one
    // and end up together in IN (?,?).
    for (size_t first = 0; first < ids.size();) {
        size_t end = first + 1;
        while (end < ids.size() && ids[end] == ids[end - 1] + 1)
            ++end;
        if (end - first >= shortestRange) {
            if (!traced(db,
                        head +
                            db.sqlFor(QStringLiteral("rowid BETWEEN ? AND ?;"), QStringLiteral("id BETWEEN ? AND ?;")),
                        headValues + QVariantList{ids[first], ids[end - 1]}))
                return false;
        } else {
            for (size_t i = first; i < end; ++i) {
                listed.push_back(ids[i]);
                // A full list is written at once to stay under the variable limit; the last,
                // partly filled one is written after the loop. Statements that ran before a
                // failure are undone only through the caller's transaction.
                if (listed.size() == idsAStatement && !writeListed())
                    return false;
            }
        }
        first = end;
    }
    return writeListed();
}

// Whether the two rows differ in their checked column alone.
bool onlyCheckedDiffers(const StoredJob& a, const StoredJob& b)
{
    // The callers match the rows by key, so rowId is not compared. Neither is checked: two wholly
    // equal rows pass as well and are simply given the value they have.
    return a.refId == b.refId && a.dateTime == b.dateTime && a.duration == b.duration && a.desc == b.desc;
}

// On a shared database a colleague may have changed or deleted a row since it was read: writing over it would
// lose their edit without a word, so the change is refused, with the cause, unless every row still reads as
// from holds it. (On timer.dat nobody else writes while the program runs.)
bool unchangedElsewhere(store::Database& db, const RowIds& ids, const std::vector<StoredJob>& from)
{
    if (!db.isShared() || from.empty())
        return true;
    std::vector<qint64> current;
    current.reserve(from.size());
    for (const StoredJob& row : from)
        current.push_back(ids.current(row.rowId));
    // This must run inside the caller's transaction: the lock taken here lasts until that ends, so
    // nobody can slip in between the comparison and the writing.
    const std::optional<std::vector<StoredJob>> now = readStoredJobs(db, current, true);
    if (!now)
        return false;
    // A deleted row is left out of the result, so a shorter result already means a conflict.
    // Otherwise the rows come in the order asked and can be compared by index.
    bool same = now->size() == from.size();
    for (size_t i = 0; same && i < from.size(); ++i) {
        StoredJob expected = from[i];
        // from holds the key, the row just read its present id.
        expected.rowId = current[i];
        same = (*now)[i] == expected;
    }
    if (!same)
        db.keepConflict(QStringLiteral("a job was changed or deleted elsewhere since it was read"));
    return same;
}

// Writes to in place of from: rows only in from go, rows in both are updated, rows only in to come back under
// their id, or under a new one when a Save has taken it since. Many rows going, or many changing their checked
// column alone (a marking), are written in few statements.
bool write(store::Database& db, RowIds& ids, const std::vector<StoredJob>& from, const std::vector<StoredJob>& to,
           const std::vector<AddedReference>& references, const CheckedChange& checked, bool forward)
{
    // Moves are noted in this copy, which later steps of the same change already use; ids itself
    // stays untouched until the commit has succeeded.
    RowIds next = ids;
    const std::unordered_set<qint64> fromKeys = keysOf(from);
    const std::unordered_set<qint64> toKeys = keysOf(to);
    store::Transaction action(db);
    // From here on done carries the outcome: once it is false, the remaining steps are skipped and
    // the function ends in the error branch.
    bool done = action.isActive() && unchangedElsewhere(db, ids, from);
    for (const AddedReference& reference : references) {
        if (!done || !forward)
            break;
        // Still there (a job kept it at the undo): nothing to put back. A row id another reference has taken
        // since is refused by the insert, with the cause.
        store::Query there(db,
                           db.sqlFor(QStringLiteral("SELECT 1 FROM refs WHERE rowid=? AND name IS ?;"),
                                     QStringLiteral("SELECT 1 FROM refs WHERE id=? AND name IS NOT DISTINCT FROM ?;")),
                           {reference.rowId, reference.name});
        // The name is compared so that two NULLs count as equal. next() gives false for a failed
        // read too, so the failure has to be ruled out before the reference is taken as absent.
        const bool isThere = there.next();
        if (!there.isValid() || there.failed()) {
            done = false;
            break;
        }
        // The old row id is written explicitly, because the jobs put in later refer to the
        // reference by it.
        if (!isThere)
            done = traced(db,
                          db.sqlFor(QStringLiteral("INSERT INTO refs (rowid, name, rate) VALUES (?,?,?);"),
                                    QStringLiteral("INSERT INTO refs (id, name, rate) VALUES (?,?,?);")),
                          {reference.rowId, reference.name, reference.rate});
    }
    // Going forward all marked rows take the one value checked.to, so a single call covers them.
    if (forward) {
        std::vector<qint64> marked;
        marked.reserve(checked.keys.size());
        for (const qint64 key : checked.keys)
            marked.push_back(next.current(key));
        if (done && !marked.empty())
            done = forEveryId(db, QStringLiteral("UPDATE jobs SET checked=? WHERE "), {checked.to}, std::move(marked));
    } else {
        // Going back, each distinct old value gets its own call. With keys 3, 4, 5, held 0, 1, 0
        // and values A, B, rows 3 and 5 get A and row 4 gets B.
        for (quint32 value = 0; done && value < checked.values.size(); ++value) {
            std::vector<qint64> held;
            for (size_t i = 0; i < checked.keys.size(); ++i)
                if (checked.held[i] == value)
                    held.push_back(next.current(checked.keys[i]));
            done = forEveryId(db, QStringLiteral("UPDATE jobs SET checked=? WHERE "), {checked.values[value]},
                              std::move(held));
        }
    }
    // Rows are compared by key, and only the ids put into the statements are translated.
    std::vector<qint64> going;
    for (const StoredJob& row : from)
        if (!toKeys.contains(row.rowId))
            going.push_back(next.current(row.rowId));
    if (done && going.size() == 1)
        done = traced(db,
                      db.sqlFor(QStringLiteral("DELETE FROM jobs WHERE rowid=?;"),
                                QStringLiteral("DELETE FROM jobs WHERE id=?;")),
                      {going.front()});
    else if (done && !going.empty())
        done = forEveryId(db, QStringLiteral("DELETE FROM jobs WHERE "), {}, std::move(going));
    // The rows whose checked column alone changes, by the value it takes (a marking gives them all one).
    std::unordered_map<qint64, size_t> fromAt;
    fromAt.reserve(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        fromAt.emplace(from[i].rowId, i);
    // Each group is a value and the row ids that take it. checkedOnly remembers the keys of those
    // rows, so that the row-by-row loop further down passes them over.
    std::vector<std::pair<QVariant, std::vector<qint64>>> checkedTo;
    std::unordered_set<qint64> checkedOnly;
    // A single row gains nothing from grouping and takes the full UPDATE below.
    if (to.size() > 1) {
        for (const StoredJob& row : to) {
            const auto at = fromAt.find(row.rowId);
            if (at == fromAt.end() || !onlyCheckedDiffers(from[at->second], row))
                continue;
            auto group = std::find_if(checkedTo.begin(), checkedTo.end(), [&row](const auto& g) {
                // The types must match as well, since QVariant's == can find an integer and a
                // double equal; grouped together, one row would be stored with the other's type.
                return g.first.metaType() == row.checked.metaType() && g.first == row.checked;
            });
            if (group == checkedTo.end())
                group = checkedTo.insert(checkedTo.end(), {row.checked, {}});
            group->second.push_back(next.current(row.rowId));
            checkedOnly.insert(row.rowId);
        }
    }
    for (auto& [value, rowIds] : checkedTo) {
        if (!done)
            break;
        done = forEveryId(db, QStringLiteral("UPDATE jobs SET checked=? WHERE "), {value}, std::move(rowIds));
    }
    for (const StoredJob& row : to) {
        if (!done)
            break;
        if (checkedOnly.contains(row.rowId))
            continue;
        const qint64 id = next.current(row.rowId);
        // A key on both sides means the row exists and is updated in place; one only in to has to
        // be inserted.
        if (fromKeys.contains(row.rowId)) {
            done = traced(db,
                          db.sqlFor(QStringLiteral("UPDATE jobs SET refid=?, datetime=?, duration=?, checked=?, "
                                                   "\"desc\"=? WHERE rowid=?;"),
                                    QStringLiteral("UPDATE jobs SET refid=?, datetime=?, duration=?, checked=?, "
                                                   "\"desc\"=? WHERE id=?;")),
                          columnValues(row) << id);
            continue;
        }
        // The old id may be in use by now. Looking first decides between putting the job back
        // under it and letting the database choose a new one.
        store::Query taken(db,
                           db.sqlFor(QStringLiteral("SELECT 1 FROM jobs WHERE rowid=?;"),
                                     QStringLiteral("SELECT 1 FROM jobs WHERE id=?;")),
                           {id});
        const bool isTaken = taken.next();
        if (!taken.isValid() || taken.failed()) {
            done = false;
            break;
        }
        if (!isTaken) {
            done = traced(db,
                          db.sqlFor(QStringLiteral("INSERT INTO jobs (rowid, refid, datetime, duration, checked, "
                                                   "\"desc\") VALUES (?,?,?,?,?,?);"),
                                    QStringLiteral("INSERT INTO jobs (id, refid, datetime, duration, checked, "
                                                   "\"desc\") VALUES (?,?,?,?,?,?);")),
                          QVariantList{id} + columnValues(row));
        } else {
            done = traced(db,
                          db.sqlFor(QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                                   "VALUES (?,?,?,?,?);"),
                                    QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                                   "VALUES (?,?,?,?,?) RETURNING id;")),
                          columnValues(row));
            if (done) {
                // Say a change deleted job 7, a Save took id 7, and the undo's insert is given 8:
                // with 7 -> 8 noted, a redo deletes row 8 and leaves the Save's job alone.
                next.moved(id, db.lastInsertRowId());
                store::trace(QStringLiteral("Job %1 now at %2").arg(id).arg(db.lastInsertRowId()));
            }
        }
    }
    // The added references can go only after the job rows are back in their earlier state, as the
    // NOT EXISTS test looks at the jobs there are at that moment. One still in use stays, and the
    // statement counts as done.
    for (const AddedReference& reference : references) {
        if (!done || forward)
            break;
        done = traced(
            db,
            db.sqlFor(
                QStringLiteral("DELETE FROM refs WHERE rowid=? AND NOT EXISTS (SELECT 1 FROM jobs WHERE refid=?);"),
                QStringLiteral("DELETE FROM refs WHERE id=? AND NOT EXISTS (SELECT 1 FROM jobs WHERE refid=?);")),
            {reference.rowId, reference.rowId});
    }
    // commit() is tried only when every step succeeded.
    done = done && action.commit();
    if (!done) {
        store::trace(QStringLiteral("Error changing jobs!"));
        db.traceLastError();
        return false;
    }
    store::trace(QStringLiteral("Jobs changed"));
    // Taken over last, so a failed change leaves the caller's ids matching what the database still
    // holds.
    ids = next;
    return true;
}
} // namespace

bool JobChange::apply(store::Database& db, RowIds& ids) const
{
    return write(db, ids, before, after, addedReferences, checked, true);
}

bool JobChange::revert(store::Database& db, RowIds& ids) const
{
    return write(db, ids, after, before, addedReferences, checked, false);
}

// The marked rows come first, then those of before and after in their order. A row on both sides
// is listed once, because insert() reports whether its key was new.
std::vector<qint64> JobChange::rowIds() const
{
    std::vector<qint64> keys = checked.keys;
    std::unordered_set<qint64> seen(keys.begin(), keys.end());
    for (const auto* rows : {&before, &after})
        for (const StoredJob& row : *rows)
            if (seen.insert(row.rowId).second)
                keys.push_back(row.rowId);
    return keys;
}

std::vector<qint64> JobChange::referenceIds() const
{
    std::vector<qint64> references = checked.referenceIds;
    // A reference changed by the edit appears with both its old and its new id. A NULL refId is
    // read as 0 by toLongLong().
    for (const auto* rows : {&before, &after})
        for (const StoredJob& row : *rows)
            if (const qint64 id = row.refId.toLongLong();
                std::find(references.begin(), references.end(), id) == references.end())
                references.push_back(id);
    return references;
}

namespace {
// The same value and the same type: 0 and 0.0, or 1 and '1', are kept apart.
bool sameStored(const QVariant& a, const QVariant& b)
{
    // QVariant's == converts between number types, so the types are compared separately.
    return a.metaType() == b.metaType() && a == b;
}
} // namespace

void CheckedChange::add(const StoredJob& row)
{
    const auto value = std::find_if(values.begin(), values.end(),
                                    [&row](const QVariant& old) { return sameStored(old, row.checked); });
    // The index is taken before a new value is appended: for one not yet in values it equals the
    // present size, which is exactly where push_back() puts it. Rows with the values A, B, A thus
    // give held 0, 1, 0 and values A, B. held and keys grow together, as write() reads them by the
    // same index.
    held.push_back(quint32(value - values.begin()));
    if (value == values.end())
        values.push_back(row.checked);
    keys.push_back(row.rowId);
    if (const qint64 id = row.refId.toLongLong();
        std::find(referenceIds.begin(), referenceIds.end(), id) == referenceIds.end())
        referenceIds.push_back(id);
}

// A missing id is left out, so the result can be shorter than rowIds and its positions need not
// match; a failed read gives nullopt instead of a partial list.
std::optional<std::vector<AddedReference>> readReferences(store::Database& db, const std::vector<qint64>& rowIds)
{
    std::vector<AddedReference> rows;
    for (const qint64 id : rowIds) {
        store::Query row(db,
                         db.sqlFor(QStringLiteral("SELECT rowid, name, rate FROM refs WHERE rowid=?;"),
                                   QStringLiteral("SELECT id, name, rate FROM refs WHERE id=?;")),
                         {id});
        const bool found = row.next();
        if (!row.isValid() || row.failed())
            return std::nullopt;
        if (found)
            rows.push_back({row.int64(0), row.value(1), row.value(2)});
    }
    return rows;
}

std::optional<std::vector<StoredJob>> readStoredJobs(store::Database& db, const std::vector<qint64>& rowIds,
                                                     bool lockRows)
{
    // On a shared database the rows read are held against other writers until the transaction ends.
    const QString lock = lockRows && db.isShared() ? QStringLiteral(" FOR UPDATE") : QString();
    const QString columns =
        db.sqlFor(QStringLiteral("SELECT rowid, refid, datetime, duration, checked, \"desc\" FROM jobs "),
                  QStringLiteral("SELECT id, refid, datetime, duration, checked, \"desc\" FROM jobs "));
    const auto stored = [](const store::Query& row) {
        return StoredJob{row.int64(0), row.value(1), row.value(2), row.value(3), row.value(4), row.value(5)};
    };
    std::vector<StoredJob> rows;
    rows.reserve(rowIds.size());
    // Up to 64 ids are read one by one; from 65 on a single range query replaces them.
    if (rowIds.size() > 64) {
        // Many: one pass over their row-id range, in the order asked.
        const auto [low, high] = std::minmax_element(rowIds.begin(), rowIds.end());
        const std::unordered_set<qint64> wanted(rowIds.begin(), rowIds.end());
        std::unordered_map<qint64, size_t> found;
        // The range can span rows nobody asked for, which the loop skips. When locking, those rows
        // are held as well.
        store::Query range(db,
                           columns + db.sqlFor(QStringLiteral("WHERE rowid BETWEEN ? AND ?;"),
                                               QStringLiteral("WHERE id BETWEEN ? AND ?") + lock + u';'),
                           {*low, *high});
        while (range.next())
            if (wanted.contains(range.int64(0))) {
                // Maps the id to the place its row is about to take in rows, so it must come
                // before the push_back().
                found.emplace(range.int64(0), rows.size());
                rows.push_back(stored(range));
            }
        // A loop that ended early through an error looks like one that ran out of rows; only this
        // test tells them apart.
        if (!range.isValid() || range.failed())
            return std::nullopt;
        // The database promises no order, so the rows are put into that of rowIds, on which
        // unchangedElsewhere() relies when it compares by index.
        std::vector<StoredJob> ordered;
        ordered.reserve(rows.size());
        for (const qint64 id : rowIds)
            if (const auto at = found.find(id); at != found.end()) {
                ordered.push_back(std::move(rows[at->second]));
                // The row has been moved out, so its entry goes too: a repeated id must not hand
                // out the emptied row.
                found.erase(at);
            }
        return ordered;
    }
    for (const qint64 id : rowIds) {
        store::Query row(
            db, columns + db.sqlFor(QStringLiteral("WHERE rowid=?;"), QStringLiteral("WHERE id=?") + lock + u';'),
            {id});
        const bool there = row.next();
        if (!row.isValid() || row.failed())
            return std::nullopt;
        if (there)
            rows.push_back(stored(row));
    }
    return rows;
}

// The types matter because a change's rows may later be compared with what readStoredJobs() gives.
StoredJob newJob(qint64 refId, const QDate& day, qint64 durationMs, const QString& notes)
{
    // What recordJob's texts become in columns of these affinities: the numbers integers, the date and the
    // notes texts.
    return {0,
            QVariant(qlonglong(refId)),
            QVariant(store::storedDateOf(day)),
            QVariant(qlonglong(durationMs)),
            QVariant(qlonglong(0)),
            QVariant(notes)};
}

} // namespace maintenance
