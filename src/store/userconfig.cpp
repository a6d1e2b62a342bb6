/*
 * Reads and writes the user's preferences and window places in one INI file. Each read opens the
 * file through QSettings, checks what it finds and falls back to a default, or to nothing for a
 * window place. Both writers hand their keys to writeKeys(), which changes a scratch copy and then
 * replaces the real file with it, so keys they do not name survive. Nothing is kept here between
 * calls: callers pass the path each time.
 */
#include "store/userconfig.h"

#include "store/connectiontext.h"
#include "store/filewrite.h"
#include "store/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>

namespace store {

QString userConfigPath()
{
    // GenericConfigLocation is the folder all programs share, without this one's name, so the
    // program's own subfolder is added here. Nothing is created; writeKeys() makes the folder when
    // it is needed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/verdalo/verdalo.conf");
}

namespace {
// Reading and writing share these names. Changing one leaves the value in existing files unread,
// and the default applies.
const QString idleKey = QStringLiteral("IdleMinutes");
const QString remindKey = QStringLiteral("RemindMinutes");
const QString currencyKey = QStringLiteral("Currency");
const QString databaseKey = QStringLiteral("Database");

// The value is parsed from its text, so "15" gives 15 and 0 is kept, while "-5", "1.5" and a
// number too large for int all give byDefault.
int readMinutes(const QSettings& config, const QString& key, int byDefault)
{
    const QVariant value = config.value(key);
    // A missing key is normal and leaves no trace line; only an unusable value does.
    if (!value.isValid())
        return byDefault;
    bool ok = false;
    const int minutes = value.toString().trimmed().toInt(&ok);
    if (!ok || minutes < 0) {
        trace(
            QStringLiteral("%1 in %2 is no number of minutes: %3 is used").arg(key, config.fileName()).arg(byDefault));
        return byDefault;
    }
    return minutes;
}

// Shared by the overload that takes a path and by readUserPreferences(). The symbol is not
// trimmed: one quoted with a space in it is refused.
QString readCurrency(const QSettings& config)
{
    const QVariant value = config.value(currencyKey);
    if (!value.isValid())
        return defaultCurrency;
    // A value with a comma is read as a list, which no symbol is.
    const QString symbol = value.typeId() == QMetaType::QString ? value.toString() : QString();
    // A list was turned into an empty text above, which isCurrencySymbol() refuses, so it ends in
    // this branch as well.
    if (!isCurrencySymbol(symbol)) {
        trace(QStringLiteral("%1 in %2 is no currency symbol: %3 is used")
                  .arg(currencyKey, config.fileName(), defaultCurrency));
        return defaultCurrency;
    }
    return symbol;
}

QString readDatabase(const QSettings& config)
{
    const QVariant value = config.value(databaseKey);
    if (!value.isValid())
        return {};
    // QSettings reads an unquoted value with commas (postgresql://one,two/db) as a list.
    const QString text =
        (value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString()).trimmed();
    // An empty text is a valid choice and passes without a trace line. The line for a refused
    // value names the key and the file but not the value, which may hold a password.
    if (!text.isEmpty() && !isConnectionText(text)) {
        trace(QStringLiteral("%1 in %2 is no connection: %3 is used")
                  .arg(databaseKey, config.fileName(), QStringLiteral("timer.dat")));
        return {};
    }
    return text;
}
} // namespace

bool isCurrencySymbol(const QString& text)
{
    if (text.isEmpty() || text.size() > longestCurrency)
        return false;
    // Surrogates are looked at one by one and pass, so a character outside the basic plane uses
    // two of the four units. Letters and punctuation pass too ("Bs.S"), but "US $" fails on its
    // space. Format characters are refused because they are invisible and may change the direction
    // of the text beside them.
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (c.isDigit() || c.isSpace() || category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_NotAssigned)
            return false;
    }
    return true;
}

QString readCurrency(const QString& path)
{
    // The QSettings argument selects the file-local overload above, so this does not call itself.
    return readCurrency(QSettings(path, QSettings::IniFormat));
}

QString readDatabase(const QString& path)
{
    return readDatabase(QSettings(path, QSettings::IniFormat));
}

int readIdleMinutes(const QString& path)
{
    return readMinutes(QSettings(path, QSettings::IniFormat), idleKey, defaultIdleMinutes);
}

int readRemindMinutes(const QString& path)
{
    return readMinutes(QSettings(path, QSettings::IniFormat), remindKey, defaultRemindMinutes);
}

UserPreferences readUserPreferences(const QString& path)
{
    // One QSettings serves all four values, so the file is not opened anew for each.
    const QSettings config(path, QSettings::IniFormat);
    // The order must follow the members of UserPreferences: the two minute counts are both int,
    // and swapping them would still compile.
    return {readMinutes(config, idleKey, defaultIdleMinutes), readMinutes(config, remindKey, defaultRemindMinutes),
            readCurrency(config), readDatabase(config)};
}

namespace {
// QSettings writes the file's text, every other key as it read it, into a draft of its own; the file
// itself is then replaced whole, so a failed write leaves it as it was.
bool writeKeys(const QString& path, const QList<std::pair<QString, QVariant>>& keys, QString* why)
{
    const auto failed = [why](const QString& cause) {
        if (why)
            *why = cause;
        return false;
    };
    // The folder and the draft in it are deleted when this goes out of scope, on every return
    // below.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return failed(scratch.errorString());
    const QString draft = scratch.filePath(QStringLiteral("verdalo.conf"));
    QFile existing(path);
    // A missing file is no failure: no draft is copied, and QSettings starts with no keys.
    if (openRegularForReading(existing)) {
        const QByteArray bytes = existing.readAll();
        // readAll() returns what it got even after an error. Without this check a partial read
        // would pass for the whole file and the remaining keys would be lost.
        if (existing.error() != QFileDevice::NoError)
            return failed(existing.errorString());
        QFile copy(draft);
        // QFile buffers its writes, so a full disk may only show at flush().
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
            return failed(copy.errorString());
    }
    {
        // The inner block ends the QSettings before the draft is read back.
        QSettings config(draft, QSettings::IniFormat);
        // A slash in a key names a group: "JobsWindow/Left" becomes Left under [JobsWindow].
        for (const auto& [key, value] : keys)
            config.setValue(key, value);
        // setValue() changes memory only. sync() writes the draft, and status() can report a
        // failed write only after that.
        config.sync();
        // A damaged file is read as far as it goes (a format error), and written anew.
        if (config.status() == QSettings::AccessError)
            return failed(QCoreApplication::translate("Verdalo", "A temporary copy of it cannot be written."));
    }
    QFile written(draft);
    if (!written.open(QIODevice::ReadOnly))
        return failed(written.errorString());
    const QByteArray text = written.readAll();
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath() also succeeds when the folder exists. Coming after the draft is complete, it leaves
    // no new folder behind when an earlier step fails.
    if (!QDir().mkpath(folder))
        return failed(QCoreApplication::translate("Verdalo", "Its folder %1 cannot be made.").arg(folder));
    return writeFileWhole(path, text, why);
}

} // namespace

bool writeUserPreferences(const QString& path, const UserPreferences& preferences, QString* why)
{
    // libpq finds a password in ~/.pgpass or the service file; one kept here would lie open in a plain file.
    if (holdsPassword(preferences.database)) {
        if (why)
            *why = QCoreApplication::translate("Verdalo", "A database password is not kept in verdalo.conf.");
        return false;
    }
    // The default currency is written too: a file that names its currency reads the same whatever the default.
    return writeKeys(path,
                     {{idleKey, preferences.idleMinutes},
                      {remindKey, preferences.remindMinutes},
                      {currencyKey, preferences.currency},
                      {databaseKey, preferences.database}},
                     why);
}

namespace {
// The order left, top, width, height is relied on by index in both functions below.
QStringList placeKeys(const QString& group)
{
    return {group + QStringLiteral("/Left"), group + QStringLiteral("/Top"), group + QStringLiteral("/Width"),
            group + QStringLiteral("/Height")};
}
} // namespace

std::optional<QRect> readWindowPlace(const QString& path, const QString& group)
{
    const QSettings config(path, QSettings::IniFormat);
    const QStringList keys = placeKeys(group);
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // A missing key reads as an empty text, which toInt() refuses, so one absent value of the
        // four discards the whole place.
        bool ok = false;
        values[i] = config.value(keys[i]).toString().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Only the size is checked. Left and top may be negative, as on a screen to the left of the
    // main one.
    if (values[2] < 1 || values[3] < 1)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

bool writeWindowPlace(const QString& path, const QString& group, const QRect& place, QString* why)
{
    // Width and height are stored rather than the right and bottom edges, since QRect::right() is
    // left + width - 1.
    const QStringList keys = placeKeys(group);
    return writeKeys(
        path, {{keys[0], place.left()}, {keys[1], place.top()}, {keys[2], place.width()}, {keys[3], place.height()}},
        why);
}

} // namespace store
