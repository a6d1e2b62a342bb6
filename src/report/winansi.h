#pragma once

#include <QByteArray>
#include <QString>

namespace report {

/// Text as the standard Type 1 fonts print it: Windows-1252 (WinAnsi) bytes, one per character. A character
/// that code page lacks prints as its nearest letters where it has them (ť as t, the ligature ﬁ as fi) and as "?"
/// otherwise; the result never depends on the process locale.
QByteArray toWinAnsi(const QString& text);

/// The same written into out, replacing what it held; out keeps its storage, so converting many texts
/// into one buffer allocates only when a text is longer than any before.
void toWinAnsi(const QString& text, QByteArray& out);

} // namespace report
