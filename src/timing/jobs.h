#pragma once

#include "store/forward.h"

#include <QDate>
#include <QString>

namespace timing {

/// Writes one job: the reference's row id, the stored date of day, the exact milliseconds, not yet
/// reported, and the notes. Traces the statement with its values and "Added Job", or "Error adding!" and
/// the cause; true when the row was written.
[[nodiscard]] bool recordJob(store::Database& db, qint64 refId, qint64 durationMs, const QString& notes,
                             const QDate& day);

} // namespace timing
