#pragma once

#include <QString>

namespace store {

struct Settings;

/// The preferences file's name, relative to the data folder (the current directory).
inline const QString timerIniName = QStringLiteral("timer.ini");

/// The value of key in an ini text: keys match without regard to case, blanks and tabs around keys and
/// values are ignored, ";" lines are comments, and nothing after the first "[" line is found.
/// Empty when the key is missing.
QString iniValue(const QString& iniText, const QString& key);

/// The leading decimal number of a text (blanks skipped, optional sign, digits, optional fraction);
/// 0 when there is none.
double leadingNumber(const QString& text);

/// Reads WinX, WinY, Backup and CSVPath from the file at path into settings. When the file cannot be
/// opened, marks the window as centred and leaves the rest as it is. A UTF-8 byte-order mark makes the
/// file read as UTF-8; otherwise it is in the system's 8-bit encoding.
void loadPreferences(const QString& path, Settings& settings);

/// The file's text: "Key = value" lines ending in CR LF, CSVPath only when asked.
QByteArray preferencesText(const Settings& settings, bool includeCsvPath);

/// Writes preferencesText() to path through a temporary file renamed into place, so a crash never
/// leaves half a file; false (and the old file untouched) when it cannot be written.
bool writePreferences(const QString& path, const Settings& settings, bool includeCsvPath);

} // namespace store
