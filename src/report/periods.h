#pragma once

#include <QDate>

#include <vector>

namespace report {

/// The days a summary covers, both ends included.
struct Period {
    QDate from;
    QDate to;
    bool operator==(const Period&) const = default;
};

/// The periods offered by name, each around a given today.
enum class PeriodKind { ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear };

/// The period of kind around today; weeks begin on firstDayOfWeek (the locale's QLocale::firstDayOfWeek()).
Period periodOf(PeriodKind kind, QDate today, Qt::DayOfWeek firstDayOfWeek);

/// What a summary's columns add up.
enum class BucketKind { Day, Week, Month };

/// The bucket that suits a period: days up to a month (31 days), weeks up to a quarter (92 days), months
/// beyond.
BucketKind defaultBucketKind(const Period& period);

/// The days of one column, within the period: the first and last week or month of a period are cut to it.
struct Bucket {
    QDate first;
    QDate last;
    bool operator==(const Bucket&) const = default;
};

/// The period's buckets in date order; none when the period is empty or invalid (from after to).
std::vector<Bucket> bucketsOf(const Period& period, BucketKind kind, Qt::DayOfWeek firstDayOfWeek);

} // namespace report
