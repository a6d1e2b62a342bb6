#include "report/currency.h"

#include "report/winansi.h"

#include <QStringView>

#include <array>
#include <utility>

namespace report {

namespace {
struct CodeOf {
    const char16_t* symbol;
    const char* code;
};

// Symbols that stand for one currency each; those several share ($, kr, ¥ for the yen and the yuan) have no
// code here and are written as given, which the fonts show. The ones the fonts cannot show are what it is for.
constexpr std::array<CodeOf, 30> codes = {{
    {u"€", "EUR"},  {u"£", "GBP"},  {u"₹", "INR"},   {u"₽", "RUB"}, {u"₩", "KRW"},  {u"₪", "ILS"},
    {u"₺", "TRY"},  {u"₴", "UAH"},  {u"₱", "PHP"},   {u"₫", "VND"},   {u"₦", "NGN"},  {u"฿", "THB"},
    {u"zł", "PLN"}, {u"Kč", "CZK"}, {u"CHF", "CHF"}, {u"₼", "AZN"}, {u"₸", "KZT"},  {u"₾", "GEL"},
    {u"₡", "CRC"},  {u"₲", "PYG"},  {u"₵", "GHS"},   {u"₭", "LAK"},   {u"₮", "MNT"},  {u"৳", "BDT"},
    {u"₨", "PKR"},  {u"лв", "BGN"}, {u"ден", "MKD"}, {u"дин", "RSD"}, {u"Ft", "HUF"}, {u"R$", "BRL"},
}};
} // namespace

QString isoCodeOf(const QString& symbol)
{
    for (const CodeOf& entry : codes) {
        if (QStringView(entry.symbol) == symbol)
            return QString::fromLatin1(entry.code);
    }
    return {};
}

bool winAnsiShows(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Latin-1's printable characters are their own bytes; beyond them only the code page's 27 extras at
        // 0x80 to 0x9F are shown as they are, since the nearest letters it falls back to are plain ASCII.
        if (u < 0x100) {
            if (u < 0x20 || (u >= 0x7F && u < 0xA0))
                return false;
            continue;
        }
        const QByteArray byte = toWinAnsi(QString(c));
        if (byte.size() != 1 || quint8(byte[0]) < 0x80 || quint8(byte[0]) >= 0xA0)
            return false;
    }
    return true;
}

bool pdfCanWrite(const QString& symbol)
{
    return winAnsiShows(symbol) || !isoCodeOf(symbol).isEmpty();
}

QString pdfCurrencyText(const QString& symbol)
{
    if (winAnsiShows(symbol))
        return symbol;
    if (QString code = isoCodeOf(symbol); !code.isEmpty())
        return code;
    return QStringLiteral("¤");
}

} // namespace report
