#pragma once

#include "store/forward.h"

#include <QDate>
#include <QString>

#include <optional>

namespace timing {

/// Whether the job with rowId is there with durationMs: what settles a Save that was cut short. Nothing
/// when the look-up failed.
std::optional<bool> jobIsThere(store::Database& db, qint64 rowId, qint64 durationMs);

/// Writes one job: the reference's row id, the stored date of day, the exact milliseconds, not yet
/// reported, and the notes exactly as given. Traces the statement with its values and "Added Job", or
/// "Error adding!" and the cause; true when the row was written.
[[nodiscard]] bool recordJob(store::Database& db, qint64 refId, qint64 durationMs, const QString& notes,
                             const QDate& day);

} // namespace timing
