#pragma once

#include <QtGlobal>

namespace timing {

/// A duration in milliseconds rounded up to whole steps of stepMinutes (0 or less: unchanged). The
/// quotient is taken to single precision before rounding up, so a duration a hair above a whole number
/// of steps counts as that number. A negative duration counts as 0; the result saturates.
qint64 roundDuration(qint64 milliseconds, int stepMinutes);

/// The cost in whole currency units of milliseconds at an hourly rate, each division truncating; the
/// product saturates.
qint64 costOf(qint64 milliseconds, qint64 hourlyRate);

} // namespace timing
