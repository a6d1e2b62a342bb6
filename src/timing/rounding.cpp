#include "timing/rounding.h"

#include "store/saturating.h"

#include <algorithm>
#include <cmath>

namespace timing {

qint64 roundDuration(qint64 milliseconds, int stepMinutes)
{
    // A negative stored duration (a damaged or edited file) counts as no time at all.
    milliseconds = std::max<qint64>(milliseconds, 0);
    if (stepMinutes <= 0)
        return milliseconds;
    const qint64 step = qint64(stepMinutes) * 60000;
    const float quotient = float(double(milliseconds) / double(step));
    return store::saturatingMultiply(store::clampedToInt64(std::ceil(double(quotient))), step);
}

qint64 costOf(qint64 milliseconds, qint64 hourlyRate)
{
    return store::saturatingMultiply(milliseconds, hourlyRate) / 60 / 1000 / 60;
}

} // namespace timing
