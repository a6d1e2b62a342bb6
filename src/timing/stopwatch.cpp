#include "timing/stopwatch.h"

#include <QCoreApplication>
#include <QFile>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace timing {

Clock steadyClock()
{
    return [] {
        using namespace std::chrono;
        return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

SleepClock systemSleepClock()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QString bootId = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(64)).trimmed() : QString();
    return [bootId] {
        timespec boot{};
        timespec monotonic{};
        if (bootId.isEmpty() || clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
            clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0)
            return SleepReading{};
        const qint64 slept = (qint64(boot.tv_sec) - qint64(monotonic.tv_sec)) * 1000 +
                             (qint64(boot.tv_nsec) - qint64(monotonic.tv_nsec)) / 1'000'000;
        return SleepReading{bootId, std::max<qint64>(slept, 0)};
    };
}

qint64 sleptBetween(const SleepReading& then, const SleepReading& now)
{
    if (then.bootId.isEmpty() || then.bootId != now.bootId || then.sleptMs < 0 || now.sleptMs < then.sleptMs)
        return 0;
    return std::min(now.sleptMs - then.sleptMs, longestTiming);
}

Buttons buttonsFor(TimerState state)
{
    Buttons b;
    switch (state) {
    case TimerState::Idle:
        b.start = true;
        break;
    case TimerState::Running:
        b.stop = b.pause = b.switches = b.setsTime = true;
        break;
    case TimerState::Paused:
        b.start = b.resumes = b.switches = b.setsTime = true;
        break;
    case TimerState::Stopped:
        b.clear = b.save = b.setsTime = true;
        break;
    }
    b.startCaption =
        b.resumes ? QCoreApplication::translate("Verdalo", "Resume") : QCoreApplication::translate("Verdalo", "Start");
    return b;
}

Stopwatch::Stopwatch(Clock clock) : m_clock(std::move(clock)) {}

void Stopwatch::start()
{
    m_startReading = m_clock() - m_banked;
    m_state = TimerState::Running;
}

void Stopwatch::pause()
{
    m_stopReading = m_clock();
    m_banked = m_stopReading - m_startReading;
    m_state = TimerState::Paused;
}

void Stopwatch::stop()
{
    // A paused timer's stop reading is the pause's: the time since it was paused did not run.
    if (m_state == TimerState::Paused)
        m_startReading = m_stopReading - m_banked;
    else
        m_stopReading = m_clock();
    m_banked = 0;
    m_state = TimerState::Stopped;
}

void Stopwatch::clear()
{
    m_state = TimerState::Idle;
}

qint64 Stopwatch::takeOff(qint64 ms)
{
    const qint64 taken = std::clamp<qint64>(ms, 0, std::max<qint64>(elapsed(), 0));
    switch (m_state) {
    case TimerState::Idle:
        return 0;
    case TimerState::Running:
        m_startReading += taken;
        // What is taken beyond the current span comes out of the bank, so the kept readings never place
        // the span's beginning in the future.
        m_banked = std::min(m_banked, elapsed());
        break;
    case TimerState::Paused:
        m_banked -= taken;
        m_startReading = m_stopReading - m_banked;
        break;
    case TimerState::Stopped:
        m_startReading += taken;
        break;
    }
    return taken;
}

qint64 Stopwatch::addTime(qint64 ms)
{
    const qint64 added = std::clamp<qint64>(ms, 0, std::max<qint64>(longestTiming - elapsed(), 0));
    switch (m_state) {
    case TimerState::Idle:
        return 0;
    case TimerState::Running:
    case TimerState::Stopped:
        m_startReading -= added;
        break;
    case TimerState::Paused:
        m_banked += added;
        m_startReading = m_stopReading - m_banked;
        break;
    }
    return added;
}

bool Stopwatch::setElapsed(qint64 ms)
{
    // As time taken off or added, the start reading moves; the clock is read once, so a running timer's
    // reading is exactly ms now.
    const qint64 reading = std::clamp<qint64>(ms, 0, longestTiming);
    switch (m_state) {
    case TimerState::Idle:
        return false;
    case TimerState::Running:
        m_startReading = m_clock() - reading;
        // The span's beginning stays in the past, as after time taken off.
        m_banked = std::min(m_banked, reading);
        break;
    case TimerState::Paused:
        m_banked = reading;
        m_startReading = m_stopReading - m_banked;
        break;
    case TimerState::Stopped:
        m_startReading = m_stopReading - reading;
        break;
    }
    return true;
}

qint64 Stopwatch::elapsed() const
{
    switch (m_state) {
    case TimerState::Idle:
        return 0;
    case TimerState::Running:
        return m_clock() - m_startReading;
    case TimerState::Paused:
        return m_banked;
    case TimerState::Stopped:
        return stoppedElapsed();
    }
    return 0;
}

KeptReadings Stopwatch::kept(qint64 wallNow) const
{
    KeptReadings kept;
    kept.state = m_state;
    kept.keptAt = wallNow;
    switch (m_state) {
    case TimerState::Idle:
        break;
    case TimerState::Running:
        kept.banked = m_banked;
        // The span so far, measured on the monotonic clock, placed back from the wall clock's now.
        kept.runningSince = wallNow - (m_clock() - m_startReading - m_banked);
        break;
    case TimerState::Paused:
        kept.banked = m_banked;
        break;
    case TimerState::Stopped:
        kept.banked = stoppedElapsed();
        break;
    }
    return kept;
}

qint64 Stopwatch::restore(const KeptReadings& kept, qint64 wallNow, qint64 sleptMs)
{
    qint64 leftOut = 0;
    const auto clamped = [](qint64 ms) { return std::clamp<qint64>(ms, 0, longestTiming); };
    const qint64 now = m_clock();
    m_state = kept.state;
    m_banked = clamped(kept.banked);
    switch (kept.state) {
    case TimerState::Idle:
        m_banked = 0;
        break;
    case TimerState::Running: {
        // Wall-clock time since the span began, up to now or, when the clock was set back, up to when
        // the readings were kept; checked so that no stored moment can overflow or count backwards.
        const qint64 upTo = std::max(wallNow, kept.keptAt);
        qint64 span = 0;
        if (upTo > kept.runningSince && __builtin_sub_overflow(upTo, kept.runningSince, &span))
            span = longestTiming;
        span = clamped(span);
        // The computer's sleep since the readings were kept is time away, not time run; what the timer had
        // run by then stays.
        const qint64 sinceKept = std::max<qint64>(upTo - std::max(kept.keptAt, kept.runningSince), 0);
        leftOut = std::clamp<qint64>(sleptMs, 0, std::min(span, sinceKept));
        span -= leftOut;
        m_startReading = now - clamped(m_banked + span);
        break;
    }
    case TimerState::Paused:
        m_stopReading = now;
        m_startReading = now - m_banked;
        break;
    case TimerState::Stopped:
        m_stopReading = now;
        m_startReading = now - m_banked;
        m_banked = 0;
        break;
    }
    return leftOut;
}

} // namespace timing
