#include "timing/references.h"

#include "store/database.h"
#include "store/trace.h"
#include "store/wholenumber.h"

#include <QSet>

namespace timing {

std::optional<std::vector<Reference>> listReferences(store::Database& db)
{
    // The server sorts as SQLite does: ASCII letters folded, then byte by byte. Under the "C" collation
    // upper() folds the ASCII letters alone, byte by byte, several times faster than translate() would; the
    // shared schema's index refs_order holds this order, so the statement must keep its expression.
    store::Query rows(db, db.sqlFor(QStringLiteral("SELECT name,rate, rowid FROM refs order by upper(name);"),
                                    QStringLiteral("SELECT name,rate, id FROM refs order by "
                                                   "upper(name COLLATE \"C\") COLLATE \"C\", id;")));
    // The caller traces the failure, then its cause.
    if (!rows.isValid())
        return std::nullopt;
    std::vector<Reference> refs;
    // Most references share a few rates: one text for each keeps thousands of references from holding
    // thousands of copies of "60".
    QSet<QString> rates;
    while (rows.next()) {
        QString rate = rows.text(1);
        if (const auto known = rates.constFind(rate); known != rates.constEnd())
            rate = *known;
        else if (rates.size() < 256)
            rates.insert(rate);
        refs.push_back({rows.text(0), std::move(rate), rows.int64(2)});
    }
    // A step that failed (a lock that did not clear) is no end of the references: half a list is no list.
    if (rows.failed())
        return std::nullopt;
    return refs;
}

Found findReference(store::Database& db, const QString& name)
{
    Found found;
    store::Query rows(db,
                      db.sqlFor(QStringLiteral("SELECT rowid, rate FROM refs WHERE name=?;"),
                                QStringLiteral("SELECT id, rate FROM refs WHERE name=?;")),
                      {name});
    while (rows.next()) {
        found.exists = true;
        found.rowId = store::wholeNumber(rows.text(0));
        found.rate = store::wholeNumber32(rows.text(1));
    }
    if (!rows.isValid() || rows.failed()) {
        db.traceLastError();
        return Found{true, false, 0, 0};
    }
    return found;
}

bool storeRate(store::Database& db, qint64 rowId, int rate)
{
    const bool updated = db.execute(db.sqlFor(QStringLiteral("UPDATE refs SET rate=? WHERE rowid=?;"),
                                              QStringLiteral("UPDATE refs SET rate=? WHERE id=?;")),
                                    {rate, rowId});
    store::trace(updated ? QStringLiteral("Updated rate") : QStringLiteral("Error updating rate!"));
    if (!updated)
        db.traceLastError();
    return updated;
}

namespace {
// On a shared database someone else may add the same name at the same moment: the insert then waits for
// theirs and adds nothing, and their row is the one both go on with. False when either statement failed.
bool addSharedReference(store::Database& db, const QString& name, int rate, qint64& rowId)
{
    rowId = 0;
    {
        store::Query added(db,
                           QStringLiteral("INSERT INTO refs (name, rate) VALUES (?,?) ON CONFLICT (name) DO NOTHING "
                                          "RETURNING id;"),
                           {name, qint64(rate)});
        if (added.next())
            rowId = added.int64(0);
        if (!added.isValid() || added.failed())
            return false;
    }
    if (rowId != 0)
        return true;
    // A statement of its own: only a new statement sees the row the other connection has just committed.
    const Found found = findReference(db, name);
    rowId = found.rowId;
    return !found.failed && found.exists;
}
} // namespace

qint64 addReference(store::Database& db, const QString& name, int rate)
{
    qint64 rowId = 0;
    const bool added = db.isShared()
                           ? addSharedReference(db, name, rate, rowId)
                           : db.execute(QStringLiteral("INSERT INTO refs VALUES (?,?);"), {name, qint64(rate)});
    if (!added) {
        store::trace(QStringLiteral("Error adding to Refs, illegal characters in ") + name);
        db.traceLastError();
        return 0;
    }
    if (!db.isShared())
        rowId = db.lastInsertRowId();
    // Joined, not arg()-filled: a name holding "%1" would take the rate's place.
    store::trace(QStringLiteral("Added Rec:") + QString::number(rowId) + QStringLiteral(">>") + name +
                 QStringLiteral(" rate ") + QString::number(rate));
    return rowId;
}

QString withoutApostrophes(const QString& text)
{
    return QString(text).remove(u'\'');
}

void traceFirstApostrophe(const QString& text)
{
    const qsizetype at = text.indexOf(u'\'');
    if (at >= 0)
        store::trace(QStringLiteral("Quote at:") + QString::number(at + 1));
}

bool isBlankName(const QString& name)
{
    return name.trimmed().isEmpty();
}

Registration registerReference(store::Database& db, const QString& name, int rate)
{
    Registration result;
    const Found found = findReference(db, name);
    result.failed = found.failed;
    if (found.failed)
        return result;
    result.rowId = found.rowId;
    // Run whenever a rate is given, even for a name not yet stored (it then changes nothing): the trace
    // has always said "Updated rate" there.
    // On a shared database a rate that is already stored is not written again: the statement would cost a
    // round trip and a new row version, and tell every window of the team that the references changed.
    if (rate > 0 && db.isShared() && found.exists && found.rate == rate)
        store::trace(QStringLiteral("Updated rate"));
    else if (rate > 0)
        result.rateFailed = !storeRate(db, found.rowId, rate);
    if (!found.exists) {
        result.rowId = addReference(db, name, rate);
        result.added = true;
    }
    return result;
}

} // namespace timing
