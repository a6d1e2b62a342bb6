/*
 * Writes both timers together to one state file as they change, and brings them back from it.
 * restoreAndKeep loads the file first and only then starts listening. A state change goes straight
 * to writeNow, while an edited field goes through keepTyping, whose one-second wait ends in the
 * same writeNow.
 */
#include "ui/timer/timerkeeper.h"

#include "timing/keptstate.h"
#include "ui/desktop/dialogs.h"
#include "ui/timer/timerpage.h"
#include "ui/timer/timerslot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

namespace ui {

namespace {
constexpr int typingPauseMs = 1000;
}

TimerKeeper::TimerKeeper(TimerSlot& timer1, TimerSlot& timer2, timing::Clock wallClock, QString path)
    : m_timer1(timer1), m_timer2(timer2), m_wallClock(std::move(wallClock)), m_path(std::move(path))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(typingPauseMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { writeNow(); });
}

QString TimerKeeper::defaultPath()
{
    return timing::keptStateName;
}

void TimerKeeper::restoreAndKeep()
{
    const timing::KeptLoadResult loaded = timing::loadKeptTimers(m_path);
    if (loaded.outcome == timing::KeptLoad::Loaded) {
        // One reading of the clock serves both timers, so they are restored against the same
        // moment.
        const qint64 wallNow = m_wallClock();
        for (TimerSlot* timer : {&m_timer1, &m_timer2}) {
            // The entry is found by index(), which must match the order writeNow writes: m_timer1
            // first, then m_timer2.
            const timing::KeptTimer& kept = loaded.timers[std::size_t(timer->index())];
            if (kept.readings.state != timing::TimerState::Idle)
                timer->restore(kept, wallNow);
        }
    }

    // Until this is set, writeNow writes nothing and reports success, so timers not yet restored
    // cannot overwrite the file.
    m_keeping = true;
    for (TimerSlot* timer : {&m_timer1, &m_timer2}) {
        timer->onStateChanged([this] { writeNow(); });
        const TimerPage& page = timer->page();
        // Every change counts, the program's own too (a refill that puts a name back): the file must
        // hold what the fields hold.
        connect(page.reference(), &QComboBox::editTextChanged, this, [this] { keepTyping(); });
        connect(page.rate(), &QLineEdit::textChanged, this, [this] { keepTyping(); });
        connect(page.notes(), &QPlainTextEdit::textChanged, this, [this] { keepTyping(); });
    }
    // A file set aside is replaced at once; otherwise the file already says what the timers hold.
    if (loaded.outcome == timing::KeptLoad::Damaged)
        writeNow();
}

bool TimerKeeper::writeNow()
{
    // This write takes in the typed text too, so a wait still running has nothing left to do.
    m_debounce.stop();
    if (!m_keeping)
        return true;
    const qint64 wallNow = m_wallClock();
    return timing::writeKeptTimers(m_path, {m_timer1.kept(wallNow), m_timer2.kept(wallNow)});
}

bool TimerKeeper::keepBeforeClose(Dialogs& dialogs)
{
    if (writeNow())
        return true;
    // With both timers Idle a failed write loses no timing, so the close goes on without a
    // question.
    const bool holdsTiming =
        m_timer1.state() != timing::TimerState::Idle || m_timer2.state() != timing::TimerState::Idle;
    return !holdsTiming ||
           dialogs.askYesNo(QStringLiteral("Verdalo"),
                            QCoreApplication::translate(
                                "Verdalo", "The timers cannot be kept in %1, so the timing they hold would be "
                                           "lost.\nClose anyway?")
                                .arg(m_path),
                            DefaultAnswer::No);
}

// Edits at 0, 300 and 900 ms give one write at about 1000 ms; an edit at 1100 ms starts the next
// wait.
void TimerKeeper::keepTyping()
{
    // Not restarted by later keystrokes: steady typing is still written every second.
    if (!m_debounce.isActive())
        m_debounce.start();
}

} // namespace ui
