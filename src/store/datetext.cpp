/*
 * Turns dates and millisecond counts into text, with no state besides a constant token table.
 * formatDate() walks a pattern and replaces its % tokens from that table; storedDateOf() is one
 * fixed pattern run through it, so with four-digit years stored dates sort by date as plain text.
 * displayDateOf() cuts such a text by position without parsing it. Both duration functions fill a
 * stack buffer through writeDurationText() and differ only in where the text goes.
 */
#include "store/datetext.h"

#include <algorithm>

namespace store {

namespace {
struct Token {
    QStringView letters;
    int width;
    int (*field)(const QDateTime&);
};

// No entry's letters begin another's, so the order of the table does not matter.
const Token tokens[] = {
    {u"yyyy", 4, [](const QDateTime& v) { return v.date().year(); }},
    {u"mm", 2, [](const QDateTime& v) { return v.date().month(); }},
    {u"dd", 2, [](const QDateTime& v) { return v.date().day(); }},
    {u"hh", 2, [](const QDateTime& v) { return v.time().hour(); }},
    {u"ii", 2, [](const QDateTime& v) { return v.time().minute(); }},
    {u"ss", 2, [](const QDateTime& v) { return v.time().second(); }},
};

void appendNumber(QString& out, qint64 value, int width)
{
    // Pads but never cuts: 7 at width 2 gives 07, while a five-digit year keeps all its digits.
    out += QString::number(value).rightJustified(width, u'0');
}
} // namespace

QString formatDate(const QString& pattern, const QDateTime& value)
{
    QString out;
    out.reserve(pattern.size() + 8);
    qsizetype i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        if (pattern[i] == u'%') {
            const QStringView rest = QStringView(pattern).mid(i + 1);
            for (const Token& token : tokens) {
                if (rest.startsWith(token.letters, Qt::CaseInsensitive)) {
                    appendNumber(out, token.field(value), token.width);
                    // Steps over the % and the letters together: %mm moves i by 3.
                    i += 1 + token.letters.size();
                    matched = true;
                    break;
                }
            }
        }
        // A % that begins no token lands here too, so i moves on every pass and the loop ends.
        if (!matched)
            out += pattern[i++];
    }
    return out;
}

QString storedDateOf(const QDateTime& value)
{
    return formatDate(QStringLiteral("%yyyy%mm%dd"), value);
}

QString storedDateOf(const QDate& day)
{
    return storedDateOf(QDateTime(day, QTime(0, 0)));
}

QString displayDateOf(const QString& storedDate, const QString& dateFormat)
{
    const QStringView stored(storedDate);
    // For 20240305 the day is 05, the month 03 and the year 24. These are views into storedDate;
    // only out allocates.
    const QStringView day = stored.right(2);
    const QStringView month = stored.mid(4, 2);
    const QStringView year = stored.mid(2, 2);
    const bool dayFirst = dateFormat == dayFirstFormat;
    const QStringView first = dayFirst ? day : month;
    const QStringView second = dayFirst ? month : day;
    // Built in place: one allocation, as this runs once for every job of a report.
    QString out(first.size() + second.size() + year.size() + 2, Qt::Uninitialized);
    QChar* at = out.data();
    at = std::copy(first.begin(), first.end(), at);
    *at++ = u'/';
    at = std::copy(second.begin(), second.end(), at);
    *at++ = u'/';
    std::copy(year.begin(), year.end(), at);
    return out;
}

namespace {
// " hh:mm:ss" into the 24 chars at out; gives the number written.
qsizetype writeDurationText(char16_t* out, qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    // Whole hours, never wrapped at a day: a week of work reads 168 hours, not none.
    qint64 hours = seconds / 3600;
    // Digits come out lowest first and are copied from the end: 168 is held as 8, 6, 1. The
    // largest qint64 makes 13 hour digits, so the text needs at most 20 of the 24 chars.
    char16_t hourDigits[20];
    int count = 0;
    do {
        hourDigits[count++] = char16_t(u'0' + hours % 10);
        hours /= 10;
    } while (hours > 0);
    // One zero is enough, since the loop above writes a digit even for 0 hours.
    if (count < 2)
        hourDigits[count++] = u'0';
    char16_t* at = out;
    *at++ = u' ';
    while (count > 0)
        *at++ = hourDigits[--count];
    const auto twoDigits = [&at](qint64 value) {
        *at++ = char16_t(u'0' + value / 10);
        *at++ = char16_t(u'0' + value % 10);
    };
    *at++ = u':';
    twoDigits((seconds / 60) % 60);
    *at++ = u':';
    twoDigits(seconds % 60);
    return at - out;
}
} // namespace

QString durationText(qint64 milliseconds)
{
    char16_t text[24];
    return QString(reinterpret_cast<const QChar*>(text), writeDurationText(text, milliseconds));
}

void appendDurationText(QString& out, qint64 milliseconds)
{
    char16_t text[24];
    out.append(reinterpret_cast<const QChar*>(text), writeDurationText(text, milliseconds));
}

QString dateFormatForPattern(const QString& shortDatePattern)
{
    return shortDatePattern.startsWith(u'd') ? dayFirstFormat : monthFirstFormat;
}

} // namespace store
