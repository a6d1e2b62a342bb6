/*
 * Builds the menu for a tray icon and works out its tooltip and picture from the live state of two
 * timers. A chosen timer action goes to the shared operations object, whose effect comes back as
 * the timer's state signal; that signal refreshes the actions and tells listeners to fetch the
 * tooltip or icon again. Texts and icons are computed when asked for, so the signals carry no
 * content. While a modal widget is open, timer actions are both greyed and ignored.
 */
#include "ui/desktop/traymenu.h"

#include "store/datetext.h"
#include "timing/timerslot.h"
#include "ui/timer/timeroperations.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace ui {

namespace {
// A modal question or message stands between the user and the window's buttons; the tray must not
// reach past it to a timer.
bool windowIsWaiting()
{
    return QApplication::activeModalWidget() != nullptr;
}
} // namespace

QIcon markedAsRunning(const QIcon& icon)
{
    QIcon marked;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        // QIcon may give a pixmap smaller than asked, so any other size is stretched onto a
        // transparent square of the wanted size. An icon with nothing to give leaves the square
        // empty, and the mark alone is shown.
        QPixmap pixmap = icon.pixmap(QSize(size, size));
        if (pixmap.isNull() || pixmap.size() != QSize(size, size)) {
            QPixmap scaled(size, size);
            scaled.fill(Qt::transparent);
            QPainter onto(&scaled);
            if (!pixmap.isNull())
                onto.drawPixmap(QRect(0, 0, size, size), pixmap);
            // Painting ends before the copy, since a pixmap should not be shared while a painter
            // is active on it.
            onto.end();
            pixmap = scaled;
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal diameter = size * 0.5;
        // At size 16 the diameter is 8 and the dot spans 7.5 to 15.5; the ring's pen is 1 wide, so
        // its outer edge ends exactly at 16.
        const QRectF dot(size - diameter - 0.5, size - diameter - 0.5, diameter, diameter);
        // A light ring keeps the dot visible on a dark panel and on the icon's own colours alike.
        painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        painter.setBrush(QColor(0xd0, 0x10, 0x10));
        painter.drawEllipse(dot);
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

TrayMenu::TrayMenu(TimerOperations& operations, const QIcon& programIcon)
    : m_operations(operations), m_timers{&operations.timer(0), &operations.timer(1)}, m_menu(std::make_unique<QMenu>()),
      m_programIcon(programIcon)
{
    m_show = m_menu->addAction(tr("Show Verdalo"));
    connect(m_show, &QAction::triggered, this, &TrayMenu::showRequested);
    for (const int index : {0, 1}) {
        m_menu->addSeparator();
        addTimer(index);
    }
    m_menu->addSeparator();
    m_jobs = m_menu->addAction(tr("Jobs…"));
    connect(m_jobs, &QAction::triggered, this, &TrayMenu::jobsRequested);
    m_summary = m_menu->addAction(tr("Summary…"));
    connect(m_summary, &QAction::triggered, this, &TrayMenu::summaryRequested);
    m_preferences = m_menu->addAction(tr("Preferences…"));
    connect(m_preferences, &QAction::triggered, this, &TrayMenu::preferencesRequested);
    // The enabled states are set again as the menu opens: a question may have opened since.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayMenu::showStates);
    // Start actions were added without text and get it here. Both timers' actions must exist by
    // now, as their pointers are used unchecked.
    showStates();
    // The starting point for timerChanged: a timer already running now causes no runningChanged,
    // so whoever shows the icon must first ask icon().
    m_running = anyRunning();
}

// Defined here, where QMenu is a complete type, as the unique_ptr needs to delete it.
TrayMenu::~TrayMenu() = default;

void TrayMenu::addTimer(int index)
{
    TimerActions& actions = m_actions[index];
    TimerOperations* operations = &m_operations;
    // Each action runs its button's operation: the same rules and trace as a click.
    actions.start = m_menu->addAction(QString());
    // Asked again at the click, because a modal widget may have opened after the enabled states
    // were last set.
    connect(actions.start, &QAction::triggered, this, [operations, index] {
        if (!windowIsWaiting())
            (void)operations->startOrResume(index);
    });
    actions.pause = m_menu->addAction(tr("Pause Timer %1").arg(index + 1));
    connect(actions.pause, &QAction::triggered, this, [operations, index] {
        if (!windowIsWaiting())
            (void)operations->pause(index);
    });
    actions.stop = m_menu->addAction(tr("Stop Timer %1").arg(index + 1));
    connect(actions.stop, &QAction::triggered, this, [operations, index] {
        if (!windowIsWaiting())
            (void)operations->stop(index);
    });
    actions.switchTo = m_menu->addAction(tr("Switch Timer %1 to…").arg(index + 1));
    connect(actions.switchTo, &QAction::triggered, this, [operations, index] {
        if (!windowIsWaiting())
            (void)operations->askAndSwitch(index);
    });
    actions.setTime = m_menu->addAction(tr("Set Timer %1 to…").arg(index + 1));
    connect(actions.setTime, &QAction::triggered, this, [operations, index] {
        if (!windowIsWaiting())
            (void)operations->askAndSetTime(index);
    });
    const timing::TimerSlot* timer = m_timers[index];
    connect(timer, &timing::TimerSlot::stateChanged, this, &TrayMenu::timerChanged);
    // A new reading alters only the tooltip, so the menu is left alone.
    connect(timer, &timing::TimerSlot::readingChanged, this, &TrayMenu::toolTipChanged);
}

void TrayMenu::timerChanged()
{
    showStates();
    const bool running = anyRunning();
    // Compares the two timers together: Timer 2 starting while Timer 1 runs changes no icon and
    // sends no signal.
    if (running != m_running) {
        m_running = running;
        Q_EMIT runningChanged(running);
    }
    Q_EMIT toolTipChanged();
}

void TrayMenu::showStates()
{
    const bool waiting = windowIsWaiting();
    for (const timing::TimerSlot* timer : m_timers) {
        const timing::Buttons buttons = timing::buttonsFor(timer->state());
        // The slot's own index picks its actions, so it must be 0 or 1 and match the index given
        // to addTimer.
        const TimerActions& actions = m_actions[timer->index()];
        const QString number = QString::number(timer->index() + 1);
        actions.start->setText(buttons.resumes ? tr("Resume Timer %1").arg(number) : tr("Start Timer %1").arg(number));
        actions.start->setEnabled(buttons.start && !waiting);
        actions.pause->setEnabled(buttons.pause && !waiting);
        actions.stop->setEnabled(buttons.stop && !waiting);
        actions.switchTo->setEnabled(buttons.switches && !waiting);
        actions.setTime->setEnabled(buttons.setsTime && !waiting);
    }
}

QString TrayMenu::toolTip() const
{
    QStringList lines;
    for (const timing::TimerSlot* timer : m_timers) {
        const timing::TimerState state = timer->state();
        if (state == timing::TimerState::Idle)
            continue;
        // One arg call with all three texts fills the places in a single pass, so a reference
        // containing "%2" is not itself filled in.
        lines << tr("%1: %2, %3")
                     .arg(timing::timerWithReference(*timer), store::durationText(timer->elapsed()).trimmed(),
                          timing::stateWord(state));
    }
    if (lines.isEmpty())
        lines << QStringLiteral("Verdalo");
    // Added after the fallback, so with both timers idle the problem stands under the program's
    // name.
    if (!m_problem.isEmpty())
        lines << m_problem;
    return lines.join(u'\n');
}

void TrayMenu::setProblem(const QString& text)
{
    if (text == m_problem)
        return;
    m_problem = text;
    Q_EMIT toolTipChanged();
}

bool TrayMenu::anyRunning() const
{
    return m_timers[0]->state() == timing::TimerState::Running || m_timers[1]->state() == timing::TimerState::Running;
}

QIcon TrayMenu::icon() const
{
    // Asks the timers rather than m_running, which may lag until timerChanged has run.
    if (!anyRunning())
        return m_programIcon;
    // Drawn when first needed: most starts never run a timer before the tray has shown the plain icon.
    if (m_runningIcon.isNull())
        m_runningIcon = markedAsRunning(m_programIcon);
    return m_runningIcon;
}

} // namespace ui
