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

int readIdleMinutes(const QString& path)
{
    const QSettings config(path, QSettings::IniFormat);
    const QVariant value = config.value(QStringLiteral("IdleMinutes"));
    if (!value.isValid())
        return defaultIdleMinutes;
    bool ok = false;
    const int minutes = value.toString().trimmed().toInt(&ok);
    if (!ok || minutes < 0) {
        trace(
            QStringLiteral("IdleMinutes in %1 is no number of minutes: %2 is used").arg(path).arg(defaultIdleMinutes));
        return defaultIdleMinutes;
    }
    return minutes;
}

} // namespace store
