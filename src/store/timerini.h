#pragma once

#include <QString>

namespace store {

struct Settings;

/// The preferences file's name, relative to the data folder (the current directory).
inline const QString timerIniName = QStringLiteral("timer.ini");

/// Reads WinX, WinY, Backup and CSVPath from the file at path into settings. When the file cannot be
/// opened, marks the window as centred and leaves the rest as it is. A UTF-8 byte-order mark makes the
/// file read as UTF-8; otherwise it is in the system's 8-bit encoding.
void loadPreferences(const QString& path, Settings& settings);

/// The file's text: "Key = value" lines ending in CR LF, CSVPath only when asked.
QByteArray preferencesText(const Settings& settings, bool includeCsvPath);

/// Writes preferencesText() to path through a temporary file renamed into place, so a crash never
/// leaves half a file; false (and the old file untouched) when it cannot be written, with the system's
/// cause in why when given.
bool writePreferences(const QString& path, const Settings& settings, bool includeCsvPath, QString* why = nullptr);

} // namespace store
