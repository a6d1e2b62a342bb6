#include "store/datetext.h"

#include <algorithm>

namespace store {

namespace {
struct Token {
    QStringView letters;
    int width;
    int (*field)(const QDateTime&);
};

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
                    i += 1 + token.letters.size();
                    matched = true;
                    break;
                }
            }
        }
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
    const QString day = storedDate.right(2);
    const QString month = storedDate.mid(4, 2);
    const QString year = storedDate.mid(2, 2);
    if (dateFormat == dayFirstFormat)
        return day + u'/' + month + u'/' + year;
    return month + u'/' + day + u'/' + year;
}

QString durationText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    QString out = QStringLiteral(" ");
    // Whole hours, never wrapped at a day: a week of work reads 168 hours, not none.
    appendNumber(out, seconds / 3600, 2);
    out += u':';
    appendNumber(out, (seconds / 60) % 60, 2);
    out += u':';
    appendNumber(out, seconds % 60, 2);
    return out;
}

QString dateFormatForPattern(const QString& shortDatePattern)
{
    return shortDatePattern.startsWith(u'd') ? dayFirstFormat : monthFirstFormat;
}

} // namespace store
