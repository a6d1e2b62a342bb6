#pragma once

#include "store/forward.h"

#include <QDate>

namespace maintenance {

/// Deletes one reference and all of its jobs together: either both go or neither does. Traces
/// "Deleted Rec:" and "Jobs deleted", or "Error deleting!". True when both went.
bool deleteReference(store::Database& db, qint64 rowId);

/// Deletes every reference and every job together; the settings row stays. Traces "Deleted all refs
/// records!" and "All Jobs deleted", or "Error deleting all!". True when both went.
bool deleteAll(store::Database& db);

/// Deletes the jobs saved before day; the jobs of day itself stay. Traces "All Jobs deleted before date"
/// or "Error deleting before date!".
bool deleteJobsBefore(store::Database& db, const QDate& day);

} // namespace maintenance
