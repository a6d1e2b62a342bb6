/*
 * Reads integers from text: wholeNumber() takes the leading digits it finds and saturates at the
 * 64-bit limits, wholeNumber32() narrows that result, and isPlainDigits() accepts or refuses a
 * text as a whole.
 */
#include "store/wholenumber.h"

#include <algorithm>
#include <limits>

namespace store {

namespace {
// Only ASCII digits count: a full-width or Arabic-Indic digit ends the number.
int asciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    // Letters give 10 to 15 whatever the base; the caller's comparison with base ends a decimal or
    // binary number at them.
    if (u >= u'a' && u <= u'f')
        return 10 + (u - u'a');
    if (u >= u'A' && u <= u'F')
        return 10 + (u - u'A');
    return -1;
}
} // namespace

qint64 wholeNumber(const QString& text)
{
    const QChar* const chars = text.constData();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (chars[i] == u' ' || chars[i] == u'\t'))
        ++i;
    // The sign comes before the base mark: "-$1F" gives -31, but "$-1F" gives 0.
    bool negative = false;
    if (i < n && (chars[i] == u'+' || chars[i] == u'-')) {
        negative = chars[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && chars[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && chars[i] == u'%') {
        base = 2;
        ++i;
    }
    // Accumulate as a negative number so the most negative value fits; a step past it saturates.
    constexpr qint64 minValue = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < n; ++i) {
        const int digit = asciiDigit(chars[i]);
        if (digit < 0 || digit >= base)
            break;
        if (value == minValue)
            continue;
        // The built-ins store a wrapped result on overflow, so value must be set again.
        if (__builtin_mul_overflow(value, qint64(base), &value) || __builtin_sub_overflow(value, qint64(digit), &value))
            value = minValue;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart: 9223372036854775808 gives 9223372036854775807.
    return value == minValue ? std::numeric_limits<qint64>::max() : -value;
}

int wholeNumber32(const QString& text)
{
    const qint64 value = wholeNumber(text);
    // Clamping comes before the cast: 3000000000 gives 2147483647.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isPlainDigits(const QString& text)
{
    // "12a" is refused here, while wholeNumber() reads it as 12.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace store
