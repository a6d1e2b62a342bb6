/*
 * Finds time the computer slept while a timer ran and, for a long enough sleep, asks whether it
 * counts. Either timer's signals lead to check(), which compares two clock readings and hands the
 * sleep to settle() for each timer that ran through it; settleRestored() brings there the sleep
 * the timers themselves hold. The timers have not counted this time, so keeping it means adding
 * it.
 */
#include "ui/desktop/sleepwatch.h"

#include "store/trace.h"
#include "timing/timerslot.h"
#include "ui/desktop/dialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace ui {

QString sleepQuestion(qint64 spanMs, const QString& timerName)
{
    // Rounds to the nearest minute, but at least 1: 90'000 ms gives 120'000 / 60'000 = 2, while
    // 20'000 ms gives 0, raised to 1.
    const int minutes = int(std::clamp<qint64>((spanMs + 30'000) / 60'000, 1, 1'000'000'000));
    return SleepWatch::tr("You were away %n minutes (the computer was asleep). Keep them on %1, or take them off?",
                          nullptr, minutes)
        .arg(timerName);
}

SleepWatch::SleepWatch(timing::TimerSlot& timer1, timing::TimerSlot& timer2, Dialogs& dialogs, int idleMinutes,
                       timing::SleepClock clock)
    : m_timers{&timer1, &timer2}, m_dialogs(dialogs), m_limitMs(qint64(std::max(idleMinutes, 0)) * 60'000),
      m_clock(std::move(clock))
{
    // Without a clock no signal is connected, so only settleRestored() can lead to a question.
    if (!m_clock)
        return;
    m_last = m_clock();
    for (timing::TimerSlot* timer : m_timers) {
        connect(timer, &timing::TimerSlot::readingChanged, this, &SleepWatch::check);
        connect(timer, &timing::TimerSlot::stateChanged, this, &SleepWatch::check);
        m_wasRunning[timer->index()] = timer->isRunning();
    }
}

void SleepWatch::stop()
{
    m_stopped = true;
}

void SleepWatch::setIdleMinutes(int idleMinutes)
{
    m_limitMs = qint64(std::max(idleMinutes, 0)) * 60'000;
}

void SleepWatch::settleRestored()
{
    for (timing::TimerSlot* timer : m_timers) {
        const qint64 slept = timer->takeSleptAway();
        if (slept > 0 && !m_stopped)
            settle(*timer, slept, true);
    }
}

void SleepWatch::check()
{
    // While a question is open m_last stays as it was, so the first check afterwards still
    // measures a sleep that fell in between.
    if (m_asking || m_stopped)
        return;
    const timing::SleepReading now = m_clock();
    const qint64 slept = timing::sleptBetween(m_last, now);
    // Moved on before settling, so a check set off from within settle() does not count the same
    // sleep twice.
    m_last = now;
    // Only a timer that ran before the sleep ran through it; one started since counts from its start.
    bool ranThrough[2] = {m_wasRunning[0], m_wasRunning[1]};
    for (timing::TimerSlot* timer : m_timers)
        m_wasRunning[timer->index()] = timer->isRunning();
    if (slept <= 0)
        return;
    for (timing::TimerSlot* timer : m_timers) {
        if (ranThrough[timer->index()] && !m_stopped)
            settle(*timer, slept, false);
    }
}

void SleepWatch::settle(timing::TimerSlot& timer, qint64 sleptMs, bool whileClosed)
{
    const QString where = whileClosed ? QStringLiteral(" while Verdalo was closed") : QString();
    // With a limit of 5 minutes, 299'999 ms is added without a question and 300'000 ms is asked
    // about; a limit of 0 adds every sleep unasked.
    if (m_limitMs == 0 || sleptMs < m_limitMs) {
        timer.addTime(sleptMs);
        store::trace(QStringLiteral("Sleep%1 kept on Timer %2: %3 ms").arg(where).arg(timer.number()).arg(sleptMs));
        return;
    }
    m_asking = true;
    const TimeAway answer =
        m_dialogs.askAboutTimeAway(sleepQuestion(sleptMs, timing::timerWithReference(timer)), TimeAway::TakeOff);
    m_asking = false;
    if (answer == TimeAway::Keep) {
        timer.addTime(sleptMs);
        store::trace(QStringLiteral("Sleep%1 kept on Timer %2: %3 ms").arg(where).arg(timer.number()).arg(sleptMs));
    } else {
        // Nothing to subtract, as the sleep was never added; an unanswered question ends here too.
        store::trace(QStringLiteral("Sleep%1 taken off Timer %2: %3 ms").arg(where).arg(timer.number()).arg(sleptMs));
    }
    // The program is ending under the question: no further one may hold up its exit.
    if (answer == TimeAway::Unanswered)
        m_stopped = true;
}

} // namespace ui
