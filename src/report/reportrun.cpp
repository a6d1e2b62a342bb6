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
};
constexpr Columns narrowColumns{0, 1, 2, 3};
constexpr Columns everyColumn{1, 2, 4, 5};

ReportQuery reportQuery(const store::Database& db, qint64 referenceId, const ReportRequest& request)
{
    ReportQuery query;
    QVariantList filterValues;
    const QString filter = filterText(db, request.selection, request.from, request.to, filterValues);
    query.values = QVariantList{referenceId} + filterValues;
    if (db.isShared()) {
        // The server keeps no row order of its own: the report's order is the row ids'.
        query.sql = QStringLiteral("SELECT datetime, duration, \"desc\", id FROM jobs where refid=?") + filter +
                    QStringLiteral(" ORDER BY id;");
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

ReportResult runReport(store::Database& db, const ReportRequest& request, ReportOutput& output,
                       const std::function<void(const QString& line)>& listLine)
{
    if (timing::isBlankName(request.referenceName))
        return {ReportOutcome::NoReference, {}};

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
