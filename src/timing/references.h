#pragma once

#include "store/forward.h"

#include <QString>

#include <optional>
#include <vector>

namespace timing {

/// One row of refs as the lists show it: the rate as stored (empty when absent) and the row id.
struct Reference {
    QString name;
    QString rate;
    qint64 rowId = 0;
};

/// Every reference, ordered by the upper-case name; nothing when the query fails (the database's last
/// error says why). A read that fails part of the way gives the references read so far and traces the cause.
std::optional<std::vector<Reference>> listReferences(store::Database& db);

/// What looking a name up found.
struct Found {
    bool failed = false; ///< the query could not be run or read to its end (a lock that did not clear)
    bool exists = false; ///< a reference of that name is there
    qint64 rowId = 0;    ///< its row id, 0 when there is none
    int rate = 0;        ///< its stored rate, 0 when there is none or it has none
};

/// Finds the reference named exactly name (case and spaces count); when several rows match, the last
/// one decides. A look-up that fails traces the cause, and the database's last error keeps it.
Found findReference(store::Database& db, const QString& name);

/// Stores rate as the rate of the reference with rowId (a row id of 0 changes nothing). Traces "Updated
/// rate", or "Error updating rate!" and the cause; true when the statement ran.
[[nodiscard]] bool storeRate(store::Database& db, qint64 rowId, int rate);

/// Adds a reference (name already cleaned of apostrophes) and gives its row id, 0 on failure. Traces
/// "Added Rec:", or "Error adding to Refs, illegal characters in " and the cause.
qint64 addReference(store::Database& db, const QString& name, int rate);

/// The name with every apostrophe removed; nothing else changes.
QString withoutApostrophes(const QString& text);

/// Traces "Quote at:" and the 1-based position of the first apostrophe, when there is one.
void traceFirstApostrophe(const QString& text);

/// Whether a name is blank: empty or only spaces.
bool isBlankName(const QString& name);

/// What registering a timer's reference did.
struct Registration {
    qint64 rowId = 0;        ///< the reference's row id, 0 when it could not be added
    bool added = false;      ///< it was new, so the lists must be refilled
    bool failed = false;     ///< it could not be looked up: nothing was added, and the action must fail
    bool rateFailed = false; ///< the rate given could not be stored (the rest went on)
};

/// Makes sure a reference named name (cleaned, not blank) exists: an existing one takes rate when it
/// is above 0, a missing one is added with it. A look-up that fails adds nothing: taking it for "no such
/// reference" would add a second one of the same name.
Registration registerReference(store::Database& db, const QString& name, int rate);

} // namespace timing
