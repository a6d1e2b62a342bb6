#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace store {

/// The program's own preferences beyond timer.ini: $XDG_CONFIG_HOME/verdalo/verdalo.conf (usually
/// ~/.config/verdalo/verdalo.conf), an INI file read with QSettings.
QString userConfigPath();

/// Minutes without input after which time away is asked about, when no IdleMinutes key says otherwise.
inline constexpr int defaultIdleMinutes = 10;
/// Minutes without a running timer after which the user is reminded, when no RemindMinutes key says
/// otherwise: never.
inline constexpr int defaultRemindMinutes = 0;

/// The IdleMinutes key of the file at path: a whole number of minutes, 0 for never. A missing file or
/// key gives defaultIdleMinutes, and so does a value that is no such number (with a trace line).
int readIdleMinutes(const QString& path);
/// The RemindMinutes key, read the same way: 0 (never) or a whole number of minutes, else
/// defaultRemindMinutes.
int readRemindMinutes(const QString& path);

/// The currency symbol money is shown with when no Currency key says otherwise.
inline const QString defaultCurrency = QStringLiteral("$");
/// The longest currency symbol taken, in characters (UTF-16 units): room for "CHF", "ден", "Bs.S".
inline constexpr int longestCurrency = 4;

/// Whether text can be a currency symbol: 1 to longestCurrency characters, none of them a digit, a space
/// or a control character (so an amount beside it reads as one number).
bool isCurrencySymbol(const QString& text);

/// The Currency key: a symbol as isCurrencySymbol() takes it, else (missing, or no such symbol, with a trace
/// line) defaultCurrency.
QString readCurrency(const QString& path);

/// The Database key: the shared database to work on, as libpq takes a connection (a postgresql:// URI or
/// service=name); empty (missing, or no such text, with a trace line) for this computer's timer.dat. A
/// value written as a list (a URI naming several hosts, unquoted) is read back whole.
QString readDatabase(const QString& path);

/// The preferences verdalo.conf holds.
struct UserPreferences {
    int idleMinutes = defaultIdleMinutes;
    int remindMinutes = defaultRemindMinutes;
    QString currency = defaultCurrency;
    QString database{}; ///< empty: this computer's timer.dat
};

/// Every preference of the file at path, each read as its own function above reads it.
UserPreferences readUserPreferences(const QString& path);

/// Puts preferences into the file at path (its folder made when missing), keeping every other key and
/// group it holds; the file is written whole or not at all. False when it could not be written; why (when
/// given) then receives the cause. A database that holds a password is never written: false, and nothing
/// written.
[[nodiscard]] bool writeUserPreferences(const QString& path, const UserPreferences& preferences,
                                        QString* why = nullptr);

/// Where a window of its own was last, kept in the group of the file at path (the Jobs window's in "JobsWindow",
/// the Summary window's in "SummaryWindow"): its outer top-left corner and size. Nothing when the group holds none, or
/// no usable one (a size below 1 pixel or a value that is no whole number).
std::optional<QRect> readWindowPlace(const QString& path, const QString& group);
/// Keeps a window's place in the group, as writeUserPreferences writes (every other key kept, the file whole
/// or not at all); false with why when it could not be written.
[[nodiscard]] bool writeWindowPlace(const QString& path, const QString& group, const QRect& place,
                                    QString* why = nullptr);

} // namespace store
