/*
 * Keeps the row ids and durations of one reference's jobs in two parallel vectors, ascending by
 * id, and reads full rows from the database a page at a time. A load fills the vectors in one go,
 * or a first part is loaded and the rest arrives by passing each readMore() result to append(),
 * with m_readUpTo marking how far the reading has come. Later edits are applied in place or
 * re-read through refresh(), and rows beyond that mark are left for the reading to pick up. The
 * rounded sum behind the totals is cached and has to be adjusted or forgotten whenever a duration
 * changes.
 */
#include "report/joblisting.h"

#include "store/database.h"
#include "store/saturating.h"
#include "timing/rounding.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <unordered_map>

namespace report {

namespace {
// The filter's placeholders take their values from the end of the list, so call this exactly where
// its text joins the statement: after the values of earlier placeholders are in, and before those
// of later ones such as LIMIT.
QString selectionFilter(const store::Database& db, const JobSelection& selection, QVariantList& values)
{
    return filterText(db, selection.selection, selection.from, selection.to, values);
}

// Appends to ids and durations in step, so equal indexes belong to one job. A limit below 0 reads
// to the end, and an after of 0 sets no lower bound. On failure the vectors may already hold some
// rows, so the caller must drop them.
bool readIds(store::Database& db, qint64 referenceId, const JobSelection& selection, qint64 after, qsizetype limit,
             std::vector<qint64>& ids, std::vector<qint64>& durations)
{
    // The reference's id is bound as a number, as the report's own query binds it; the rows come in row-id
    // order, the order of the table the report reads them in. A later part starts in the table's b-tree
    // after the last row read.
    QVariantList values{referenceId};
    QString sql = db.sqlFor(QStringLiteral("SELECT rowid, duration FROM jobs WHERE refid=?"),
                            QStringLiteral("SELECT id, duration FROM jobs WHERE refid=?"));
    if (after > 0) {
        sql += db.sqlFor(QStringLiteral(" AND rowid>?"), QStringLiteral(" AND id>?"));
        values << after;
    }
    sql += selectionFilter(db, selection, values);
    // The server keeps no row order of its own.
    if (db.isShared())
        sql += QStringLiteral(" ORDER BY id");
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << qint64(limit);
    }
    sql += u';';
    store::Query rows(db, sql, values);
    if (!rows.isValid())
        return false;
    while (rows.next()) {
        ids.push_back(rows.int64(0));
        durations.push_back(std::max<qint64>(storedDuration(rows, 1), 0));
    }
    // The loop also ends when a read breaks off, so only this check tells a full result from a cut
    // one.
    return !rows.failed();
}
// Beyond this many row ids a read of the rest is split over threads.
constexpr qint64 splitFrom = 65536;

// The rest after row id after, split into ranges each read by a connection of its own on a thread of its own;
// nothing when any of them failed (the caller reads again on its own connection, which then keeps the cause).
std::optional<JobListing::More> readSplit(store::Database& db, qint64 referenceId, const JobSelection& selection,
                                          qint64 after)
{
    // The highest id of the whole table, not of this reference, bounds the ranges; a part may
    // therefore find few rows or none, which is no failure.
    store::Query last(
        db, db.sqlFor(QStringLiteral("SELECT max(rowid) FROM jobs;"), QStringLiteral("SELECT max(id) FROM jobs;")));
    if (!last.next() || last.failed())
        return std::nullopt;
    const qint64 lastId = last.int64(0);
    const store::DatabaseAddress address = db.address();
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    // Whole division gives each part at least splitFrom ids, with at most four parts and no more
    // than the cores. A span under 131072 ids yields fewer than two parts and is left to the
    // caller's single read.
    const qint64 parts = std::min<qint64>(std::min(4U, cores), (lastId - after) / splitFrom);
    if (parts < 2 || address.isEmpty())
        return std::nullopt;
    struct Part {
        qint64 from, to;
        std::vector<qint64> ids, durations;
        bool read = false;
    };
    // Sized in full before a thread starts, since each thread holds a reference to its element. A
    // thread writes to its own part alone, so no lock is needed.
    std::vector<Part> split{size_t(parts)};
    // Rounded up so that the parts reach lastId. With after 1000, lastId 201000 and 3 parts, span
    // is 66667 and the ranges are 1001 to 67667, 67668 to 134334 and 134335 to 201000, the last
    // cut short by the min.
    const qint64 span = (lastId - after + parts - 1) / parts;
    for (qint64 i = 0; i < parts; ++i)
        split[size_t(i)] = {after + 1 + i * span, std::min(lastId, after + (i + 1) * span), {}, {}, false};
    std::vector<std::thread> threads;
    for (Part& part : split)
        threads.emplace_back([&part, &address, referenceId, &selection, lockWait = db.lockWaitMs()] {
            store::Database own;
            // Returning early leaves part.read false, which makes the whole split count as failed.
            if (!own.openReadOnly(address))
                return;
            own.setLockWaitMs(lockWait);
            QVariantList values{referenceId, part.from, part.to};
            const QString sql =
                own.sqlFor(QStringLiteral("SELECT rowid, duration FROM jobs WHERE refid=? AND rowid BETWEEN ? AND ?"),
                           QStringLiteral("SELECT id, duration FROM jobs WHERE refid=? AND id BETWEEN ? AND ?")) +
                selectionFilter(own, selection, values) +
                own.sqlFor(QStringLiteral(";"), QStringLiteral(" ORDER BY id;"));
            store::Query rows(own, sql, values);
            if (!rows.isValid())
                return;
            while (rows.next()) {
                part.ids.push_back(rows.int64(0));
                part.durations.push_back(std::max<qint64>(storedDuration(rows, 1), 0));
            }
            part.read = !rows.failed();
        });
    // All threads are joined before any result is looked at: the parts are still being written
    // until then, and destroying a joinable std::thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    JobListing::More more;
    more.last = true;
    size_t total = 0;
    // One unread part discards the rest too, as a gap in the middle would be passed over once
    // append() moves m_readUpTo to the last id.
    for (const Part& part : split) {
        if (!part.read)
            return std::nullopt;
        total += part.ids.size();
    }
    more.rowIds.reserve(total);
    more.durations.reserve(total);
    // Joined in range order, which keeps the ids ascending across the parts.
    for (const Part& part : split) {
        more.rowIds.insert(more.rowIds.end(), part.ids.begin(), part.ids.end());
        more.durations.insert(more.durations.end(), part.durations.begin(), part.durations.end());
    }
    return more;
}
} // namespace

bool JobListing::load(store::Database& db, qint64 referenceId, const JobSelection& selection)
{
    return loadFirst(db, referenceId, selection, -1);
}

// Reads into local vectors and resets the listing before checking the result, so a failure leaves
// it empty and complete instead of showing the previous reference's jobs. A count below 0 reads
// everything.
bool JobListing::loadFirst(store::Database& db, qint64 referenceId, const JobSelection& selection, qsizetype count)
{
    m_referenceId = referenceId;
    m_selection = selection;
    std::vector<qint64> ids;
    std::vector<qint64> durations;
    const bool read = readIds(db, referenceId, selection, 0, count, ids, durations);
    m_complete = true;
    m_readUpTo = 0;
    forgetSum();
    m_rowIds.clear();
    m_durations.clear();
    m_rowIds.shrink_to_fit();
    m_durations.shrink_to_fit();
    if (!read)
        return false;
    if (!std::is_sorted(ids.begin(), ids.end())) {
        // A scan gives a rowid table in row-id order; kept sorted all the same, for the binary search.
        std::vector<size_t> order(ids.size());
        // Sorts indexes rather than the ids themselves, so that the same order can be applied to
        // both vectors and each duration stays with its id.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&ids](size_t a, size_t b) { return ids[a] < ids[b]; });
        std::vector<qint64> sortedIds(ids.size());
        std::vector<qint64> sortedDurations(ids.size());
        for (size_t i = 0; i < order.size(); ++i) {
            sortedIds[i] = ids[order[i]];
            sortedDurations[i] = durations[order[i]];
        }
        ids.swap(sortedIds);
        durations.swap(sortedDurations);
    }
    ids.shrink_to_fit();
    durations.shrink_to_fit();
    // Fewer rows than asked for means the end was reached. Exactly count rows leaves this open:
    // with 100 jobs and a count of 100 the listing stays incomplete until a further readMore()
    // comes back empty.
    m_complete = count < 0 || qsizetype(ids.size()) < count;
    m_readUpTo = ids.empty() ? 0 : ids.back();
    m_rowIds = std::move(ids);
    m_durations = std::move(durations);
    return true;
}

// Leaves the listing as it is; only append() moves the reading on, so a second call before that
// reads the same rows again.
std::optional<JobListing::More> JobListing::readMore(store::Database& db, qsizetype count) const
{
    More more;
    if (m_complete) {
        more.last = true;
        return more;
    }
    if (count < 0) {
        // When the split gives nothing, whether too short a span or a failed part, the single read
        // below does the work.
        if (auto split = readSplit(db, m_referenceId, m_selection, m_readUpTo))
            return split;
    } else {
        more.rowIds.reserve(size_t(count));
        more.durations.reserve(size_t(count));
    }
    if (!readIds(db, m_referenceId, m_selection, m_readUpTo, count, more.rowIds, more.durations))
        return std::nullopt;
    more.last = count < 0 || qsizetype(more.rowIds.size()) < count;
    return more;
}

// Expects the part that follows m_readUpTo. added() and refresh() skip rows beyond that mark, so
// none of these ids is listed yet and no duplicate check is needed. A part arriving after the
// listing is complete is ignored.
void JobListing::append(More more)
{
    if (m_complete)
        return;
    if (!more.rowIds.empty())
        m_readUpTo = more.rowIds.back();
    m_complete = more.last;
    forgetSum();
    // The reading goes on in row-id order, so what it read joins at the end.
    m_rowIds.insert(m_rowIds.end(), more.rowIds.begin(), more.rowIds.end());
    m_durations.insert(m_durations.end(), more.durations.begin(), more.durations.end());
    if (m_complete) {
        m_rowIds.shrink_to_fit();
        m_durations.shrink_to_fit();
    }
}

qsizetype JobListing::indexOf(qint64 rowId) const
{
    const auto found = std::lower_bound(m_rowIds.begin(), m_rowIds.end(), rowId);
    return found != m_rowIds.end() && *found == rowId ? qsizetype(found - m_rowIds.begin()) : -1;
}

std::optional<std::vector<ListedJob>> JobListing::fetch(store::Database& db, qsizetype first, qsizetype count) const
{
    std::vector<ListedJob> jobs;
    // The page is cut to what is listed: with 50 jobs, a first of 40 and a count of 20 give the
    // last 10. An empty page returns before rowIdAt() would index past the end.
    first = std::clamp<qsizetype>(first, 0, size());
    count = std::clamp<qsizetype>(count, 0, size() - first);
    if (count == 0)
        return jobs;
    jobs.reserve(size_t(count));
    // One range of the table's b-tree; the listing's ids say which of its rows are listed (a job changed
    // since is shown as it now is until the listing follows the change).
    store::Query rows(
        db,
        db.sqlFor(QStringLiteral("SELECT rowid, datetime, duration, checked IS 1, \"desc\" FROM jobs "
                                 "WHERE rowid BETWEEN ? AND ? AND refid=?;"),
                  QStringLiteral("SELECT id, datetime, duration, checked IS NOT DISTINCT FROM 1, \"desc\", author "
                                 "FROM jobs WHERE id BETWEEN ? AND ? AND refid=? ORDER BY id;")),
        {rowIdAt(first), rowIdAt(first + count - 1), m_referenceId});
    if (!rows.isValid())
        return std::nullopt;
    const auto begin = m_rowIds.begin() + first;
    const auto end = begin + count;
    auto listed = begin;
    while (rows.next()) {
        const qint64 id = rows.int64(0);
        // Rows and ids both ascend, so each search starts where the last one stopped. For listed
        // ids 4, 9 and 12, a row 7 lands on 9, differs and is skipped, and row 9 then matches.
        listed = std::lower_bound(listed, end, id);
        if (listed == end)
            break;
        if (*listed != id)
            continue;
        // The author column is in the shared database's statement only, so column 5 may be read
        // only there.
        jobs.push_back({id, rows.text(1), std::max<qint64>(storedDuration(rows, 2), 0), rows.int64(3) != 0,
                        rows.text(4), db.isShared() ? rows.text(5) : QString()});
    }
    if (rows.failed())
        return std::nullopt;
    return jobs;
}

// Each duration is rounded before it is added, so the result can differ from rounding the sum. The
// rate is applied on every call and needs no new sum. Although const, this writes the cached sum,
// so two threads must not call it on one listing at once.
ReportTotals JobListing::totals(int roundingStep, qint64 rate) const
{
    if (m_sumStep != roundingStep) {
        qint64 totalMs = 0;
        for (const qint64 ms : m_durations)
            totalMs = store::saturatingAdd(totalMs, timing::roundDuration(ms, roundingStep));
        m_sumMs = totalMs;
        m_sumStep = roundingStep;
    }
    return {m_sumMs, rate, amountFor(m_sumMs, rate)};
}

void JobListing::changedDuration(qint64 from, qint64 to)
{
    // A sum that reached the saturation is no longer exact to take from: it is added up again when asked.
    if (m_sumStep < 0)
        return;
    if (m_sumMs == std::numeric_limits<qint64>::max()) {
        forgetSum();
        return;
    }
    // Takes unrounded durations and rounds them here, because the sum holds rounded values.
    // added() and removed() pass 0 for the missing side, which relies on 0 rounding to 0.
    m_sumMs =
        store::saturatingAdd(m_sumMs - timing::roundDuration(from, m_sumStep), timing::roundDuration(to, m_sumStep));
}

void JobListing::updated(qint64 rowId, qint64 durationMs)
{
    if (const qsizetype index = indexOf(rowId); index >= 0) {
        qint64& duration = m_durations[size_t(index)];
        const qint64 now = std::max<qint64>(durationMs, 0);
        // Must come before the assignment: duration refers to the stored value, which is the old
        // one the sum still contains.
        changedDuration(duration, now);
        duration = now;
    }
}

void JobListing::added(qint64 rowId, qint64 durationMs)
{
    if (isBeyondReading(rowId))
        return;
    const auto place = std::lower_bound(m_rowIds.begin(), m_rowIds.end(), rowId);
    // Kept as a number because inserting into m_rowIds can invalidate place, and the duration has
    // to go in at the same index.
    const auto index = place - m_rowIds.begin();
    const qint64 now = std::max<qint64>(durationMs, 0);
    if (place != m_rowIds.end() && *place == rowId) {
        changedDuration(m_durations[size_t(index)], now);
        m_durations[size_t(index)] = now;
        return;
    }
    m_rowIds.insert(place, rowId);
    m_durations.insert(m_durations.begin() + index, now);
    changedDuration(0, now);
}

void JobListing::removed(qint64 rowId)
{
    if (const qsizetype index = indexOf(rowId); index >= 0) {
        // The old duration is taken from the sum while it can still be read, before the erase.
        changedDuration(m_durations[size_t(index)], 0);
        m_rowIds.erase(m_rowIds.begin() + index);
        m_durations.erase(m_durations.begin() + index);
    }
}

std::optional<JobListing::Standing> JobListing::standing(store::Database& db, qint64 rowId) const
{
    QVariantList values{rowId, m_referenceId};
    const QString sql = db.sqlFor(QStringLiteral("SELECT duration FROM jobs WHERE rowid=? AND refid=?"),
                                  QStringLiteral("SELECT duration FROM jobs WHERE id=? AND refid=?")) +
                        selectionFilter(db, m_selection, values) + u';';
    store::Query row(db, sql, values);
    const bool listed = row.next();
    // No row is a valid answer, meaning not listed; only a failed read returns nothing.
    if (!row.isValid() || row.failed())
        return std::nullopt;
    return Standing{listed, listed ? std::max<qint64>(storedDuration(row, 0), 0) : 0};
}

// Collects where every row stands before altering the listing, so a failed read leaves it
// unchanged. An empty list of ids succeeds without effect.
bool JobListing::refresh(store::Database& db, const std::vector<qint64>& rowIds)
{
    std::vector<std::pair<qint64, Standing>> now;
    now.reserve(rowIds.size());
    if (rowIds.size() > 64) {
        // Many: one pass over their row-id range finds those the reference and the selection take.
        const auto [low, high] = std::minmax_element(rowIds.begin(), rowIds.end());
        QVariantList values{*low, *high, m_referenceId};
        const QString sql =
            db.sqlFor(QStringLiteral("SELECT rowid, duration FROM jobs WHERE rowid BETWEEN ? AND ? AND refid=?"),
                      QStringLiteral("SELECT id, duration FROM jobs WHERE id BETWEEN ? AND ? AND refid=?")) +
            selectionFilter(db, m_selection, values) + u';';
        std::unordered_map<qint64, qint64> listed;
        store::Query rows(db, sql, values);
        // The range also brings in rows nobody asked about; they stay in the map unused, as only
        // the given ids are looked up.
        while (rows.next())
            listed.emplace(rows.int64(0), std::max<qint64>(storedDuration(rows, 1), 0));
        if (!rows.isValid() || rows.failed())
            return false;
        for (const qint64 id : rowIds) {
            if (isBeyondReading(id))
                continue;
            const auto found = listed.find(id);
            // An id missing from the result gets a default Standing, not listed, and so is dropped
            // from the listing below.
            now.emplace_back(id, found == listed.end() ? Standing{} : Standing{true, found->second});
        }
    } else {
        for (const qint64 id : rowIds) {
            if (isBeyondReading(id))
                continue;
            const std::optional<Standing> found = standing(db, id);
            if (!found)
                return false;
            now.emplace_back(id, *found);
        }
    }
    // A few rows in place; many in one pass over the listing, so a marking of thousands stays linear.
    if (now.size() <= 16) {
        for (const auto& [id, found] : now) {
            if (found.listed)
                added(id, found.durationMs);
            else
                removed(id);
        }
        return true;
    }
    std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<qint64> ids;
    std::vector<qint64> durations;
    ids.reserve(m_rowIds.size() + now.size());
    durations.reserve(m_rowIds.size() + now.size());
    size_t listed = 0;
    // Merges two ascending lists, the changed row replacing the listed one. In miniature, listing
    // 3, 5, 8 with 5 no longer listed and 6 now listed gives 3, 6, 8.
    for (size_t changed = 0; listed < m_rowIds.size() || changed < now.size();) {
        if (changed == now.size() || (listed < m_rowIds.size() && m_rowIds[listed] < now[changed].first)) {
            ids.push_back(m_rowIds[listed]);
            durations.push_back(m_durations[listed]);
            ++listed;
            continue;
        }
        const auto& [id, found] = now[changed];
        if (listed < m_rowIds.size() && m_rowIds[listed] == id)
            ++listed;
        // An id given twice is taken once: after the sort its copies are neighbours, so comparing
        // with the last id kept is enough.
        if (found.listed && (ids.empty() || ids.back() != id)) {
            ids.push_back(id);
            durations.push_back(found.durationMs);
        }
        ++changed;
    }
    ids.shrink_to_fit();
    durations.shrink_to_fit();
    m_rowIds = std::move(ids);
    m_durations = std::move(durations);
    // The merge goes round changedDuration(), so the cached sum no longer fits and is added up
    // anew when next asked for.
    forgetSum();
    return true;
}

} // namespace report
