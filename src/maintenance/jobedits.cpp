#include "maintenance/jobedits.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/trace.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace maintenance {

qint64 RowIds::current(qint64 key) const
{
    const auto found = m_current.find(key);
    return found == m_current.end() ? key : found->second;
}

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
QVariantList columnValues(const StoredJob& job)
{
    return {job.refId, job.dateTime, job.duration, job.checked, job.desc};
}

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

// Writes to in place of from: rows only in from go, rows in both are updated, rows only in to come back under
// their id, or under a new one when a Save has taken it since.
bool write(store::Database& db, RowIds& ids, const std::vector<StoredJob>& from, const std::vector<StoredJob>& to,
           const std::vector<AddedReference>& references, bool forward)
{
    RowIds next = ids;
    const std::unordered_set<qint64> fromKeys = keysOf(from);
    const std::unordered_set<qint64> toKeys = keysOf(to);
    store::Transaction action(db);
    bool done = action.isActive();
    for (const AddedReference& reference : references) {
        if (!done || !forward)
            break;
        // Still there (a job kept it at the undo): nothing to put back. A row id another reference has taken
        // since is refused by the insert, with the cause.
        store::Query there(db, QStringLiteral("SELECT 1 FROM refs WHERE rowid=? AND name IS ?;"),
                           {reference.rowId, reference.name});
        const bool isThere = there.next();
        if (!there.isValid() || there.failed()) {
            done = false;
            break;
        }
        if (!isThere)
            done = traced(db, QStringLiteral("INSERT INTO refs (rowid, name, rate) VALUES (?,?,?);"),
                          {reference.rowId, reference.name, reference.rate});
    }
    for (const StoredJob& row : from) {
        if (!done)
            break;
        if (!toKeys.contains(row.rowId))
            done = traced(db, QStringLiteral("DELETE FROM jobs WHERE rowid=?;"), {next.current(row.rowId)});
    }
    for (const StoredJob& row : to) {
        if (!done)
            break;
        const qint64 id = next.current(row.rowId);
        if (fromKeys.contains(row.rowId)) {
            done = traced(db,
                          QStringLiteral("UPDATE jobs SET refid=?, datetime=?, duration=?, checked=?, \"desc\"=? "
                                         "WHERE rowid=?;"),
                          columnValues(row) << id);
            continue;
        }
        store::Query taken(db, QStringLiteral("SELECT 1 FROM jobs WHERE rowid=?;"), {id});
        const bool isTaken = taken.next();
        if (!taken.isValid() || taken.failed()) {
            done = false;
            break;
        }
        if (!isTaken) {
            done = traced(db,
                          QStringLiteral("INSERT INTO jobs (rowid, refid, datetime, duration, checked, \"desc\") "
                                         "VALUES (?,?,?,?,?,?);"),
                          QVariantList{id} + columnValues(row));
        } else {
            done = traced(db,
                          QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") "
                                         "VALUES (?,?,?,?,?);"),
                          columnValues(row));
            if (done) {
                next.moved(id, db.lastInsertRowId());
                store::trace(QStringLiteral("Job %1 now at %2").arg(id).arg(db.lastInsertRowId()));
            }
        }
    }
    for (const AddedReference& reference : references) {
        if (!done || forward)
            break;
        done = traced(
            db, QStringLiteral("DELETE FROM refs WHERE rowid=? AND NOT EXISTS (SELECT 1 FROM jobs WHERE refid=?);"),
            {reference.rowId, reference.rowId});
    }
    done = done && action.commit();
    if (!done) {
        store::trace(QStringLiteral("Error changing jobs!"));
        db.traceLastError();
        return false;
    }
    store::trace(QStringLiteral("Jobs changed"));
    ids = next;
    return true;
}
} // namespace

bool JobChange::apply(store::Database& db, RowIds& ids) const
{
    return write(db, ids, before, after, addedReferences, true);
}

bool JobChange::revert(store::Database& db, RowIds& ids) const
{
    return write(db, ids, after, before, addedReferences, false);
}

std::vector<qint64> JobChange::rowIds() const
{
    std::vector<qint64> keys;
    std::unordered_set<qint64> seen;
    for (const auto* rows : {&before, &after})
        for (const StoredJob& row : *rows)
            if (seen.insert(row.rowId).second)
                keys.push_back(row.rowId);
    return keys;
}

std::optional<std::vector<AddedReference>> readReferences(store::Database& db, const std::vector<qint64>& rowIds)
{
    std::vector<AddedReference> rows;
    for (const qint64 id : rowIds) {
        store::Query row(db, QStringLiteral("SELECT rowid, name, rate FROM refs WHERE rowid=?;"), {id});
        const bool found = row.next();
        if (!row.isValid() || row.failed())
            return std::nullopt;
        if (found)
            rows.push_back({row.int64(0), row.value(1), row.value(2)});
    }
    return rows;
}

std::optional<std::vector<StoredJob>> readStoredJobs(store::Database& db, const std::vector<qint64>& rowIds)
{
    const QString columns = QStringLiteral("SELECT rowid, refid, datetime, duration, checked, \"desc\" FROM jobs ");
    const auto stored = [](const store::Query& row) {
        return StoredJob{row.int64(0), row.value(1), row.value(2), row.value(3), row.value(4), row.value(5)};
    };
    std::vector<StoredJob> rows;
    rows.reserve(rowIds.size());
    if (rowIds.size() > 64) {
        // Many: one pass over their row-id range, in the order asked.
        const auto [low, high] = std::minmax_element(rowIds.begin(), rowIds.end());
        const std::unordered_set<qint64> wanted(rowIds.begin(), rowIds.end());
        std::unordered_map<qint64, size_t> found;
        store::Query range(db, columns + QStringLiteral("WHERE rowid BETWEEN ? AND ?;"), {*low, *high});
        while (range.next())
            if (wanted.contains(range.int64(0))) {
                found.emplace(range.int64(0), rows.size());
                rows.push_back(stored(range));
            }
        if (!range.isValid() || range.failed())
            return std::nullopt;
        std::vector<StoredJob> ordered;
        ordered.reserve(rows.size());
        for (const qint64 id : rowIds)
            if (const auto at = found.find(id); at != found.end()) {
                ordered.push_back(std::move(rows[at->second]));
                found.erase(at);
            }
        return ordered;
    }
    for (const qint64 id : rowIds) {
        store::Query row(db, columns + QStringLiteral("WHERE rowid=?;"), {id});
        const bool there = row.next();
        if (!row.isValid() || row.failed())
            return std::nullopt;
        if (there)
            rows.push_back(stored(row));
    }
    return rows;
}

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
