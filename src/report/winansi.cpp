#include "report/winansi.h"

#include <QList>
#include <QStringView>

#include <array>

namespace report {

namespace {

// The bytes 0x80 to 0x9F, where Windows-1252 departs from Latin-1; 0 marks the five bytes it leaves unused.
constexpr std::array<char16_t, 32> HighControlBlock = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character the code page has, or 0 when it lacks it.
char directByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] != 0 && HighControlBlock[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return 0;
}

// A compatibility decomposition is independent of the locale, unlike iconv's transliteration; dropping
// its combining marks leaves the base letters.
void appendNearest(QByteArray& out, char32_t c)
{
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QByteArray nearest;
    for (const char32_t part : decomposed.toUcs4()) {
        if (QChar::isMark(part))
            continue;
        const char byte = directByte(part);
        if (byte == 0) {
            nearest.clear();
            break;
        }
        nearest.append(byte);
    }
    if (nearest.isEmpty())
        out.append('?');
    else
        out.append(nearest);
}

} // namespace

QByteArray toWinAnsi(const QString& text)
{
    QByteArray out;
    toWinAnsi(text, out);
    return out;
}

void toWinAnsi(const QString& text, QByteArray& out)
{
    const QStringView view(text);
    out.resize(view.size());
    // Most texts are Latin-1 without its C1 controls, where a character is its own byte: those are copied
    // straight, and the first other character hands the rest to the general loop.
    char* const start = out.data();
    char* at = start;
    qsizetype i = 0;
    for (; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (c >= 0x100 || (c >= 0x80 && c < 0xA0))
            break;
        *at++ = static_cast<char>(c);
    }
    if (i == view.size())
        return;
    out.truncate(at - start);
    for (; i < view.size(); ++i) {
        char32_t c = view[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(view[i], view[i + 1]);
            ++i;
        }
        const char byte = directByte(c);
        if (byte != 0 || c == 0)
            out.append(byte);
        else
            appendNearest(out, c);
    }
}

} // namespace report
