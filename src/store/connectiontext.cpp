#include "store/connectiontext.h"

#include <QList>
#include <QUrl>

#include <algorithm>

namespace store {

namespace {
const QString mask = QStringLiteral("****");

// A part of the text, from its first character up to (not including) its last.
struct Span {
    qsizetype from;
    qsizetype to;
};

// The text as libpq reads it, as far as the passwords in it go.
struct Scan {
    QList<Span> secrets;       // the passwords' values, none of them empty
    qsizetype maskedFrom = -1; // where a text that stopped being readable is masked to its end
    bool readable = true;      // read to its end without an error libpq would give
    bool uri = false;
    int pairs = 0; // keyword=value pairs read
};

bool isSecretKey(const QString& key)
{
    return key == QLatin1String("password") || key == QLatin1String("sslpassword");
}

qsizetype uriPrefixLength(const QString& text)
{
    for (const QLatin1String prefix : {QLatin1String("postgresql://"), QLatin1String("postgres://")}) {
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return prefix.size();
    }
    return 0;
}

// libpq takes the user and password from before the first @ that comes before the first /, and
// parameters after a ?, keywords percent-decoded as values are.
void scanUri(const QString& text, qsizetype start, Scan& scan)
{
    scan.uri = true;
    qsizetype p = start;
    while (p < text.size() && text[p] != u'@' && text[p] != u'/')
        ++p;
    qsizetype rest = start;
    if (p < text.size() && text[p] == u'@') {
        const qsizetype colon = text.indexOf(u':', start);
        if (colon >= 0 && colon < p && colon + 1 < p)
            scan.secrets.append({colon + 1, p});
        rest = p + 1;
    }
    const qsizetype query = text.indexOf(u'?', rest);
    if (query < 0)
        return;
    qsizetype from = query + 1;
    while (from <= text.size()) {
        qsizetype to = text.indexOf(u'&', from);
        if (to < 0)
            to = text.size();
        const qsizetype equals = text.indexOf(u'=', from);
        if (equals >= 0 && equals < to && equals + 1 < to &&
            isSecretKey(QUrl::fromPercentEncoding(text.mid(from, equals - from).toUtf8())))
            scan.secrets.append({equals + 1, to});
        from = to + 1;
    }
}

bool mayHidePassword(const QString& text, qsizetype from)
{
    return text.indexOf(QLatin1String("password"), from, Qt::CaseInsensitive) >= 0;
}

// keyword = value pairs apart by spaces; a value is quoted with ' where it holds spaces, and a backslash
// takes the next character as it is, inside quotes or not.
void scanPairs(const QString& text, Scan& scan)
{
    const qsizetype size = text.size();
    qsizetype p = 0;
    const auto skipSpaces = [&] {
        while (p < size && text[p].isSpace())
            ++p;
    };
    const auto stop = [&](qsizetype from, bool secret) {
        scan.readable = false;
        if (secret || mayHidePassword(text, from))
            scan.maskedFrom = from;
    };
    for (;;) {
        skipSpaces();
        if (p >= size)
            return;
        const qsizetype keyStart = p;
        while (p < size && !text[p].isSpace() && text[p] != u'=')
            ++p;
        const QString key = text.mid(keyStart, p - keyStart);
        skipSpaces();
        if (key.isEmpty() || p >= size || text[p] != u'=')
            return stop(keyStart, false);
        ++p;
        skipSpaces();
        const qsizetype valueStart = p;
        bool empty = true;
        if (p < size && text[p] == u'\'') {
            ++p;
            bool closed = false;
            while (p < size) {
                if (text[p] == u'\\' && p + 1 < size) {
                    p += 2;
                    empty = false;
                    continue;
                }
                if (text[p] == u'\'') {
                    ++p;
                    closed = true;
                    break;
                }
                ++p;
                empty = false;
            }
            if (!closed)
                return stop(valueStart, isSecretKey(key));
        } else {
            while (p < size && !text[p].isSpace()) {
                p += text[p] == u'\\' && p + 1 < size ? 2 : 1;
                empty = false;
            }
        }
        ++scan.pairs;
        if (isSecretKey(key) && !empty)
            scan.secrets.append({valueStart, p});
    }
}

Scan scan(const QString& text)
{
    Scan result;
    if (const qsizetype prefix = uriPrefixLength(text))
        scanUri(text, prefix, result);
    else
        scanPairs(text, result);
    return result;
}

bool holdsControlCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}
} // namespace

bool isConnectionText(const QString& text)
{
    if (text.trimmed().isEmpty() || holdsControlCharacters(text))
        return false;
    const Scan read = scan(text);
    return read.uri || (read.readable && read.pairs > 0);
}

bool holdsPassword(const QString& text)
{
    const Scan read = scan(text);
    return !read.secrets.isEmpty() || read.maskedFrom >= 0;
}

QString withPasswordMasked(const QString& text)
{
    const Scan read = scan(text);
    QString shown = read.maskedFrom >= 0 ? text.left(read.maskedFrom) + mask : text;
    // From the last to the first, so the earlier spans keep their places.
    for (auto span = read.secrets.crbegin(); span != read.secrets.crend(); ++span) {
        if (read.maskedFrom < 0 || span->to <= read.maskedFrom)
            shown.replace(span->from, span->to - span->from, mask);
    }
    return shown;
}

} // namespace store
