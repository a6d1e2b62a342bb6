#pragma once

#include "report/reportrun.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace report {

/// Which of a reference's jobs a listing takes: the Reports page's selection.
struct JobSelection {
    Selection selection = Selection::Unreported;
    QDate from; ///< both ends included, for a date range
    QDate to;
};

/// One job as the Jobs window and `verdalo jobs` show it.
struct ListedJob {
    qint64 rowId = 0;
    QString storedDate;
    qint64 durationMs = 0; ///< as a report reads it: never below 0
    bool reported = false; ///< checked is 1
    QString notes;
    QString author; ///< who saved it, on a shared database; empty on timer.dat
};

/// The jobs of one reference under a selection, in the order a report lists them, without keeping the
/// table in memory: the row ids and durations of every job (16 bytes a job), the rows themselves fetched a
/// page at a time when asked.
class JobListing {
public:
    /// Reads the reference's jobs under the selection; false with db.lastError() when the read failed (the
    /// listing is then empty).
    [[nodiscard]] bool load(store::Database& db, qint64 referenceId, const JobSelection& selection);
    /// Reads only the first count jobs, for showing them before the whole load is done; readMore() and
    /// append() then read the rest a part at a time. False with db.lastError() when the read failed.
    [[nodiscard]] bool loadFirst(store::Database& db, qint64 referenceId, const JobSelection& selection,
                                 qsizetype count);
    /// Whether every job has been read (after load(), or once readMore() found no more).
    bool isComplete() const { return m_complete; }
    /// The next jobs after those read so far, at most count, or all of them for a count below 0 (their ids
    /// and durations), for append(); nothing when the read failed. All the rest of a long table is read by
    /// several connections of their own at once, each over a row-id range.
    struct More {
        std::vector<qint64> rowIds;
        std::vector<qint64> durations;
        bool last = false; ///< no more after these
    };
    std::optional<More> readMore(store::Database& db, qsizetype count) const;
    /// Whether rowId lies beyond what the reading has passed, so the reading will take it as it then stands.
    bool isBeyondReading(qint64 rowId) const { return !m_complete && rowId > m_readUpTo; }
    /// Takes in what readMore() gave (a job listed meanwhile through added() is kept once).
    void append(More more);

    qint64 referenceId() const { return m_referenceId; }
    const JobSelection& selection() const { return m_selection; }
    qsizetype size() const { return qsizetype(m_rowIds.size()); }
    qint64 rowIdAt(qsizetype index) const { return m_rowIds[size_t(index)]; }
    qint64 durationAt(qsizetype index) const { return m_durations[size_t(index)]; }
    /// -1 when not listed (a binary search: the ids are ascending).
    qsizetype indexOf(qint64 rowId) const;
    /// Every listed row id, ascending.
    const std::vector<qint64>& rowIds() const { return m_rowIds; }

    /// Rows [first, first+count) read from the database in one statement over their row-id range. A row
    /// gone since the listing was read is left out. Nothing when the read failed.
    std::optional<std::vector<ListedJob>> fetch(store::Database& db, qsizetype first, qsizetype count) const;

    /// The totals a report of the same selection prints: the sum of every job's time rounded up to
    /// roundingStep, and amountFor(that, rate). The sum is kept for the last step asked and followed through
    /// the changes below, so asking again after an edit does not add up every job anew.
    ReportTotals totals(int roundingStep, qint64 rate) const;

    /// Keeping the listing in step after a change made through it (no reload): a job changed (its duration
    /// for the totals), added (inserted at its row id's place; a listed one is updated), removed (nothing
    /// when not listed). While the listing is incomplete, a job beyond what was read is left to the reading.
    void updated(qint64 rowId, qint64 durationMs);
    void added(qint64 rowId, qint64 durationMs);
    void removed(qint64 rowId);

    /// Where the job with rowId stands now: listed (its reference, and the selection takes it) with its
    /// duration, or not; nothing when the read failed.
    struct Standing {
        bool listed = false;
        qint64 durationMs = 0;
    };
    std::optional<Standing> standing(store::Database& db, qint64 rowId) const;

    /// Reads the rows with these ids again and takes them in, leaves them or lets them go as they now stand
    /// (the reference and the selection decide); false with db.lastError() when a read failed.
    [[nodiscard]] bool refresh(store::Database& db, const std::vector<qint64>& rowIds);

private:
    qint64 m_referenceId = 0;
    JobSelection m_selection;
    std::vector<qint64> m_rowIds;
    std::vector<qint64> m_durations;
    qint64 m_readUpTo = 0; ///< the last row id the reading has passed
    bool m_complete = true;
    void changedDuration(qint64 from, qint64 to);
    void forgetSum() const { m_sumStep = -1; }
    mutable int m_sumStep = -1; ///< the rounding step m_sum was added up for; -1 when none is kept
    mutable qint64 m_sumMs = 0; ///< every duration rounded to m_sumStep, added up
};

} // namespace report
