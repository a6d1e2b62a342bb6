/*
 * Turns a typed duration into milliseconds, and milliseconds back into text that can be edited.
 * parseDuration() splits the text into tokens, and reading() chooses by their shape between a
 * range of two times, a clock form and a form with units. The range and clock forms share
 * clockReading(). A refusal is passed back up as a result without ms that carries the translated
 * reason, and the limits on the final length are applied once, at the end.
 */
#include "timing/durationinput.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace timing {

namespace {

constexpr qint64 secondMs = 1000;
constexpr qint64 minuteMs = 60 * secondMs;
constexpr qint64 hourMs = 60 * minuteMs;
constexpr qint64 dayMs = 24 * hourMs;
// Any number past this is far beyond the longest duration in every unit; held there, the sums cannot overflow.
constexpr qint64 numberCap = 100'000'000'000LL;

// The digit count is kept beside the value because "5" and "05" are equal as numbers, yet only the
// second may follow a colon.
struct Token {
    enum Kind { Number, Letter, Colon, Dash, Point, Other };
    Kind kind = Other;
    qint64 value = 0; // Number: its value, held at numberCap
    int digits = 0;   // Number: the digits as typed
    QChar letter;     // Letter: lower case
};

Token tokenOf(Token::Kind kind, QChar letter = QChar())
{
    Token token;
    token.kind = kind;
    token.letter = letter;
    return token;
}

// Blanks leave no token but do end a number: "1 : 30" reads like "1:30", while "1 30" gives two
// numbers in a row, which is refused later.
std::vector<Token> tokensOf(const QString& text)
{
    std::vector<Token> tokens;
    bool inNumber = false;
    for (const QChar ch : text) {
        if (ch >= u'0' && ch <= u'9') {
            if (!inNumber)
                tokens.push_back(tokenOf(Token::Number));
            // inNumber is true only while the last token is a Number, so back() is the one being
            // typed.
            Token& number = tokens.back();
            number.value = std::min(number.value * 10 + (ch.unicode() - u'0'), numberCap);
            ++number.digits;
            inNumber = true;
            continue;
        }
        inNumber = false;
        if (ch.isSpace())
            continue;
        if (ch == u':')
            tokens.push_back(tokenOf(Token::Colon));
        // A hyphen, or the dash and minus sign a keyboard layout or a paste may give.
        else if (ch == u'-' || ch == QChar(0x2013) || ch == QChar(0x2212))
            tokens.push_back(tokenOf(Token::Dash));
        else if (ch == u'.' || ch == u',')
            tokens.push_back(tokenOf(Token::Point));
        else if (ch.isLetter())
            tokens.push_back(tokenOf(Token::Letter, ch.toLower()));
        else
            tokens.push_back(tokenOf(Token::Other));
    }
    return tokens;
}

QString exampleReason()
{
    return QCoreApplication::translate("Verdalo", "Type a duration such as 1:30, 90m or 9:15-11:40");
}

QString colonReason()
{
    return QCoreApplication::translate("Verdalo", "Minutes and seconds after a colon take two digits, 00 to 59");
}

DurationInput refused(const QString& reason)
{
    return {std::nullopt, reason};
}

// An index past the end gives false, so callers may look ahead without checking the size.
bool isNumber(const std::vector<Token>& tokens, size_t at)
{
    return at < tokens.size() && tokens[at].kind == Token::Number;
}

// "H:MM" or "H:MM:SS" over the whole of tokens; maxHours bounds the hours (a time of day's 23), 0 for none.
DurationInput clockReading(const std::vector<Token>& tokens, qint64 maxHours)
{
    const size_t n = tokens.size();
    if ((n != 3 && n != 5) || !isNumber(tokens, 0))
        return refused(exampleReason());
    // Each round takes a colon and the number after it: one round for H:MM, two for H:MM:SS.
    for (size_t i = 1; i < n; i += 2) {
        if (tokens[i].kind != Token::Colon || !isNumber(tokens, i + 1))
            return refused(exampleReason());
        // "1:5" is refused rather than guessed to be 1:05 or 1:50.
        if (tokens[i + 1].digits != 2 || tokens[i + 1].value >= 60)
            return refused(colonReason());
    }
    const qint64 hours = tokens[0].value;
    // The digit count refuses a padded hour such as "009:15", whose value alone would pass.
    if (maxHours > 0 && (hours > maxHours || tokens[0].digits > 2))
        return refused(QCoreApplication::translate("Verdalo", "A time of day must be from 0:00 to 23:59"));
    const qint64 seconds = n == 5 ? tokens[4].value : 0;
    // "1:30" gives 1 * 3,600,000 + 30 * 60,000 = 5,400,000 ms.
    return {hours * hourMs + tokens[2].value * minuteMs + seconds * secondMs, {}};
}

// "2h", "90m", "1h 30m 15s": each unit at most once, hours before minutes before seconds. "1h30", as French
// writes an hour and a half, takes the number after the hours as minutes.
DurationInput unitReading(const std::vector<Token>& tokens)
{
    // The position of a letter here is the index of its length in unitMs, so the two must keep the
    // same order.
    static const QString units = QStringLiteral("hms");
    static const qint64 unitMs[] = {hourMs, minuteMs, secondMs};
    qint64 ms = 0;
    qsizetype nextUnit = 0;
    size_t i = 0;
    while (i < tokens.size()) {
        if (!isNumber(tokens, i))
            return refused(exampleReason());
        const Token& number = tokens[i];
        if (i + 1 == tokens.size()) {
            // In "1h30" the last number has no unit and follows the h: 3,600,000 + 1,800,000 ms. A
            // bare "90" or "1m30" is refused.
            if (i > 0 && tokens[i - 1].letter == u'h' && number.digits <= 2 && number.value < 60)
                return {ms + number.value * minuteMs, {}};
            return refused(exampleReason());
        }
        const Token& unit = tokens[i + 1];
        const qsizetype which = unit.kind == Token::Letter ? units.indexOf(unit.letter) : -1;
        // One comparison covers three cases: an unknown unit is -1, and a repeated or misplaced
        // one lies below nextUnit. In "30m 1h" the m sets nextUnit to 2, and h is 0.
        if (which < nextUnit)
            return refused(exampleReason());
        ms += number.value * unitMs[which];
        nextUnit = which + 1;
        i += 2;
    }
    return {ms, {}};
}

DurationInput reading(const std::vector<Token>& tokens)
{
    if (tokens.empty())
        return refused(exampleReason());
    // This comes first so that "1.5h" or "1,5h" gets the reason about whole numbers instead of the
    // general example.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Point && i > 0 && isNumber(tokens, i - 1) && isNumber(tokens, i + 1))
            return refused(
                QCoreApplication::translate("Verdalo", "Type whole numbers, such as 1h30m for an hour and a half"));
    }
    // This must precede the search for a dash, which would take "-5m" for a range without a start.
    // A lone dash goes on to that search and gets the example.
    if (tokens.front().kind == Token::Dash && tokens.size() > 1)
        return refused(QCoreApplication::translate("Verdalo", "A duration must be more than 0"));

    const auto dash = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Dash; });
    // The split is at the first dash; a second one stays in the right half, where clockReading()
    // refuses it. For "22:30-1:15" the difference is -76,500,000 ms, and adding a day gives
    // 9,900,000 ms, or 2:45. Equal times give 0.
    if (dash != tokens.end()) {
        const DurationInput from = clockReading({tokens.begin(), dash}, 23);
        if (!from)
            return from;
        const DurationInput to = clockReading({dash + 1, tokens.end()}, 23);
        if (!to)
            return to;
        // An end before the start is on the next day.
        return {(*to.ms - *from.ms + dayMs) % dayMs, {}};
    }
    // A bare zero needs no unit. It is passed on as 0 so that parseDuration() answers with the
    // reason about more than 0.
    if (tokens.size() == 1 && isNumber(tokens, 0) && tokens[0].value == 0)
        return {0, {}};
    // Hours are not bounded here, so "120:00" is a valid reading; parseDuration() applies the
    // upper limit.
    if (tokens.size() > 1 && tokens[1].kind == Token::Colon)
        return clockReading(tokens, 0);
    return unitReading(tokens);
}

} // namespace

DurationInput parseDuration(const QString& text)
{
    DurationInput input = reading(tokensOf(text));
    if (!input)
        return input;
    // "0", "0:00" and "9:00-9:00" all arrive here as 0.
    if (*input.ms <= 0)
        return refused(QCoreApplication::translate("Verdalo", "A duration must be more than 0"));
    // The message spells the limit out, so it has to change together with longestSetDurationMs.
    if (*input.ms > longestSetDurationMs)
        return refused(QCoreApplication::translate("Verdalo", "A duration must be at most 10,000 hours"));
    return input;
}

QString durationInputText(qint64 ms)
{
    // A negative time shows as 0:00:00, and part of a second is dropped: 5,400,999 gives
    // "1:30:00". Hours are neither padded nor wrapped at 24.
    const qint64 seconds = std::max<qint64>(ms, 0) / secondMs;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace timing
