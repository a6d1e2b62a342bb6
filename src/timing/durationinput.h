#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace timing {

/// The longest duration a job or a timer's reading may be set to: 10,000 hours.
inline constexpr qint64 longestSetDurationMs = 10000LL * 3600 * 1000;

/// A duration read from what the user typed: the milliseconds, or why it was refused (in the user's
/// language, one sentence, for showing at the field).
struct DurationInput {
    std::optional<qint64> ms;
    QString reason; // empty when ms holds a value
    explicit operator bool() const { return ms.has_value(); }
};

/// "1:30" (1 h 30 min), "1:30:15", "90m", "1h30m", "45s", "2h", "1h 30m" (spaces anywhere around the
/// parts), or a span of the day "9:15-11:40" (an end before the start goes over midnight). 0 and more than
/// longestSetDurationMs are refused, as is anything else.
DurationInput parseDuration(const QString& text);

/// "H:MM:SS" with all the hours ("0:04:12", "125:00:00"): what the command line prints and an editor
/// proposes.
QString durationInputText(qint64 ms);

} // namespace timing
