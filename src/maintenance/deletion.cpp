/*
 * Removes references and jobs from the database and traces each outcome. The two deletions that
 * touch both tables run inside a store::Transaction as one chain of conditions: the first step to
 * fail skips the rest, commit included, and leads to the error trace. The deletion by date is one
 * statement without a Transaction.
 */
#include "maintenance/deletion.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/trace.h"

namespace maintenance {

bool deleteReference(store::Database& db, qint64 rowId)
{
    // One transaction: a failure half-way never leaves jobs without their reference.
    // The lines that say what went are written only once it has gone for good.
    store::Transaction transaction(db);
    // The same rowId picks the reference by its row id and the jobs by refid. commit() stands
    // last, so it is reached only when both deletions succeeded.
    if (!transaction.isActive() ||
        !db.execute(db.sqlFor(QStringLiteral("DELETE FROM refs WHERE rowid=?;"),
                              QStringLiteral("DELETE FROM refs WHERE id=?;")),
                    {rowId}) ||
        !db.execute(QStringLiteral("DELETE FROM jobs WHERE refid=?;"), {rowId}) || !transaction.commit()) {
        store::trace(QStringLiteral("Error deleting!"));
        db.traceLastError();
        return false;
    }
    store::trace(QStringLiteral("Deleted Rec:%1").arg(rowId));
    store::trace(QStringLiteral("Jobs deleted"));
    return true;
}

bool deleteAll(store::Database& db)
{
    store::Transaction transaction(db);
    if (!transaction.isActive() || !db.execute(QStringLiteral("DELETE FROM refs;")) ||
        !db.execute(QStringLiteral("DELETE FROM jobs;")) || !transaction.commit()) {
        store::trace(QStringLiteral("Error deleting all!"));
        db.traceLastError();
        return false;
    }
    store::trace(QStringLiteral("Deleted all refs records!"));
    store::trace(QStringLiteral("All Jobs deleted"));
    return true;
}

bool deleteJobsBefore(store::Database& db, const QDate& day)
{
    // The strict comparison keeps rows equal to day's stored form. A single statement takes effect
    // whole or not at all.
    const bool deleted = db.execute(QStringLiteral("DELETE FROM jobs WHERE datetime < ?;"), {store::storedDateOf(day)});
    store::trace(deleted ? QStringLiteral("All Jobs deleted before date")
                         : QStringLiteral("Error deleting before date!"));
    if (!deleted)
        db.traceLastError();
    return deleted;
}

} // namespace maintenance
