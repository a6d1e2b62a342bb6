/*
 * Works out the first and last day of a named period and splits a period into consecutive buckets,
 * by calendar arithmetic alone. No state is kept: today and the first weekday come from the
 * caller.
 */
#include "report/periods.h"

#include <algorithm>

namespace report {

namespace {
QDate weekStartOf(QDate day, Qt::DayOfWeek firstDayOfWeek)
{
    // Adding 7 keeps the remainder non-negative: for a Wednesday (3) and weeks from Sunday (7), (3
    // - 7 + 7) % 7 steps back 3 days.
    return day.addDays(-((day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7));
}

QDate monthStartOf(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate monthEndOf(QDate day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}
} // namespace

Period periodOf(PeriodKind kind, QDate today, Qt::DayOfWeek firstDayOfWeek)
{
    switch (kind) {
    case PeriodKind::ThisWeek: {
        const QDate start = weekStartOf(today, firstDayOfWeek);
        return {start, start.addDays(6)};
    }
    case PeriodKind::LastWeek: {
        const QDate start = weekStartOf(today, firstDayOfWeek).addDays(-7);
        return {start, start.addDays(6)};
    }
    case PeriodKind::ThisMonth:
        return {monthStartOf(today), monthEndOf(today)};
    case PeriodKind::LastMonth: {
        // The day before this month's first is last month's end, in January too, where the year
        // changes.
        const QDate day = monthStartOf(today).addDays(-1);
        return {monthStartOf(day), day};
    }
    case PeriodKind::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    }
    return {};
}

BucketKind defaultBucketKind(const Period& period)
{
    // Both ends count, so 1 to 31 January is 30 + 1 = 31 days and still gets day buckets.
    const qint64 days = period.from.daysTo(period.to) + 1;
    if (days <= 31)
        return BucketKind::Day;
    if (days <= 92)
        return BucketKind::Week;
    return BucketKind::Month;
}

std::vector<Bucket> bucketsOf(const Period& period, BucketKind kind, Qt::DayOfWeek firstDayOfWeek)
{
    std::vector<Bucket> buckets;
    if (!period.from.isValid() || !period.to.isValid() || period.from > period.to)
        return buckets;
    for (QDate first = period.from; first <= period.to;) {
        QDate last = first;
        if (kind == BucketKind::Week)
            last = weekStartOf(first, firstDayOfWeek).addDays(6);
        else if (kind == BucketKind::Month)
            last = monthEndOf(first);
        // A period starting on a Wednesday, with weeks from Monday, gets a five-day first bucket;
        // later ones start on Mondays.
        last = std::min(last, period.to);
        buckets.push_back({first, last});
        first = last.addDays(1);
    }
    return buckets;
}

} // namespace report
