/*
 * Reads the default rate and rounding step from the system row into Settings, and writes them back
 * from the Setup page's texts. The date format is only written here, since loading ignores the
 * stored one. Saving leaves Settings untouched, so its stored copies keep the values last loaded.
 */
#include "store/settings.h"

#include "store/database.h"
#include "store/trace.h"
#include "store/wholenumber.h"

namespace store {

SystemRowLoad loadSystemRow(Database& db, Settings& settings)
{
    Query row(db, db.sqlFor(QStringLiteral("SELECT * FROM system WHERE rowid=1;"),
                            QStringLiteral("SELECT rate, rnding, datefmt, username, pref FROM system LIMIT 1;")));
    if (!row.isValid()) {
        db.traceLastError();
        return SystemRowLoad::QueryFailed;
    }
    // An absent row reads as a rate of 0, as a missing one should; a row that could not be read is no
    // missing row (a lock that did not clear), and must not be taken for one.
    if (!row.next() && row.failed()) {
        db.traceLastError();
        return SystemRowLoad::QueryFailed;
    }
    // Columns are taken by position, so both SELECTs must give rate first and rnding second.
    const int rate = wholeNumber32(row.text(0));
    const int rounding = wholeNumber32(row.text(1));
    if (rate == 0) {
        trace(QStringLiteral("system NOT loaded"));
        if (row.failed())
            db.traceLastError();
        return SystemRowLoad::Missing;
    }
    // Settings change only after every check has passed, so a failed load leaves the defaults
    // whole.
    settings.defaultRate = rate;
    settings.storedRate = rate;
    settings.roundingStep = rounding;
    settings.storedRounding = rounding;
    return SystemRowLoad::Loaded;
}

bool storeSettings(Database& db, const QString& rateText, const QString& roundingText, const QString& dateFormat)
{
    bool saved = false;
    // Tells a refused text from a failed statement: only the latter has a database error to trace.
    bool ran = false;
    // A rate of "0" or "00" is refused, while a rounding of "0" passes and means no rounding.
    if (isPlainDigits(rateText) && isPlainDigits(roundingText) && wholeNumber(rateText) != 0) {
        QString statement;
        saved = db.execute(db.sqlFor(QStringLiteral("UPDATE system SET rate=?1, rnding=?2, datefmt=?3 WHERE rowid=1;"),
                                     QStringLiteral("UPDATE system SET rate=?, rnding=?, datefmt=?;")),
                           {wholeNumber(rateText), wholeNumber(roundingText), dateFormat}, &statement);
        ran = true;
        trace(statement);
    }
    trace(saved ? QStringLiteral("Updated system") : QStringLiteral("Error updating system!"));
    if (ran && !saved)
        db.traceLastError();
    return saved;
}

bool saveSettings(Database& db, const QString& rateText, const QString& roundingText, const QString& dateFormat)
{
    const bool saved = storeSettings(db, rateText, roundingText, dateFormat);
    // Closes even when nothing was stored; any error has been traced by then.
    db.close();
    return saved;
}

} // namespace store
