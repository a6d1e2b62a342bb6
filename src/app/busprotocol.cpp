/*
 * Turns timer and job rows into D-Bus structures and back, and registers these conversions with
 * QtDBus. Fields travel by position, without names, so each writer and its reader must keep the
 * same order; that order also sets the signature, such as (issx) for a timer.
 */
#include "app/busprotocol.h"

#include <QDBusMetaType>

namespace app {

QDBusArgument& operator<<(QDBusArgument& argument, const BusTimer& timer)
{
    argument.beginStructure();
    argument << timer.timer << timer.state << timer.reference << timer.elapsedMs;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusTimer& timer)
{
    argument.beginStructure();
    argument >> timer.timer >> timer.state >> timer.reference >> timer.elapsedMs;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusJob& job)
{
    argument.beginStructure();
    argument << job.rowId << job.storedDate << job.durationMs << job.reported << job.notes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusJob& job)
{
    argument.beginStructure();
    argument >> job.rowId >> job.storedDate >> job.durationMs >> job.reported >> job.notes;
    argument.endStructure();
    return argument;
}

void registerBusTypes()
{
    // QtDBus looks conversions up by meta type, so the lists need entries of their own beside
    // their rows.
    qDBusRegisterMetaType<BusTimer>();
    qDBusRegisterMetaType<BusTimerList>();
    qDBusRegisterMetaType<BusJob>();
    qDBusRegisterMetaType<BusJobList>();
}

} // namespace app
