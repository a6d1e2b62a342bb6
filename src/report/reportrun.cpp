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
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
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
// Nothing is traced here: the marking runs while the report is still being written, and is told after it.
struct Marking {
    QString statement;
    bool marked = false;
};

Marking markReported(store::Database& db, qint64 referenceId, qint64 lastRowIdRead)
{
    Marking marking;
    // The reference's id is bound as text, as the statement has always quoted it.
    marking.marked = db.execute(
        db.sqlFor(QStringLiteral("UPDATE jobs set checked=1 where refid=? AND checked IS NOT 1 AND rowid<=?;"),
                  QStringLiteral("UPDATE jobs set checked=1 where refid=? AND checked IS DISTINCT FROM 1 "
                                 "AND id<=?;")),
        {QString::number(referenceId), lastRowIdRead}, &marking.statement);
    return marking;
}

bool traceMarking(const store::Database& db, const Marking& marking)
{
    store::trace(marking.statement);
    store::trace(marking.marked ? QStringLiteral("Jobs to checked") : QStringLiteral("Error updating!"));
    if (!marking.marked)
        db.traceLastError();
    return marking.marked;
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

// The jobs read ahead of the output on a thread of their own, so that the output's work and the read's
// overlap, and the marking (whose writes to the file and its journal take about as long as the drawing) runs
// while the last jobs are still being written out. Each job is kept as its numbers, then its display date and
// description in UTF-8, in blocks handed over as they fill. The connection is the reading thread's from
// start() until wait(): nothing else may use it meanwhile.
class JobReader {
public:
    struct Result {
        bool readFailed = false;
        qint64 lastRowId = 0;
        std::optional<Marking> marking;
    };

    JobReader(store::Database& db, std::unique_ptr<store::Query> rows, Columns columns, const ReportRequest& request)
        : m_db(db), m_rows(std::move(rows)), m_columns(columns), m_request(request),
          m_leadLimit(std::max<qsizetype>(request.readAheadBytes, blockSize))
    {
    }
    ~JobReader() { stop(); }
    JobReader(const JobReader&) = delete;
    JobReader& operator=(const JobReader&) = delete;

    /// Reads from the query's current row on; once the jobs are read, marks those up to the highest row
    /// id read as reported when referenceId is not 0.
    void start(qint64 referenceId)
    {
        m_thread = std::thread([this, referenceId] { read(referenceId); });
    }

    /// Calls take(job) for each job in the order read, until the jobs end or take returns false.
    template <typename Take> void forEachJob(Take take)
    {
        QString date;
        QString description;
        for (;;) {
            std::vector<char> block;
            std::size_t used = 0;
            {
                std::unique_lock<std::mutex> held(m_lock);
                m_ready.wait(held, [this] { return !m_blocks.empty() || m_readDone; });
                if (m_blocks.empty())
                    return;
                block = std::move(m_blocks.front().bytes);
                used = m_blocks.front().used;
                m_blocks.pop_front();
                m_held -= used;
                if (m_readerWaits && m_held <= std::size_t(m_leadLimit) / 2)
                    m_room.notify_one();
            }
            for (std::size_t at = 0; at < used;) {
                Record record;
                std::memcpy(&record, block.data() + at, sizeof record);
                at += sizeof record;
                decode(block.data() + at, record.dateBytes, date);
                at += std::size_t(record.dateBytes);
                decode(block.data() + at, record.descriptionBytes, description);
                at += std::size_t(record.descriptionBytes);
                if (!take(record.durationMs, record.roundedMs, date, description)) {
                    stop();
                    return;
                }
            }
            giveBack(std::move(block));
        }
    }

    /// Waits for the read and the marking to end.
    Result wait()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_result;
    }

private:
    struct Record {
        qint64 durationMs;
        qint64 roundedMs;
        qint32 dateBytes;
        qint32 descriptionBytes;
    };
    struct Block {
        std::vector<char> bytes;
        std::size_t used = 0;
    };
    // Small enough that the output starts at once, large enough that handing over costs little.
    static constexpr qsizetype blockSize = 256 * 1024;

    // The text the read kept, as QString::fromUtf8() gives it (a leading byte order mark dropped, each invalid
    // byte one replacement character), into a string whose room stays.
    static void decode(const char* bytes, qint32 length, QString& into)
    {
        into.resize(length);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar* end = decoder.appendToBuffer(into.data(), QByteArrayView(bytes, length));
        into.truncate(end - into.constData());
    }

    void stop()
    {
        {
            const std::lock_guard<std::mutex> held(m_lock);
            m_stop = true;
        }
        m_room.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void giveBack(std::vector<char> block)
    {
        const std::lock_guard<std::mutex> held(m_lock);
        if (m_spare.size() < 4)
            m_spare.push_back(std::move(block));
    }

    // Hands the block being filled over; false once the output has stopped.
    bool handOver()
    {
        std::unique_lock<std::mutex> held(m_lock);
        if (m_filling.used > 0) {
            // The read waits while it is far ahead, until the output has caught up half-way.
            if (m_held + m_filling.used > std::size_t(m_leadLimit)) {
                m_readerWaits = true;
                m_room.wait(held, [this] { return m_stop || m_held <= std::size_t(m_leadLimit) / 2; });
                m_readerWaits = false;
            }
            m_held += m_filling.used;
            m_blocks.push_back(std::move(m_filling));
            m_filling = Block{};
            if (!m_spare.empty()) {
                m_filling.bytes = std::move(m_spare.back());
                m_spare.pop_back();
            }
            m_ready.notify_one();
        }
        return !m_stop;
    }

    char* roomFor(std::size_t bytes)
    {
        std::vector<char>& block = m_filling.bytes;
        if (block.size() < m_filling.used + bytes)
            block.resize(std::max<std::size_t>(m_filling.used + bytes, blockSize));
        return block.data() + m_filling.used;
    }

    void append(QByteArrayView bytes, qint32& length)
    {
        if (!bytes.isEmpty())
            std::memcpy(roomFor(std::size_t(bytes.size())), bytes.data(), std::size_t(bytes.size()));
        length = qint32(bytes.size());
        m_filling.used += std::size_t(length);
    }

    void append(const QString& text, qint32& length)
    {
        char* const start = roomFor(std::size_t(text.size()) * 3);
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        char* const end = encoder.appendToBuffer(start, text);
        length = qint32(end - start);
        m_filling.used += std::size_t(length);
    }

    // The display date of a stored one, as store::displayDateOf() gives it for the stored date's text.
    QString displayDate(QByteArrayView stored) const
    {
        // A stored date is short ASCII: it is read as it is, without a string of its own.
        constexpr qsizetype shortDate = 32;
        if (stored.size() <= shortDate && std::all_of(stored.begin(), stored.end(), [](char c) { return c > 0; })) {
            char16_t wide[shortDate];
            std::copy(stored.begin(), stored.end(), wide);
            return store::displayDateOf(QString::fromRawData(reinterpret_cast<const QChar*>(wide), stored.size()),
                                        m_request.dateFormat);
        }
        return store::displayDateOf(QString::fromUtf8(stored), m_request.dateFormat);
    }

    void keepCurrentJob()
    {
        const store::Query& jobs = *m_rows;
        const qint64 durationMs = std::max<qint64>(storedDuration(jobs, m_columns.duration), 0);
        m_result.lastRowId = std::max(m_result.lastRowId, jobs.int64(m_columns.rowId));

        const std::size_t recordAt = m_filling.used;
        roomFor(sizeof(Record));
        m_filling.used += sizeof(Record);
        Record record{durationMs, timing::roundDuration(durationMs, m_request.roundingStep), 0, 0};
        append(displayDate(jobs.utf8(m_columns.date)), record.dateBytes);
        // As SQLite holds it: the output decodes it as the query's text() would.
        append(jobs.utf8(m_columns.description), record.descriptionBytes);
        std::memcpy(m_filling.bytes.data() + recordAt, &record, sizeof record);
    }

    void read(qint64 referenceId)
    {
        bool going = true;
        do {
            keepCurrentJob();
            if (m_filling.used >= std::size_t(blockSize))
                going = handOver();
        } while (going && m_rows->next());
        m_result.readFailed = m_rows->failed();
        // Finalized before the marking, as the read's statement must be.
        m_rows.reset();
        going = handOver() && going;
        {
            const std::lock_guard<std::mutex> held(m_lock);
            m_readDone = true;
        }
        m_ready.notify_one();
        if (referenceId != 0 && going && !m_result.readFailed)
            m_result.marking = markReported(m_db, referenceId, m_result.lastRowId);
    }

    store::Database& m_db;
    std::unique_ptr<store::Query> m_rows;
    const Columns m_columns;
    const ReportRequest& m_request;
    const qsizetype m_leadLimit;
    Block m_filling; // the reading thread's
    Result m_result; // the reading thread's until it ends

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::deque<Block> m_blocks;
    std::vector<std::vector<char>> m_spare;
    std::size_t m_held = 0; // bytes handed over and not yet taken
    bool m_readDone = false;
    bool m_readerWaits = false;
    bool m_stop = false;
    std::thread m_thread;
};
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
bool unmarkShared(store::Database& db, const std::vector<ReadJob>& jobs)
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
        return false;
    }
    return true;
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

    // Jobs marked but not given out would never be billed: a marking that cannot be taken back is told.
    const auto undone = [&db, &read](ReportOutcome outcome) {
        if (!unmarkShared(db, read.jobs))
            return ReportResult{ReportOutcome::StillMarked, db.lastError()};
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
    bool anyJob = false;
    std::optional<Marking> marking;
    {
        // The query is finalized before the file is written (and, for the reports that mark nothing, its
        // read lock let go).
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
        // The first row is read before the output begins: a read that cannot start asks for no file.
        const bool more = rows->next();
        if (!rows->isValid() || rows->failed()) {
            db.traceLastError();
            return readFailed();
        }
        if (const Step step = output.begin({request.referenceName, rate}); step != Step::Go)
            return ended(step);
        if (more) {
            // The first row's step may ask for a file, with the window's events running: the read goes on
            // its own thread only after it.
            if (const Step step = output.rowStart(); step != Step::Go)
                return ended(step);
            anyJob = true;
            JobReader reader(db, std::move(rows), columns, request);
            reader.start(marks ? referenceId : 0);
            Step endedBy = Step::Go;
            QString line;
            bool first = true;
            reader.forEachJob(
                [&](qint64 durationMs, qint64 roundedMs, const QString& displayDate, const QString& description) {
                    if (!first) {
                        if (const Step step = output.rowStart(); step != Step::Go) {
                            endedBy = step;
                            return false;
                        }
                    }
                    first = false;
                    fillListingLine(line, displayDate, durationMs, description);
                    listLine(line);
                    output.row(ReportJob{displayDate, roundedMs, description});
                    totalMs = store::saturatingAdd(totalMs, roundedMs);
                    return true;
                });
            const JobReader::Result read = reader.wait();
            if (endedBy != Step::Go)
                return ended(endedBy);
            // A step that failed (a lock that did not clear) is no end of the jobs: half a report is not
            // written, and nothing is marked.
            if (read.readFailed) {
                db.traceLastError();
                return readFailed();
            }
            marking = read.marking;
        }
    }

    if (!anyJob) {
        listLine(QCoreApplication::translate("Verdalo", "No Records Found"));
        output.finishEmpty();
        return {ReportOutcome::NoRecords, {}};
    }
    // The marking is not committed yet: a report that is not written whole marks nothing.
    if (!output.finish({totalMs, rate, amountFor(totalMs, rate)}))
        return {ReportOutcome::OutputFailed, {}};
    store::trace(QString::number(totalMs / 60000) + QStringLiteral(" minutes"));

    if (marks && !(marking && traceMarking(db, *marking) && action->commit())) {
        db.traceLastError();
        return {ReportOutcome::MarkFailed, db.lastError()};
    }
    return {ReportOutcome::Done, {}};
}

} // namespace report
