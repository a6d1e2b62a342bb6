#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace store {
class Database;
}

namespace timing {

/// One row of refs as the lists show it: the rate as stored (empty when absent) and the row id.
struct Reference {
    QString name;
    QString rate;
    qint64 rowId = 0;
};

/// Every reference, ordered by the upper-case name; nothing when the query fails.
std::optional<std::vector<Reference>> listReferences(store::Database& db);

/// Modes of lookUpName(): above 0 sets the found reference's rate to the mode and gives its row id.
inline constexpr int rowIdOnly = 0;
inline constexpr int rateOnly = -1;

/// Finds the reference named exactly name (case and spaces count). Mode 0 gives its row id, a negative
/// mode its rate, a positive mode stores the mode as its rate (tracing "Updated rate" or "Error updating
/// rate!") and gives its row id. 0 when there is no such reference or the query fails; when several
/// rows match, the last one decides. failed, when given, tells the two apart: it is set when the query
/// could not be run or read to its end (a lock that did not clear), and then no rate is stored.
qint64 lookUpName(store::Database& db, const QString& name, int mode, bool* failed = nullptr);

/// Adds a reference (name already cleaned of apostrophes) and gives its row id, 0 on failure. Traces
/// "Added Rec:" or "Error adding to Refs, illegal characters in ".
qint64 addReference(store::Database& db, const QString& name, int rate);

/// The name with every apostrophe removed; nothing else changes.
QString withoutApostrophes(const QString& text);

/// Traces "Quote at:" and the 1-based position of the first apostrophe, when there is one.
void traceFirstApostrophe(const QString& text);

/// Whether a name is blank: empty or only spaces.
bool isBlankName(const QString& name);

/// What registering a timer's reference did.
struct Registration {
    qint64 rowId = 0;    ///< the reference's row id, 0 when it could not be added
    bool added = false;  ///< it was new, so the lists must be refilled
    bool failed = false; ///< it could not be looked up: nothing was added, and the action must fail
};

/// Makes sure a reference named name (cleaned, not blank) exists: an existing one takes rate when it
/// is above 0, a missing one is added with it. A look-up that fails adds nothing: taking it for "no such
/// reference" would add a second one of the same name.
Registration registerReference(store::Database& db, const QString& name, int rate);

} // namespace timing
