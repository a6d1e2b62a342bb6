#include "timing/rounding.h"

#include <cmath>

namespace timing {

qint64 roundDuration(qint64 milliseconds, int stepMinutes)
{
    if (stepMinutes <= 0)
        return milliseconds;
    const qint64 step = qint64(stepMinutes) * 60000;
    const float quotient = float(double(milliseconds) / double(step));
    return qint64(std::ceil(quotient)) * step;
}

qint64 costOf(qint64 milliseconds, qint64 hourlyRate)
{
    return milliseconds * hourlyRate / 60 / 1000 / 60;
}

} // namespace timing
