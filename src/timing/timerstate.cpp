/*
 * Gives a timer's state as text in two forms: a fixed word that no translation changes, and one
 * looked up in the installed translators at each call.
 */
#include "timing/timerstate.h"

#include <QCoreApplication>

namespace timing {

QString stateName(TimerState state)
{
    switch (state) {
    case TimerState::Idle:
        return QStringLiteral("idle");
    case TimerState::Running:
        return QStringLiteral("running");
    case TimerState::Paused:
        return QStringLiteral("paused");
    case TimerState::Stopped:
        return QStringLiteral("stopped");
    }
    // Reached only by a value outside the four enumerators; without a default case, compilers can
    // warn when a new state is missing above.
    return QString();
}

QString stateWord(TimerState state)
{
    switch (state) {
    case TimerState::Idle:
        return QCoreApplication::translate("Verdalo", "idle");
    case TimerState::Running:
        return QCoreApplication::translate("Verdalo", "running");
    case TimerState::Paused:
        return QCoreApplication::translate("Verdalo", "paused");
    case TimerState::Stopped:
        return QCoreApplication::translate("Verdalo", "stopped");
    }
    return QString();
}

} // namespace timing
