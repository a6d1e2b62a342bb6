#include "timing/jobs.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/trace.h"

namespace timing {

std::optional<bool> jobIsThere(store::Database& db, qint64 rowId, qint64 durationMs)
{
    store::Query row(db,
                     db.sqlFor(QStringLiteral("SELECT duration FROM jobs WHERE rowid=?;"),
                               QStringLiteral("SELECT duration FROM jobs WHERE id=?;")),
                     {rowId});
    if (!row.isValid())
        return std::nullopt;
    if (!row.next())
        return row.failed() ? std::nullopt : std::optional<bool>(false);
    return row.int64(0) == durationMs;
}

bool recordJob(store::Database& db, qint64 refId, qint64 durationMs, const QString& notes, const QDate& day)
{
    // Bound as texts, as the columns have always been written; their INT affinity stores the numbers. The
    // notes are kept exactly as typed: bound, they need no cleaning, and they end up on an invoice.
    QString statement;
    const bool added = db.execute(
        db.sqlFor(QStringLiteral("INSERT INTO jobs VALUES (?,?,?,?,?);"),
                  QStringLiteral("INSERT INTO jobs (refid, datetime, duration, checked, \"desc\") VALUES (?,?,?,?,?) "
                                 "RETURNING id;")),
        {QString::number(refId), store::storedDateOf(day), QString::number(durationMs), QStringLiteral("0"), notes},
        &statement);
    store::trace(statement);
    store::trace(added ? QStringLiteral("Added Job") : QStringLiteral("Error adding!"));
    if (!added)
        db.traceLastError();
    return added;
}

} // namespace timing
