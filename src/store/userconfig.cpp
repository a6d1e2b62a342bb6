#include "store/userconfig.h"

#include "store/trace.h"

#include <QSettings>
#include <QStandardPaths>

namespace store {

QString userConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/verdalo/verdalo.conf");
}

namespace {
const QString idleKey = QStringLiteral("IdleMinutes");
const QString remindKey = QStringLiteral("RemindMinutes");

int readMinutes(const QSettings& config, const QString& key, int byDefault)
{
    const QVariant value = config.value(key);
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
} // namespace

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
    const QSettings config(path, QSettings::IniFormat);
    return {readMinutes(config, idleKey, defaultIdleMinutes), readMinutes(config, remindKey, defaultRemindMinutes)};
}

} // namespace store
