#pragma once

#include <QString>

namespace store {

/// The leading integer of a text: blanks and tabs skipped, an optional sign, then decimal digits up to the
/// first other character ("$" introduces hexadecimal digits, "%" binary ones). No digits give 0. A value
/// beyond the 64-bit range is taken as the nearest 64-bit limit.
qint64 wholeNumber(const QString& text);

/// wholeNumber() held to the 32-bit signed range, for the settings and rates that are 32-bit.
int wholeNumber32(const QString& text);

/// Whether text is a non-empty run of the digits 0 to 9 and nothing else.
bool isPlainDigits(const QString& text);

} // namespace store
