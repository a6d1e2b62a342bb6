#pragma once

#include "store/database.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>

namespace report {

/// Which of a reference's jobs a report takes.
enum class Selection { Unreported, AllRecords, DateRange };

/// The selection's condition on jobs (" AND ..."), its values appended to values: a stored date is bound as
/// text, so a traced statement reads as it always did. Empty for all records.
QString filterText(const store::Database& db, Selection selection, const QDate& from, const QDate& to,
                   QVariantList& values);

/// The stored duration in column as a whole number: an integer as it is, anything else read from its text.
qint64 storedDuration(const store::Query& jobs, int column);

struct ReportRequest {
    QString referenceName; ///< as the Reports list shows it, untrimmed
    Selection selection = Selection::Unreported;
    QDate from; ///< both ends included, for a date range
    QDate to;
    int defaultRate = 0;  ///< used when the reference has no rate of its own
    int roundingStep = 0; ///< minutes; 0 is no rounding
    QString dateFormat;
    /// How far the read may run ahead of the output, in bytes of jobs held (about the length of their
    /// dates and notes): past it the read waits, and the marking, which starts once the jobs are read, with
    /// it. A caller that keeps every line anyway (the window's listing) lets it run further, so that the
    /// marking overlaps more of the writing.
    qsizetype readAheadBytes = 4 * 1024 * 1024;
};

/// What the outputs write before the first job.
struct ReportHeader {
    QString referenceName;
    qint64 rate = 0; ///< the reference's own rate, or the default one
};

/// One job as the outputs write it.
struct ReportJob {
    QString displayDate;
    qint64 roundedMs = 0; ///< the stored time rounded up to the rounding step
    QString description;
};

struct ReportTotals {
    qint64 totalMs = 0; ///< the sum of the rounded times
    qint64 rate = 0;
    qint64 amount = 0; ///< whole currency units, rounded down
};

/// How one output step went.
enum class Step {
    Go,     ///< carry on
    Stop,   ///< end the run quietly (the user cancelled)
    Failed, ///< end the run: the output file could not be written
};

/// A report's output. The run calls begin() once after the query, rowStart() and row() for each job,
/// then finish() when it wrote at least one job or finishEmpty() when there was none.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual Step begin(const ReportHeader& header) = 0;
    virtual Step rowStart() = 0;
    virtual void row(const ReportJob& job) = 0;
    /// Completes the output and opens it; false when the file could not be written whole, in which case
    /// nothing is opened.
    virtual bool finish(const ReportTotals& totals) = 0;
    virtual void finishEmpty() = 0;
    /// The file the output writes, for the message when it cannot be written.
    virtual QString fileName() const = 0;
};

enum class ReportOutcome {
    NoReference,  ///< no reference chosen: nothing done
    QueryFailed,  ///< the jobs could not be read
    Cancelled,    ///< the user chose no file
    OutputFailed, ///< the output file could not be written; nothing was marked
    NoRecords,    ///< "No Records Found" was listed
    MarkFailed,   ///< written and opened, but its jobs could not be marked as reported
    Contended,    ///< a shared database's report met others' changes to the same jobs every time it tried: nothing
                  ///< was written or marked
    /// A shared database's report marks its jobs before it writes them out; when the file then could not be
    /// written (or no file was chosen) and the marks could not be taken back, the jobs stay marked unprinted.
    StillMarked,
    Done,
};

/// How a report run ended.
struct ReportResult {
    ReportOutcome outcome = ReportOutcome::Done;
    store::DbError error; ///< for QueryFailed, why the jobs could not be read; code 0 otherwise
};

/// The amount for a total at an hourly rate: whole currency units, rounded down.
qint64 amountFor(qint64 totalMs, qint64 hourlyRate);

/// Makes one report: reads the reference's jobs one at a time, lists each through listLine (in one string
/// the run writes each line over, so a callee that keeps a line keeps a copy), hands each to output,
/// totals them and, for an unreported report that was written, marks the reference's jobs as reported.
/// The jobs are read, and marked, on a thread of the run's own while the output writes them; listLine and
/// output are called on the caller's thread only, and after the first rowStart() they must not use db.
/// Traces the query, the total minutes and the marking, and the cause of a failed statement.
/// When the jobs cannot be read from the first row on, the output is not begun: nothing is asked or written.
/// On a shared database an Unreported report reads its jobs and marks exactly those in one serializable
/// transaction, tried again (up to reportAttempts times) when the server finds it collided with another
/// one; the output is written from what the committed attempt read, and the marking undone if that fails.
[[nodiscard]] ReportResult runReport(store::Database& db, const ReportRequest& request, ReportOutput& output,
                                     const std::function<void(const QString& line)>& listLine);

/// How many times a shared database's Unreported report is tried before it gives up as Contended.
inline constexpr int reportAttempts = 8;

/// Whether error is the server's refusal of a transaction that collided with another one (a serialization
/// failure or a deadlock), after which the whole transaction can be tried again.
bool isSerializationFailure(const store::DbError& error);

} // namespace report
