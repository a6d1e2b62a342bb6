#pragma once

#include <QDateTime>
#include <QString>

namespace store {

/// The date formats a run can be in, chosen at start-up from the system's short-date pattern.
inline const QString dayFirstFormat = QStringLiteral("dd/mm/yy");
inline const QString monthFirstFormat = QStringLiteral("mm/dd/yy");

/// pattern with %yyyy, %mm, %dd, %hh, %ii and %ss (any letter case) replaced by the fields of value, two
/// digits each but the four of the year; everything else, and a % that begins no token, copied unchanged.
QString formatDate(const QString& pattern, const QDateTime& value);

/// The eight-digit stored date (year, month, day) of the day of value; the time of day is dropped.
QString storedDateOf(const QDateTime& value);
QString storedDateOf(const QDate& day);

/// The display date (dd/mm/yy or mm/dd/yy, as dateFormat says) of a stored date, taken by position:
/// parts beyond the end of a shorter text are empty.
QString displayDateOf(const QString& storedDate, const QString& dateFormat);

/// " hh:mm:ss" for a number of milliseconds: whole seconds only; the hours are all the whole hours, two
/// digits at least (" 25:00:00", " 168:00:00"). A negative number counts as 0.
QString durationText(qint64 milliseconds);

/// durationText(milliseconds) appended to out, for building a longer line without a text of its own.
void appendDurationText(QString& out, qint64 milliseconds);

/// "dd/mm/yy" when the system's short-date pattern begins with a lower-case d, "mm/dd/yy" otherwise.
QString dateFormatForPattern(const QString& shortDatePattern);

} // namespace store
