#include "report/reportrun.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/saturating.h"
#include "store/trace.h"
#include "store/wholenumber.h"
#include "timing/references.h"
#include "timing/rounding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

namespace report {

QString filterText(const store::Database& db, Selection selection, const QDate& from, const QDate& to,
                   QVariantList& values)
{
    switch (selection) {
    case Selection::Unreported:
        // Anything but a 1 counts as unreported, a NULL or a stray text too, in the listing and the marking.
        return db.sqlFor(QStringLiteral(" AND checked IS NOT 1"), QStringLiteral(" AND checked IS DISTINCT FROM 1"));
    case Selection::DateRange:
        values << store::storedDateOf(from) << store::storedDateOf(to);
        return QStringLiteral(" AND datetime BETWEEN ? AND ?");
    case Selection::AllRecords:
        break;
    }
    return {};
}

qint64 storedDuration(const store::Query& jobs, int column)
{
    return jobs.isInteger(column) ? jobs.int64(column) : store::wholeNumber(jobs.text(column));
}

namespace {
// Written over the last line in the one string the run keeps, whose room stays: no line takes an
// allocation of its own on its way to the listing.
void fillListingLine(QString& line, const QString& displayDate, qint64 durationMs, const QString& description)
{
    line.truncate(0);
    line += displayDate;
    line += QStringLiteral(" -");
    store::appendDurationText(line, durationMs);
    line += u' ';
    line += description;
}

// Marks exactly the jobs the report read: a job saved since has a higher row id and stays unreported.
bool markReported(store::Database& db, qint64 referenceId, qint64 lastRowIdRead)
{
    QString statement;
    // The reference's id is bound as text, as the statement has always quoted it.
    const bool marked = db.execute(
        db.sqlFor(QStringLiteral("UPDATE jobs set checked=1 where refid=? AND checked IS NOT 1 AND rowid<=?;"),
                  QStringLiteral("UPDATE jobs set checked=1 where refid=? AND checked IS DISTINCT FROM 1 "
                                 "AND id<=?;")),
        {QString::number(referenceId), lastRowIdRead}, &statement);
    store::trace(statement);
    store::trace(marked ? QStringLiteral("Jobs to checked") : QStringLiteral("Error updating!"));
    if (!marked)
        db.traceLastError();
    return marked;
}
} // namespace

qint64 amountFor(qint64 totalMs, qint64 hourlyRate)
{
    return store::clampedToInt64(std::floor(double(float(double(totalMs) * double(hourlyRate) / 3600000.0))));
}

namespace {
// The query for a reference's jobs under a selection, with its values. It reads only the columns the report
// uses, and binds the reference's id as a number, which the column compares with as it would with the
// text; the statement traced is the one that names every column with the id as text, as it always read.
struct ReportQuery {
    QString sql;
    QVariantList values;
    QString tracedSql;
    QVariantList tracedValues;
};

// Where the query's columns are, in the narrow statement and in the one that names every column.
struct Columns {
    int date;
    int duration;
    int description;
    int rowId;
    int checked; ///< read by a shared database's marking report only
};
constexpr Columns narrowColumns{0, 1, 2, 3, 4};
constexpr Columns everyColumn{1, 2, 4, 5, 3};

ReportQuery reportQuery(const store::Database& db, qint64 referenceId, const ReportRequest& request)
{
    ReportQuery query;
    QVariantList filterValues;
    const QString filter = filterText(db, request.selection, request.from, request.to, filterValues);
    query.values = QVariantList{referenceId} + filterValues;
    if (db.isShared()) {
        // The server keeps no row order of its own: the report's order is the row ids'.
        // A marking report reads each job's checked value too, to put it back if the report cannot be written.
        query.sql = QStringLiteral("SELECT datetime, duration, \"desc\", id") +
                    (request.selection == Selection::Unreported ? QStringLiteral(", checked") : QString()) +
                    QStringLiteral(" FROM jobs where refid=?") + filter + QStringLiteral(" ORDER BY id;");
        query.tracedSql = query.sql;
        query.tracedValues = query.values;
        return query;
    }
    query.sql = QStringLiteral("SELECT datetime, duration, \"desc\", rowid FROM jobs where refid=?") + filter + u';';
    query.tracedSql = QStringLiteral("SELECT *, rowid FROM jobs where refid=?") + filter + u';';
    query.tracedValues = QVariantList{QString::number(referenceId)} + filterValues;
    return query;
}
} // namespace

bool isSerializationFailure(const store::DbError& error)
{
    return error.sqlState == QLatin1String("40001") || error.sqlState == QLatin1String("40P01");
}

namespace {
// One job as a shared database's report read it, kept until the marking is committed.
struct ReadJob {
    QString storedDate;
    qint64 durationMs = 0;
    QString description;
    qint64 id = 0;
    QVariant checked; ///< as it was, for putting back when the output fails
};

// The ids as a PostgreSQL array literal, bound as one text: one statement whatever the count.
QString idArray(const std::vector<qint64>& ids)
{
    QString text;
    text.reserve(qsizetype(ids.size()) * 8 + 2);
    text += u'{';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(ids[i]);
    }
    text += u'}';
    return text;
}

std::vector<qint64> idsOf(const std::vector<ReadJob>& jobs)
{
    std::vector<qint64> ids;
    ids.reserve(jobs.size());
    for (const ReadJob& job : jobs)
        ids.push_back(job.id);
    return ids;
}

// Marks the jobs read, by their ids: the server hands out ids in another order than it commits them, so a job
// saved meanwhile may have a lower id than one read, and only the ids read say what the report printed.
bool markSharedReported(store::Database& db, qint64 referenceId, const std::vector<ReadJob>& jobs)
{
    QString statement;
    const bool marked = db.execute(QStringLiteral("UPDATE jobs set checked=1 where refid=? AND checked IS DISTINCT "
                                                  "FROM 1 AND id = ANY(?::bigint[]);"),
                                   {QString::number(referenceId), idArray(idsOf(jobs))}, &statement);
    store::trace(statement);
    store::trace(marked ? QStringLiteral("Jobs to checked") : QStringLiteral("Error updating!"));
    if (!marked)
        db.traceLastError();
    return marked;
}

// Puts back the checked value each job had, after its report could not be written: the next Unreported
// report takes them again.
void unmarkShared(store::Database& db, const std::vector<ReadJob>& jobs)
{
    std::vector<QVariant> values;
    for (const ReadJob& job : jobs)
        if (std::find(values.begin(), values.end(), job.checked) == values.end())
            values.push_back(job.checked);
    store::Transaction action(db);
    bool done = action.isActive();
    for (const QVariant& value : values) {
        if (!done)
            break;
        std::vector<qint64> ids;
        for (const ReadJob& job : jobs)
            if (job.checked == value)
                ids.push_back(job.id);
        QString statement;
        done = db.execute(QStringLiteral("UPDATE jobs SET checked=? WHERE checked=1 AND id = ANY(?::bigint[]);"),
                          {value, idArray(ids)}, &statement);
        store::trace(statement);
    }
    if (!done || !action.commit()) {
        store::trace(QStringLiteral("Error updating!"));
        db.traceLastError();
    }
}

// A pause before the next attempt, longer each time and never the same for two clients, so that reports that
// collided do not meet again at once.
void waitBeforeAttempt(int attempt)
{
    QThread::msleep(QRandomGenerator::global()->bounded(1u, 4u << std::min(attempt, 6)));
}

struct SharedRead {
    std::optional<ReportResult> ended; ///< how the run ended before the writing, if it did
    bool retry = false;                ///< the attempt collided with another transaction
    std::vector<ReadJob> jobs;
    qint64 rate = 0;
};

// One attempt of a shared database's Unreported report: reads the reference and its jobs, begins the output
// on the first attempt that read them, and marks and commits what it read.
SharedRead readAndMarkShared(store::Database& db, const ReportRequest& request, ReportOutput& output, bool& begun,
                             qint64& beganRate, const std::function<void(const QString& line)>& listLine)
{
    SharedRead read;
    const auto failed = [&db, &read](ReportOutcome outcome) {
        db.traceLastError();
        read.retry = isSerializationFailure(db.lastError());
        if (!read.retry)
            read.ended = ReportResult{outcome, db.lastError()};
        return std::move(read);
    };
    db.clearLastError();
    store::Transaction action(db, store::Transaction::Isolation::Serializable);
    if (!action.isActive())
        return failed(ReportOutcome::QueryFailed);
    const timing::Found reference = timing::findReference(db, request.referenceName);
    if (reference.failed)
        return failed(ReportOutcome::QueryFailed);
    read.rate = reference.rate > 0 ? reference.rate : request.defaultRate;
    const ReportQuery query = reportQuery(db, reference.rowId, request);
    {
        if (store::traceEnabled())
            store::trace(db.expandedSql(query.tracedSql, query.tracedValues));
        store::Query jobs(db, query.sql, query.values);
        while (jobs.next())
            read.jobs.push_back({jobs.text(narrowColumns.date),
                                 std::max<qint64>(storedDuration(jobs, narrowColumns.duration), 0),
                                 jobs.text(narrowColumns.description), jobs.int64(narrowColumns.rowId),
                                 jobs.value(narrowColumns.checked)});
        if (!jobs.isValid() || jobs.failed())
            return failed(ReportOutcome::QueryFailed);
    }
    if (!begun) {
        // The header's rate is the one the totals use, whichever attempt commits.
        beganRate = read.rate;
        if (const Step step = output.begin({request.referenceName, read.rate}); step != Step::Go) {
            read.ended =
                ReportResult{step == Step::Failed ? ReportOutcome::OutputFailed : ReportOutcome::Cancelled, {}};
            return read;
        }
        begun = true;
    }
    if (read.jobs.empty()) {
        listLine(QCoreApplication::translate("Verdalo", "No Records Found"));
        output.finishEmpty();
        read.ended = ReportResult{ReportOutcome::NoRecords, {}};
        return read;
    }
    if (!markSharedReported(db, reference.rowId, read.jobs) || !action.commit())
        return failed(ReportOutcome::QueryFailed);
    return read;
}

// A shared database's Unreported report: read and marked first, in as many attempts as it takes, then written.
ReportResult runSharedMarking(store::Database& db, const ReportRequest& request, ReportOutput& output,
                              const std::function<void(const QString& line)>& listLine)
{
    bool begun = false;
    qint64 rate = 0;
    SharedRead read;
    for (int attempt = 1;; ++attempt) {
        read = readAndMarkShared(db, request, output, begun, rate, listLine);
        // A marking that failed for another reason than a collision is told as a failed read: nothing was
        // written.
        if (read.ended)
            return *read.ended;
        if (!read.retry)
            break;
        // A begun output that is never finished is dropped: no file is left.
        if (attempt == reportAttempts)
            return {ReportOutcome::Contended, db.lastError()};
        waitBeforeAttempt(attempt);
    }

    const auto undone = [&db, &read](ReportOutcome outcome) {
        unmarkShared(db, read.jobs);
        return ReportResult{outcome, {}};
    };
    qint64 totalMs = 0;
    QString line;
    for (const ReadJob& stored : read.jobs) {
        if (const Step step = output.rowStart(); step != Step::Go)
            return undone(step == Step::Failed ? ReportOutcome::OutputFailed : ReportOutcome::Cancelled);
        ReportJob job{store::displayDateOf(stored.storedDate, request.dateFormat),
                      timing::roundDuration(stored.durationMs, request.roundingStep), stored.description};
        fillListingLine(line, job.displayDate, stored.durationMs, stored.description);
        listLine(line);
        output.row(job);
        totalMs = store::saturatingAdd(totalMs, job.roundedMs);
    }
    if (!output.finish({totalMs, rate, amountFor(totalMs, rate)}))
        return undone(ReportOutcome::OutputFailed);
    store::trace(QString::number(totalMs / 60000) + QStringLiteral(" minutes"));
    return {ReportOutcome::Done, {}};
}
} // namespace

ReportResult runReport(store::Database& db, const ReportRequest& request, ReportOutput& output,
                       const std::function<void(const QString& line)>& listLine)
{
    if (timing::isBlankName(request.referenceName))
        return {ReportOutcome::NoReference, {}};
    if (db.isShared() && request.selection == Selection::Unreported)
        return runSharedMarking(db, request, output, listLine);

    const auto readFailed = [&db] { return ReportResult{ReportOutcome::QueryFailed, db.lastError()}; };
    // An Unreported report holds the write lock from its query to its marking: a writer elsewhere waits for
    // it, so no report goes out whose jobs then cannot be marked (and are billed again next time). One that
    // cannot take the lock within the budget writes nothing.
    const bool marks = request.selection == Selection::Unreported;
    std::optional<store::Transaction> action;
    if (marks) {
        action.emplace(db);
        if (!action->isActive()) {
            db.traceLastError();
            return readFailed();
        }
    }
    const timing::Found reference = timing::findReference(db, request.referenceName);
    if (reference.failed)
        return readFailed();
    const qint64 referenceId = reference.rowId;
    const qint64 rate = reference.rate > 0 ? reference.rate : request.defaultRate;

    const auto ended = [](Step step) {
        return ReportResult{step == Step::Failed ? ReportOutcome::OutputFailed : ReportOutcome::Cancelled, {}};
    };
    const ReportQuery query = reportQuery(db, referenceId, request);
    qint64 totalMs = 0;
    qint64 lastRowId = 0;
    bool anyJob = false;
    QString line;
    {
        // Read in a scope of its own: the query is finalized before the file is written and the jobs are
        // marked (and, for the reports that mark nothing, its read lock let go).
        if (store::traceEnabled())
            store::trace(db.expandedSql(query.tracedSql, query.tracedValues));
        auto rows = std::make_unique<store::Query>(db, query.sql, query.values);
        Columns columns = narrowColumns;
        if (!rows->isValid() && !db.isShared()) {
            // A jobs table whose columns are named otherwise (a file put in place by hand) is read by
            // position, as it always was.
            rows = std::make_unique<store::Query>(db, query.tracedSql, query.tracedValues);
            columns = everyColumn;
        }
        store::Query& jobs = *rows;
        // The first row is read before the output begins: a read that cannot start asks for no file.
        bool more = jobs.next();
        if (!jobs.isValid() || jobs.failed()) {
            db.traceLastError();
            return readFailed();
        }
        if (const Step step = output.begin({request.referenceName, rate}); step != Step::Go)
            return ended(step);
        for (; more; more = jobs.next()) {
            if (const Step step = output.rowStart(); step != Step::Go)
                return ended(step);
            const QString storedDate = jobs.text(columns.date);
            const qint64 durationMs = std::max<qint64>(storedDuration(jobs, columns.duration), 0);
            const QString description = jobs.text(columns.description);
            lastRowId = std::max(lastRowId, jobs.int64(columns.rowId));
            anyJob = true;

            ReportJob job{store::displayDateOf(storedDate, request.dateFormat),
                          timing::roundDuration(durationMs, request.roundingStep), description};
            fillListingLine(line, job.displayDate, durationMs, description);
            listLine(line);
            output.row(job);
            totalMs = store::saturatingAdd(totalMs, job.roundedMs);
        }
        // A step that failed (a lock that did not clear) is no end of the jobs: half a report is not
        // written, and nothing is marked.
        if (jobs.failed()) {
            db.traceLastError();
            return readFailed();
        }
    }

    if (!anyJob) {
        listLine(QCoreApplication::translate("Verdalo", "No Records Found"));
        output.finishEmpty();
        return {ReportOutcome::NoRecords, {}};
    }
    if (!output.finish({totalMs, rate, amountFor(totalMs, rate)}))
        return {ReportOutcome::OutputFailed, {}};
    store::trace(QString::number(totalMs / 60000) + QStringLiteral(" minutes"));

    if (marks && !(markReported(db, referenceId, lastRowId) && action->commit())) {
        db.traceLastError();
        return {ReportOutcome::MarkFailed, db.lastError()};
    }
    return {ReportOutcome::Done, {}};
}

} // namespace report
