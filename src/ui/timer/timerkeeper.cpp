#include "ui/timer/timerkeeper.h"

#include "store/trace.h"
#include "timing/jobs.h"
#include "timing/keptstate.h"
#include "timing/timerslot.h"
#include "ui/desktop/dialogs.h"

#include <QCoreApplication>

#include <utility>

namespace ui {

namespace {
constexpr int typingPauseMs = 1000;
}

TimerKeeper::TimerKeeper(timing::TimerSlot& timer1, timing::TimerSlot& timer2, timing::Clock wallClock,
                         timing::SleepClock sleepClock, QString path)
    : m_timer1(timer1), m_timer2(timer2), m_wallClock(std::move(wallClock)), m_sleepClock(std::move(sleepClock)),
      m_path(std::move(path))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(typingPauseMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { (void)write(true); });
}

QString TimerKeeper::defaultPath()
{
    return timing::keptStateName;
}

void TimerKeeper::restoreAndKeep(store::Database& db)
{
    const timing::KeptLoadResult loaded = timing::loadKeptTimers(m_path);
    bool settled = false;
    if (loaded.outcome == timing::KeptLoad::Loaded) {
        const qint64 wallNow = m_wallClock();
        for (timing::TimerSlot* timer : {&m_timer1, &m_timer2}) {
            const timing::KeptTimer& kept = loaded.timers[std::size_t(timer->index())];
            if (kept.savingJob != 0) {
                settled = true;
                const std::optional<bool> there = timing::jobIsThere(db, kept.savingJob, kept.readings.banked);
                const bool saved = there.value_or(false);
                store::trace(QStringLiteral("Save of Timer %1 cut short: job %2 %3")
                                 .arg(timer->number())
                                 .arg(kept.savingJob)
                                 .arg(saved ? QStringLiteral("was saved") : QStringLiteral("was not saved")));
                if (saved)
                    continue;
            }
            if (kept.readings.state != timing::TimerState::Idle)
                timer->restore(kept, wallNow, timing::sleptBetween(kept.readings.sleep, sleepNow()));
        }
    }

    m_keeping = true;
    for (timing::TimerSlot* timer : {&m_timer1, &m_timer2}) {
        connect(timer, &timing::TimerSlot::stateChanged, this, [this] { writeNow(); });
        connect(timer, &timing::TimerSlot::savingChanged, this, [this] { writeNow(); });
        // Every change counts, the program's own too (a refill that puts a name back): the file must
        // hold what the timer holds.
        connect(timer, &timing::TimerSlot::fieldsChanged, this, [this] { keepTyping(); });
    }
    // A file set aside or a Save settled is written at once; otherwise the file already says what the timers
    // hold.
    if (loaded.outcome == timing::KeptLoad::Damaged || settled)
        writeNow();
}

bool TimerKeeper::writeNow()
{
    return write(false);
}

bool TimerKeeper::write(bool whileTyping)
{
    m_debounce.stop();
    if (!m_keeping)
        return true;
    const qint64 wallNow = m_wallClock();
    timing::KeptTimers timers{m_timer1.kept(wallNow), m_timer2.kept(wallNow)};
    const timing::SleepReading sleep = sleepNow();
    for (timing::KeptTimer& kept : timers)
        kept.readings.sleep = sleep;
    QString cause;
    if (timing::writeKeptTimers(m_path, timers, &cause)) {
        if (m_failing) {
            m_failing = false;
            store::trace(QStringLiteral("Timers kept again in ") + m_path);
            Q_EMIT keptAgain();
        }
        return true;
    }
    // Told once a failing spell; every later change tries again.
    if (!m_failing) {
        m_failing = true;
        m_cause = cause;
        Q_EMIT keepingFailed(cause, whileTyping);
    }
    return false;
}

timing::SleepReading TimerKeeper::sleepNow() const
{
    return m_sleepClock ? m_sleepClock() : timing::SleepReading{};
}

bool TimerKeeper::holdsTiming() const
{
    return m_timer1.state() != timing::TimerState::Idle || m_timer2.state() != timing::TimerState::Idle;
}

QString TimerKeeper::failureMessage() const
{
    return tr("The timers cannot be kept in %1: a crash or logout now would lose what they hold.\nVerdalo tries "
              "again at every change.\n%2")
        .arg(m_path, m_cause);
}

QString TimerKeeper::lostAtEndMessage() const
{
    return tr("Verdalo was ended, but the timers could not be kept in %1: the timing they hold is lost.\n%2")
        .arg(m_path, m_cause);
}

bool TimerKeeper::keepBeforeClose(Dialogs& dialogs)
{
    if (writeNow())
        return true;
    return !holdsTiming() ||
           dialogs.askYesNo(QStringLiteral("Verdalo"),
                            QCoreApplication::translate(
                                "Verdalo", "The timers cannot be kept in %1, so the timing they hold would be "
                                           "lost.\nClose anyway?")
                                .arg(m_path),
                            DefaultAnswer::No);
}

void TimerKeeper::keepTyping()
{
    // Not restarted by later keystrokes: steady typing is still written every second.
    if (!m_debounce.isActive())
        m_debounce.start();
}

} // namespace ui
