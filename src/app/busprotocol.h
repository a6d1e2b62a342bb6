#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace app {

/// The names under which the running program is found on the session bus.
inline constexpr char busService[] = "org.verdalo.Verdalo";
inline constexpr char timersPath[] = "/Timers";
inline constexpr char timersInterface[] = "org.verdalo.Timers";
inline constexpr char jobsPath[] = "/Jobs";
inline constexpr char jobsInterface[] = "org.verdalo.Jobs";
inline constexpr char windowPath[] = "/Window";
inline constexpr char windowInterface[] = "org.verdalo.Window";
/// The error a refused call answers with; its message says why, as the window would.
inline constexpr char refusedError[] = "org.verdalo.Timers.Error.Refused";

/// One row of Status(), D-Bus signature (issx): timer 1 or 2, state name, reference text, elapsed ms.
struct BusTimer {
    int timer = 0;
    QString state;
    QString reference;
    qint64 elapsedMs = 0;
};
using BusTimerList = QList<BusTimer>;

QDBusArgument& operator<<(QDBusArgument& argument, const BusTimer& timer);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusTimer& timer);

/// One row of the jobs' List(), D-Bus signature (xsxbs): row id, stored date (yyyymmdd), duration in ms,
/// whether it was reported, notes.
struct BusJob {
    qint64 rowId = 0;
    QString storedDate;
    qint64 durationMs = 0;
    bool reported = false;
    QString notes;
};
using BusJobList = QList<BusJob>;

QDBusArgument& operator<<(QDBusArgument& argument, const BusJob& job);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusJob& job);

/// Makes BusTimer, BusJob and their lists known to QtDBus; call before the first call or reply carries them.
void registerBusTypes();

} // namespace app

Q_DECLARE_METATYPE(app::BusTimer)
Q_DECLARE_METATYPE(app::BusJob)
