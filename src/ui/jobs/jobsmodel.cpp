/*
 * Shows one reference's jobs as a table: the listing holds the row ids and durations, while full
 * rows are fetched a page at a time when asked for. load() reads the first rows and readMore() the
 * rest from the event loop; each delayed step carries a generation number, so one left over from
 * an earlier load() does nothing. Edits leave through JobsOperations, and rows change only when
 * its jobsChanged signal reaches follow(), which keeps listing, page cache and views in step.
 * Cached pages are keyed by row position, so a change that shifts rows must clear them.
 */
#include "ui/jobs/jobsmodel.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "timing/durationinput.h"
#include "timing/references.h"
#include "timing/rounding.h"
#include "ui/jobs/jobsoperations.h"

#include <QDate>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {
// The text before the first line break, without the carriage return of a Windows line ending:
// "a\r\nb" gives "a".
QString firstLine(const QString& notes)
{
    const qsizetype end = notes.indexOf(u'\n');
    QString line = end < 0 ? notes : notes.left(end);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
} // namespace

JobsModel::JobsModel(JobsOperations& operations, QObject* parent)
    : QAbstractTableModel(parent), m_operations(operations)
{
    connect(&m_operations, &JobsOperations::jobsChanged, this, &JobsModel::follow);
}

bool JobsModel::load(qint64 referenceId, const QString& referenceName, const report::JobSelection& selection)
{
    beginResetModel();
    m_pages.clear();
    m_pageOrder.clear();
    m_referenceName = referenceName;
    // 0 means the reference has no rate of its own, and rate() then falls back to the default.
    m_ownRate = 0;
    store::Database* db = m_operations.database();
    bool loaded = db != nullptr;
    if (db) {
        const timing::Found found = timing::findReference(*db, referenceName);
        m_ownRate = found.rate;
        // When looking up the reference failed, the listing is not read at all and the load counts
        // as failed.
        loaded = !found.failed && m_listing.loadFirst(*db, referenceId, selection, pageSize);
    }
    // A failed load leaves an empty table, not rows of the reference shown before.
    if (!loaded)
        m_listing = report::JobListing();
    endResetModel();
    // Delayed reads still queued for the previous listing hold the old number and return without
    // touching this one.
    ++m_generation;
    m_restWaits = false;
    if (!m_listing.isComplete())
        readRestSoon();
    Q_EMIT totalsChanged();
    return loaded;
}

void JobsModel::setView(QWidget* viewport)
{
    // m_viewport is a QPointer, so a viewport already destroyed reads as null here.
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
}

void JobsModel::readRestSoon()
{
    const int generation = m_generation;
    m_restWaits = true;
    // The first rows are painted before the rest is read: the reading holds the window thread, and a window
    // shown anew is painted only once the desktop has shown it, after the next turn of the event loop. A
    // viewport not shown (hidden, minimised, another workspace) may never be painted: the rest is read
    // anyway when its paint has not come by the time the first rows should be in sight.
    const bool painting = m_viewport && m_viewport->isVisible() && !m_viewport->window()->isMinimized();
    // The 150 ms are only the fallback for a visible viewport: a paint seen by eventFilter
    // normally starts the reading sooner.
    QTimer::singleShot(painting ? 150 : 0, this, [this, generation] { readRest(generation); });
}

void JobsModel::readRest(int generation)
{
    // Several timers can arrive here for one load, from readRestSoon and from each paint while the
    // rest waits. The first clears m_restWaits and the others return.
    if (generation != m_generation || !m_restWaits)
        return;
    m_restWaits = false;
    readMore(generation);
}

bool JobsModel::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the paint before the viewport handles it, so reading right here would hold
    // up the very rows being waited for.
    if (watched == m_viewport && event->type() == QEvent::Paint && m_restWaits) {
        // After this paint has reached the screen.
        const int generation = m_generation;
        QTimer::singleShot(0, this, [this, generation] { readRest(generation); });
    }
    return QAbstractTableModel::eventFilter(watched, event);
}

void JobsModel::readMore(int generation)
{
    store::Database* db = m_operations.database();
    if (generation != m_generation || m_listing.isComplete() || !db)
        return;
    std::optional<report::JobListing::More> more = m_listing.readMore(*db, -1);
    if (!more) {
        Q_EMIT loadFailed();
        return;
    }
    // The rows just read are not in the listing yet, so its size is the row number the first of
    // them will get.
    const int first = int(m_listing.size());
    const int count = int(more->rowIds.size());
    // The page that ended the listing so far is read again with the rows after it.
    if (const auto cut = std::find(m_pageOrder.begin(), m_pageOrder.end(), qsizetype(first / pageSize));
        cut != m_pageOrder.end()) {
        // With 300 rows listed so far, page 300 / 256 = 1 may be cached with only 44 rows, and
        // rows 300 to 511 would be missing from it.
        m_pages.erase(*cut);
        m_pageOrder.erase(cut);
    }
    // beginInsertRows needs a last row not before the first, so an empty part is appended without
    // the signals. It is still appended, because isComplete() is asked right afterwards.
    if (count > 0)
        beginInsertRows({}, first, first + count - 1);
    m_listing.append(std::move(*more));
    if (count > 0)
        endInsertRows();
    // The next part waits for another turn of the event loop, so the window can handle its events
    // in between.
    if (m_listing.isComplete())
        Q_EMIT totalsChanged();
    else
        QTimer::singleShot(0, this, [this, generation] { readMore(generation); });
}

qint64 JobsModel::rowIdAt(int row) const
{
    // 0 stands for a row outside the listing.
    return row >= 0 && row < m_listing.size() ? m_listing.rowIdAt(row) : 0;
}

int JobsModel::rowOf(qint64 rowId) const
{
    return int(m_listing.indexOf(rowId));
}

// Gives the rows of one page from the cache, or reads them; nullptr when there is no database or
// the read failed. A failure is not cached, so the next call tries again. The pointer holds only
// until the page is evicted or the cache cleared, so use it at once.
const std::vector<report::ListedJob>* JobsModel::page(qsizetype pageIndex) const
{
    const auto used = std::find(m_pageOrder.begin(), m_pageOrder.end(), pageIndex);
    if (used != m_pageOrder.end()) {
        // A page used again moves to the back of the order, which makes the front the one unused
        // for longest.
        m_pageOrder.erase(used);
        m_pageOrder.push_back(pageIndex);
        return &m_pages.at(pageIndex);
    }
    store::Database* db = m_operations.database();
    if (!db)
        return nullptr;
    auto rows = m_listing.fetch(*db, pageIndex * pageSize, pageSize);
    if (!rows)
        return nullptr;
    // Room is made only after the read succeeded, so a failed read costs no cached page. At most 8
    // pages, 2048 rows, are kept. m_pageOrder and m_pages must name the same pages, or the at()
    // above would throw.
    if (qsizetype(m_pageOrder.size()) >= pagesKept) {
        m_pages.erase(m_pageOrder.front());
        m_pageOrder.erase(m_pageOrder.begin());
    }
    m_pageOrder.push_back(pageIndex);
    return &(m_pages[pageIndex] = std::move(*rows));
}

std::optional<report::ListedJob> JobsModel::jobAt(int row) const
{
    if (row < 0 || row >= m_listing.size())
        return std::nullopt;
    const auto* rows = page(row / pageSize);
    if (!rows)
        return std::nullopt;
    const qint64 id = m_listing.rowIdAt(row);
    // Looked up by id, not by offset in the page: a fetched page may lack a listed row, and an
    // offset would then give a neighbour's job. The binary search needs the page in ascending id
    // order.
    const auto found = std::lower_bound(rows->begin(), rows->end(), id,
                                        [](const report::ListedJob& job, qint64 rowId) { return job.rowId < rowId; });
    if (found == rows->end() || found->rowId != id)
        return std::nullopt;
    return *found;
}

qint64 JobsModel::rate() const
{
    const store::Settings* settings = m_operations.settings();
    // The reference's own rate counts only above 0; without settings the result is 0.
    return m_ownRate > 0 ? m_ownRate : (settings ? settings->defaultRate : 0);
}

report::ReportTotals JobsModel::totals() const
{
    const store::Settings* settings = m_operations.settings();
    return m_listing.totals(settings ? settings->roundingStep : 0, rate());
}

int JobsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_listing.size());
}

int JobsModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Who saved a job is told only where more than one person saves.
    const store::Database* db = m_operations.database();
    // The enum values serve as counts: SavedByColumn is 5 and leaves out just the last column,
    // ColumnCount is 6. A column meant for every database must therefore stand before
    // SavedByColumn.
    return db && db->isShared() ? ColumnCount : SavedByColumn;
}

QVariant JobsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_listing.size())
        return {};
    // Views ask for many roles per cell, such as fonts and colours; these are turned away before a
    // job is looked up.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole && role != Qt::CheckStateRole)
        return {};
    const int column = index.column();
    // The Reported column answers only the check state, and the other columns answer anything but
    // that. For Notes asked for its check state, true != false gives an empty value, so no box is
    // drawn there.
    if ((role == Qt::CheckStateRole) != (column == ReportedColumn))
        return {};
    const std::optional<report::ListedJob> job = jobAt(index.row());
    if (!job)
        return {};
    const store::Settings* settings = m_operations.settings();
    switch (column) {
    case DateColumn:
        // The editor gets a real QDate, whatever format the cell displays.
        if (role == Qt::EditRole)
            return QDate::fromString(job->storedDate, QStringLiteral("yyyyMMdd"));
        return store::displayDateOf(job->storedDate, settings ? settings->dateFormat : store::monthFirstFormat);
    case DurationColumn:
        if (role == Qt::EditRole)
            return QVariant(qlonglong(job->durationMs));
        return store::durationText(job->durationMs).trimmed();
    case RoundedColumn:
        // The rounded duration is derived from the stored one, so it has no value to edit.
        if (role == Qt::EditRole)
            return {};
        return store::durationText(timing::roundDuration(job->durationMs, settings ? settings->roundingStep : 0))
            .trimmed();
    case NotesColumn:
        if (role == Qt::ToolTipRole || role == Qt::EditRole)
            return job->notes;
        return firstLine(job->notes);
    case ReportedColumn:
        return job->reported ? Qt::Checked : Qt::Unchecked;
    case SavedByColumn:
        if (role == Qt::EditRole)
            return {};
        return job->author;
    default:
        return {};
    }
}

QVariant JobsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DateColumn:
        return tr("Date");
    case DurationColumn:
        return tr("Duration");
    case RoundedColumn:
        return tr("Rounded");
    case NotesColumn:
        return tr("Notes");
    case ReportedColumn:
        return tr("Reported");
    case SavedByColumn:
        return tr("Saved by");
    default:
        return {};
    }
}

Qt::ItemFlags JobsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    switch (index.column()) {
    case DateColumn:
    case DurationColumn:
    case NotesColumn:
        return flags | Qt::ItemIsEditable;
    case ReportedColumn:
        // The box is toggled without an editor; the click reaches setData with the check state
        // role.
        return flags | Qt::ItemIsUserCheckable;
    default:
        return flags;
    }
}

// Hands the edit to JobsOperations and alters no row itself; follow() updates the table once
// jobsChanged arrives. The reason is cleared first, so one found afterwards belongs to this call.
bool JobsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    m_lastRefusal.clear();
    if (!index.isValid() || index.row() >= m_listing.size())
        return false;
    const qint64 rowId = m_listing.rowIdAt(index.row());
    switch (index.column()) {
    case DateColumn: {
        if (role != Qt::EditRole)
            return false;
        const QDate day = value.toDate();
        if (!day.isValid()) {
            m_lastRefusal = tr("This is not a date.");
            return false;
        }
        return m_operations.setDate(rowId, day);
    }
    case DurationColumn: {
        if (role != Qt::EditRole)
            return false;
        const std::optional<qint64> ms = durationFrom(value);
        if (!ms)
            return false;
        return m_operations.setDuration(rowId, *ms);
    }
    case NotesColumn:
        if (role != Qt::EditRole)
            return false;
        return m_operations.setNotes(rowId, value.toString());
    case ReportedColumn: {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        // A bool is taken apart from a check state: true read as an int is 1, which is
        // PartiallyChecked and not Checked (2), and would come out as not reported.
        const bool reported =
            value.metaType().id() == QMetaType::Bool ? value.toBool() : Qt::CheckState(value.toInt()) == Qt::Checked;
        return m_operations.setReported({rowId}, reported);
    }
    default:
        return false;
    }
}

void JobsModel::follow(const std::vector<qint64>& rowIds, const std::vector<qint64>& referenceIds)
{
    // Changes that touch only other references are of no concern to this table.
    if (std::find(referenceIds.begin(), referenceIds.end(), m_listing.referenceId()) == referenceIds.end())
        return;
    store::Database* db = m_operations.database();
    if (!db)
        return;
    if (rowIds.size() > 64) {
        m_pages.clear();
        m_pageOrder.clear();
        // Many rows at once (a marking of a long selection): one pass, shown as a reset.
        beginResetModel();
        const bool refreshed = m_listing.refresh(*db, rowIds);
        endResetModel();
        // load() starts a model reset of its own, so the one above has to be ended before it.
        if (!refreshed)
            load(m_listing.referenceId(), m_referenceName, m_listing.selection());
        Q_EMIT totalsChanged();
        return;
    }
    for (const qint64 id : rowIds) {
        if (m_listing.isBeyondReading(id))
            continue; // the reading takes it as it stands then
        const auto now = m_listing.standing(*db, id);
        if (!now)
            continue; // shown as it was until the next load
        const qsizetype row = m_listing.indexOf(id);
        // Was the job listed, and is it now: both updates the row in place, only before removes
        // it, only now inserts it, and neither leaves the table alone.
        if (row >= 0 && now->listed) {
            m_listing.updated(id, now->durationMs);
            keepInPage(*db, row);
            // The whole row is announced, since a new duration also changes the rounded cell.
            Q_EMIT dataChanged(index(int(row), 0), index(int(row), columnCount() - 1));
        } else if (row >= 0) {
            // The rows after it move: every page kept is read again when next shown.
            m_pages.clear();
            m_pageOrder.clear();
            // The begin call must precede the change to the listing, so that views see the old row
            // count until the rows really move.
            beginRemoveRows({}, int(row), int(row));
            m_listing.removed(id);
            endRemoveRows();
        } else if (now->listed) {
            // Rows stand in ascending id order, so the first id not below the new one marks its
            // place: 8 joining 3, 7, 9 goes to row 2.
            const qsizetype place =
                std::lower_bound(m_listing.rowIds().begin(), m_listing.rowIds().end(), id) - m_listing.rowIds().begin();
            // Later rows move up by one across page borders: row 255 of page 0 becomes row 256 of
            // page 1.
            m_pages.clear();
            m_pageOrder.clear();
            beginInsertRows({}, int(place), int(place));
            m_listing.added(id, now->durationMs);
            endInsertRows();
        }
    }
    Q_EMIT totalsChanged();
}

void JobsModel::keepInPage(store::Database& db, qsizetype row)
{
    // The one row read again in the page kept, rather than the page's every row when it is next painted.
    const auto kept = m_pages.find(row / pageSize);
    // A page not in the cache is read fresh when it is next needed.
    if (kept == m_pages.end())
        return;
    std::vector<report::ListedJob>& rows = kept->second;
    const qint64 id = m_listing.rowIdAt(row);
    const auto at = std::lower_bound(rows.begin(), rows.end(), id,
                                     [](const report::ListedJob& job, qint64 rowId) { return job.rowId < rowId; });
    std::optional<std::vector<report::ListedJob>> now = m_listing.fetch(db, row, 1);
    // The row is replaced only when the read gave exactly one job and the cached page holds this
    // id. Otherwise the whole page is dropped below and read again on next use.
    if (now && now->size() == 1 && at != rows.end() && at->rowId == id) {
        *at = std::move(now->front());
        return;
    }
    // The order entry goes first, because kept->first is no longer valid once the map entry is
    // erased.
    m_pageOrder.erase(std::find(m_pageOrder.begin(), m_pageOrder.end(), kept->first));
    m_pages.erase(kept);
}

std::optional<qint64> JobsModel::durationFrom(const QVariant& value)
{
    // Milliseconds from an editor that gives a number, else the text as typed: both within what a job may
    // be set to, with the field's own words when refused.
    const bool number = value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Int;
    // A number within range is taken as it is, without a detour through text.
    if (number && value.toLongLong() > 0 && value.toLongLong() <= timing::longestSetDurationMs)
        return value.toLongLong();
    // A number out of range is turned into text so that parseDuration supplies the same refusal as
    // for typed input: 0 and -5 both become "0", and one too long becomes its written duration.
    const QString text =
        !number ? value.toString()
                : (value.toLongLong() > 0 ? timing::durationInputText(value.toLongLong()) : QStringLiteral("0"));
    const timing::DurationInput input = timing::parseDuration(text);
    if (!input) {
        m_lastRefusal = input.reason;
        return std::nullopt;
    }
    return *input.ms;
}

} // namespace ui
