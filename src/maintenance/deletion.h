#pragma once

#include "store/forward.h"

#include <QDate>

namespace maintenance {

/// Deletes one reference and all of its jobs together: either both go or neither does. Traces
/// "Deleted Rec:" and "Jobs deleted", or "Error deleting!" and the cause. True when both went; on failure
/// the database's last error says why.
[[nodiscard]] bool deleteReference(store::Database& db, qint64 rowId);

/// Deletes every reference and every job together; the settings row stays. Traces "Deleted all refs
/// records!" and "All Jobs deleted", or "Error deleting all!" and the cause. True when both went.
[[nodiscard]] bool deleteAll(store::Database& db);

/// Deletes the jobs saved before day; the jobs of day itself stay, and a failure deletes none. Traces "All
/// Jobs deleted before date", or "Error deleting before date!" and the cause. True when they went.
[[nodiscard]] bool deleteJobsBefore(store::Database& db, const QDate& day);

} // namespace maintenance
