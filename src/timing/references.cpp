#include "timing/references.h"

#include "store/database.h"
#include "store/trace.h"
#include "store/wholenumber.h"

namespace timing {

std::optional<std::vector<Reference>> listReferences(store::Database& db)
{
    store::Query rows(db, QStringLiteral("SELECT name,rate, rowid FROM refs order by upper(name);"));
    if (!rows.isValid())
        return std::nullopt;
    std::vector<Reference> refs;
    while (rows.next())
        refs.push_back({rows.text(0), rows.text(1), rows.int64(2)});
    return refs;
}

qint64 lookUpName(store::Database& db, const QString& name, int mode, bool* failed)
{
    if (failed)
        *failed = false;
    qint64 rowId = 0;
    qint64 rate = 0;
    bool readToTheEnd = false;
    {
        store::Query rows(db, QStringLiteral("SELECT rowid, rate FROM refs WHERE name=?;"), {name});
        while (rows.next()) {
            rowId = store::wholeNumber(rows.text(0));
            rate = store::wholeNumber32(rows.text(1));
        }
        readToTheEnd = rows.isValid() && !rows.failed();
    }
    if (!readToTheEnd) {
        if (failed)
            *failed = true;
        return 0;
    }
    if (mode > 0) {
        const bool updated = db.execute(QStringLiteral("UPDATE refs SET rate=? WHERE rowid=?;"), {mode, rowId});
        store::trace(updated ? QStringLiteral("Updated rate") : QStringLiteral("Error updating rate!"));
        return rowId;
    }
    return mode < 0 ? rate : rowId;
}

qint64 addReference(store::Database& db, const QString& name, int rate)
{
    if (!db.execute(QStringLiteral("INSERT INTO refs VALUES (?,?);"), {name, qint64(rate)})) {
        store::trace(QStringLiteral("Error adding to Refs, illegal characters in ") + name);
        return 0;
    }
    const qint64 rowId = db.lastInsertRowId();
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
    result.rowId = lookUpName(db, name, rate, &result.failed);
    if (result.failed)
        return result;
    if (result.rowId == 0) {
        result.rowId = addReference(db, name, rate);
        result.added = true;
    }
    return result;
}

} // namespace timing
