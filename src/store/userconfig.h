#pragma once

#include <QString>

namespace store {

/// The program's own preferences beyond timer.ini: $XDG_CONFIG_HOME/verdalo/verdalo.conf (usually
/// ~/.config/verdalo/verdalo.conf), an INI file read with QSettings.
QString userConfigPath();

/// Minutes without input after which time away is asked about, when no IdleMinutes key says otherwise.
inline constexpr int defaultIdleMinutes = 10;

/// The IdleMinutes key of the file at path: a whole number of minutes, 0 for never. A missing file or
/// key gives defaultIdleMinutes, and so does a value that is no such number (with a trace line).
int readIdleMinutes(const QString& path);

} // namespace store
