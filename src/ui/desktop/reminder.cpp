#include "ui/desktop/reminder.h"

#include "store/trace.h"
#include "timing/timerslot.h"
#include "ui/desktop/dialogs.h"
#include "ui/desktop/idlesource.h"
#include "ui/timer/timeroperations.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {
// Input within this is a user at the computer; and the idle source is asked no more often.
constexpr qint64 presentMs = 60'000;
// A long wait is taken in steps, so a clock that jumps oddly is noticed within this.
constexpr qint64 longestWaitMs = 3'600'000;
} // namespace

QString reminderText()
{
    return Reminder::tr("No timer is running");
}

Reminder::Reminder(TimerOperations& operations, Dialogs& dialogs, std::unique_ptr<IdleSource> source, int remindMinutes,
                   timing::Clock clock)
    : m_operations(operations), m_dialogs(dialogs), m_source(std::move(source)),
      m_limitMs(qint64(std::max(remindMinutes, 0)) * 60'000), m_clock(std::move(clock))
{
    m_check.setSingleShot(true);
    connect(&m_check, &QTimer::timeout, this, &Reminder::check);
    for (const int index : {0, 1})
        connect(&m_operations.timer(index), &timing::TimerSlot::stateChanged, this, &Reminder::timersChanged);
    m_quietSince = m_clock();
    m_wasRunning = anyRunning();
    schedule();
}

Reminder::~Reminder() = default;

bool Reminder::anyRunning() const
{
    return m_operations.timer(0).isRunning() || m_operations.timer(1).isRunning();
}

void Reminder::setRemindMinutes(int remindMinutes)
{
    m_limitMs = qint64(std::max(remindMinutes, 0)) * 60'000;
    m_quietSince = m_clock();
    schedule();
}

void Reminder::stop()
{
    m_stopped = true;
    m_check.stop();
}

void Reminder::timersChanged()
{
    const bool running = anyRunning();
    // The quiet time counts from when the last timer ceased to run.
    if (m_wasRunning && !running)
        m_quietSince = m_clock();
    m_wasRunning = running;
    schedule();
}

void Reminder::schedule()
{
    if (m_stopped || m_limitMs == 0 || anyRunning() || m_answerAwaited) {
        m_check.stop();
        return;
    }
    const qint64 due = std::max(m_quietSince + m_limitMs, m_nextAskAt);
    m_check.start(int(std::clamp<qint64>(due - m_clock(), 0, longestWaitMs)));
}

void Reminder::check()
{
    if (m_stopped || m_limitMs == 0 || anyRunning() || m_answerAwaited)
        return;
    const qint64 now = m_clock();
    if (now < std::max(m_quietSince + m_limitMs, m_nextAskAt)) {
        schedule();
        return;
    }
    m_nextAskAt = now + presentMs;
    if (!m_source) {
        answered(now, std::nullopt);
        return;
    }
    m_answerAwaited = true;
    m_check.stop();
    m_source->askIdleMs([this, now](std::optional<qint64> idleMs) {
        m_answerAwaited = false;
        answered(now, idleMs);
    });
}

void Reminder::answered(qint64 askedAt, std::optional<qint64> idleMs)
{
    // A timer that ran while the answer was on its way (or runs now) is what the reminder is for.
    if (m_stopped || m_limitMs == 0 || anyRunning() || m_quietSince > askedAt) {
        schedule();
        return;
    }
    // Away from the computer: asked again a minute after this ask, until the user is back.
    if (idleMs && *idleMs >= presentMs) {
        schedule();
        return;
    }
    m_quietSince = askedAt;
    remind();
    schedule();
}

void Reminder::remind()
{
    store::trace(QStringLiteral("No timer has run for %1 minutes: reminded").arg(m_limitMs / 60'000));
    const QPointer<Reminder> self(this);
    std::vector<NotificationAction> actions;
    actions.push_back({tr("Start Timer 1"), [self] {
                           if (self)
                               self->startTimer1();
                       }});
    actions.push_back({tr("Dismiss"), {}});
    m_dialogs.notifyWithActions(reminderText(), std::move(actions));
}

// What the tray's Start Timer 1 does, and only where it would: not past a question the window waits on,
// and only where Timer 1's page offers Start or Resume.
void Reminder::startTimer1()
{
    if (m_stopped || QApplication::activeModalWidget())
        return;
    if (!timing::buttonsFor(m_operations.timer(0).state()).start)
        return;
    (void)m_operations.startOrResume(0);
}

} // namespace ui
