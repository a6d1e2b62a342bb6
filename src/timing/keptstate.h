#pragma once

#include "timing/stopwatch.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace timing {

/// The file, in the data folder, that keeps both timers across runs.
inline const QString keptStateName = QStringLiteral("timers.state");

/// One timer as it is kept: its readings and what its fields held.
struct KeptTimer {
    KeptReadings readings;
    QString reference;
    QString rate;
    QString notes;
    /// Stopped only: the row id of the job a Save was writing when this was kept, 0 when none. At the
    /// next start the job is looked for: there, the Save went through and the timer is Idle; not there,
    /// the timer is still Stopped and may be saved again.
    qint64 savingJob = 0;
};

/// Timer 1, then Timer 2.
using KeptTimers = std::array<KeptTimer, 2>;

/// The file's text: a small JSON document a person can read, the running moment in ISO 8601 (UTC).
QByteArray keptTimersText(const KeptTimers& timers);

/// The timers of a file's text; nothing when it is not such a text, or any value is missing or out of
/// its range.
std::optional<KeptTimers> parseKeptTimers(const QByteArray& text);

enum class KeptLoad {
    Missing, ///< no file: both timers start Idle
    Loaded,
    Damaged, ///< unreadable, not a state file or not a regular file (a FIFO): ignored, traced, and renamed
             ///< to the same name + ".bad" (the trace says when it could not be)
};

struct KeptLoadResult {
    KeptLoad outcome = KeptLoad::Missing;
    KeptTimers timers;
};

/// Reads the kept timers from path; a file that cannot be read or understood is moved aside, never used.
KeptLoadResult loadKeptTimers(const QString& path);

/// Writes the kept timers to path whole or not at all; false (and a trace line naming the cause) when it
/// could not, the cause in why when given.
bool writeKeptTimers(const QString& path, const KeptTimers& timers, QString* why = nullptr);

} // namespace timing
