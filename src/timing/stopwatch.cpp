#include "timing/stopwatch.h"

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

Buttons buttonsFor(TimerState state)
{
    Buttons b;
    switch (state) {
    case TimerState::Idle:
        b.start = true;
        b.startCaption = QStringLiteral("Start");
        break;
    case TimerState::Running:
        b.stop = b.pause = true;
        b.startCaption = QStringLiteral("Start");
        break;
    case TimerState::Paused:
        b.start = true;
        b.startCaption = QStringLiteral("Resume");
        break;
    case TimerState::Stopped:
        b.clear = b.save = true;
        b.startCaption = QStringLiteral("Start");
        break;
    }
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
    m_banked = 0;
    m_stopReading = m_clock();
    m_state = TimerState::Stopped;
}

void Stopwatch::clear()
{
    m_state = TimerState::Idle;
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

} // namespace timing
