#pragma once

#include <QString>

namespace report {

/// The ISO 4217 code of a common currency symbol ("€" gives "EUR", "₹" "INR", "zł" "PLN"); empty for a
/// symbol the table does not know, or one several currencies share ("kr", "$").
QString isoCodeOf(const QString& symbol);

/// Whether the PDF's fonts (WinAnsi) show every character of text as it is.
bool winAnsiShows(const QString& text);

/// Whether the PDF can write symbol: its fonts show it, or its ISO code stands in for it.
bool pdfCanWrite(const QString& symbol);

/// The symbol as the PDF writes it: as given when its fonts show it, else its ISO code ("₹" as "INR"),
/// else the general currency sign "¤", so an amount never reads as another currency's.
QString pdfCurrencyText(const QString& symbol);

} // namespace report
