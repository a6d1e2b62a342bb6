#include "ui/desktop/idlewatch.h"

#include "store/trace.h"
#include "timing/timerslot.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/idlesource.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ui {

namespace {
// While idleness is far from the limit a poll waits until it could just pass it, but never longer than
// this, so a source that counts oddly is corrected soon.
constexpr qint64 longestPollMs = 30'000;
// Once away, the return is noticed within this.
constexpr qint64 awayPollMs = 2'000;
// The idle source and the timers' clock tick apart by a few milliseconds: an input this soon after
// idleness began is the same moment.
constexpr qint64 sameMomentMs = 1'000;
} // namespace

QString timeAwayQuestion(qint64 spanMs, const QString& timerName)
{
    const qint64 minutes = std::clamp<qint64>((spanMs + 30'000) / 60'000, 1, std::numeric_limits<int>::max());
    return IdleWatch::tr("You were away %n minutes. Keep them on %1, or take them off?", nullptr, int(minutes))
        .arg(timerName);
}

IdleWatch::IdleWatch(timing::TimerSlot& timer1, timing::TimerSlot& timer2, Dialogs& dialogs,
                     std::unique_ptr<IdleSource> source, int idleMinutes, timing::Clock clock)
    : m_timers{&timer1, &timer2}, m_dialogs(dialogs), m_source(std::move(source)),
      m_limitMs(qint64(std::max(idleMinutes, 0)) * 60'000), m_clock(std::move(clock))
{
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &IdleWatch::poll);
    m_noIdleTime = !m_source;
    if (m_limitMs == 0)
        store::trace(QStringLiteral("Time away is not asked about: IdleMinutes is 0"));
    else if (!m_source)
        store::trace(QStringLiteral("Time away is not asked about: no idle time from the desktop"));
    for (timing::TimerSlot* timer : m_timers)
        connect(timer, &timing::TimerSlot::stateChanged, this, &IdleWatch::timersChanged);
    timersChanged();
}

IdleWatch::~IdleWatch() = default;

void IdleWatch::timersChanged()
{
    const qint64 now = m_clock();
    bool anyRunning = false;
    bool anyWasRunning = false;
    for (const timing::TimerSlot* timer : m_timers) {
        const int i = timer->index();
        const bool running = timer->state() == timing::TimerState::Running;
        if (running && !m_wasRunning[i])
            m_runningSince[i] = now;
        anyWasRunning = anyWasRunning || m_wasRunning[i];
        m_wasRunning[i] = running;
        anyRunning = anyRunning || running;
    }
    if (inactive() || m_asking)
        return;
    if (!anyRunning) {
        m_poll.stop();
        m_away = false;
        return;
    }
    if (!anyWasRunning) {
        m_watchSince = now;
        // The first poll asks at once, so a desktop without idle time is known (and traced) from the start.
        schedule(m_sourceChecked ? m_limitMs + sameMomentMs : 0);
    }
}

void IdleWatch::stop()
{
    m_stopped = true;
    m_away = false;
    m_poll.stop();
}

void IdleWatch::setIdleMinutes(int idleMinutes)
{
    const qint64 limitMs = qint64(std::max(idleMinutes, 0)) * 60'000;
    if (limitMs == m_limitMs)
        return;
    const bool wasOff = m_limitMs == 0;
    m_limitMs = limitMs;
    store::trace(QStringLiteral("Time away is asked about after %1 minutes").arg(idleMinutes));
    if (m_stopped || m_noIdleTime || m_asking)
        return;
    if (m_limitMs == 0) {
        m_poll.stop();
        m_away = false;
        return;
    }
    if (!m_wasRunning[0] && !m_wasRunning[1])
        return;
    // Idleness counts from when the watch is on; the next poll measures it against the new limit.
    if (wasOff)
        m_watchSince = m_clock();
    schedule(m_away ? awayPollMs : 0);
}

void IdleWatch::schedule(qint64 ms)
{
    m_poll.start(int(std::clamp<qint64>(ms, 0, longestPollMs)));
}

void IdleWatch::poll()
{
    if (inactive() || m_asking || m_answerAwaited)
        return;
    if (!m_wasRunning[0] && !m_wasRunning[1]) {
        m_poll.stop();
        return;
    }
    // The idle time is the desktop's at the ask, so it counts from then however late the answer comes.
    const qint64 askedAt = m_clock();
    m_answerAwaited = true;
    m_source->askIdleMs([this, askedAt](std::optional<qint64> idle) {
        m_answerAwaited = false;
        idleTimeAnswered(askedAt, idle);
    });
}

void IdleWatch::idleTimeAnswered(qint64 askedAt, std::optional<qint64> idle)
{
    if (inactive())
        return;
    if (!m_sourceChecked) {
        m_sourceChecked = true;
        if (!idle) {
            m_noIdleTime = true;
            m_poll.stop();
            store::trace(QStringLiteral("Time away is not asked about: no idle time from the desktop"));
            return;
        }
    }
    // The timers may all have stopped while the answer was on its way: nothing is watched then.
    if (!m_wasRunning[0] && !m_wasRunning[1])
        return;
    if (!idle) {
        // One ask that failed: the next may answer.
        schedule(longestPollMs);
        return;
    }
    const qint64 now = askedAt;
    const qint64 lastInput = now - std::max<qint64>(*idle, 0);
    if (!m_away) {
        // Only idleness while a timer runs counts.
        const qint64 idleSince = std::max(lastInput, m_watchSince);
        if (now - idleSince > m_limitMs) {
            m_away = true;
            m_awayStart = idleSince;
            store::trace(QStringLiteral("Away for %1 ms").arg(now - idleSince));
            schedule(awayPollMs);
            return;
        }
        // Idleness grows no faster than the clock: nothing can pass the limit before this.
        schedule(m_limitMs - (now - idleSince) + sameMomentMs);
        return;
    }
    if (lastInput <= m_awayStart + sameMomentMs) {
        schedule(awayPollMs);
        return;
    }
    userReturned(lastInput);
}

void IdleWatch::userReturned(qint64 returnedAt)
{
    m_away = false;
    m_asking = true;
    m_poll.stop();
    for (timing::TimerSlot* timer : m_timers) {
        const int i = timer->index();
        if (timer->state() != timing::TimerState::Running)
            continue;
        // A timer that began to run while the user was away counted only from then.
        const qint64 span = returnedAt - std::max(m_awayStart, m_runningSince[i]);
        if (span <= m_limitMs)
            continue;
        const QString timerName = timing::timerWithReference(*timer);
        const TimeAway answer = m_dialogs.askAboutTimeAway(timeAwayQuestion(span, timerName));
        if (answer == TimeAway::TakeOff) {
            const qint64 taken = timer->takeOff(span);
            store::trace(QStringLiteral("Time away taken off Timer %1: %2 ms").arg(i + 1).arg(taken));
        } else {
            store::trace(QStringLiteral("Time away kept on Timer %1: %2 ms").arg(i + 1).arg(span));
        }
        // The program is ending under the question: no further one may hold up its exit.
        if (answer == TimeAway::Unanswered) {
            stop();
            break;
        }
    }
    m_asking = false;
    if (inactive())
        return;
    // The timers may have changed while the questions were open; polling goes on only if one runs.
    if (m_wasRunning[0] || m_wasRunning[1])
        schedule(m_limitMs + sameMomentMs);
    else
        m_poll.stop();
}

} // namespace ui
