/*
 * Runs one timer's controls: each action changes the stopwatch first and then sets the buttons
 * from its new state. While the timer counts, a repeating Qt timer redraws the elapsed time;
 * pause, stop and reset halt that timer before they touch the stopwatch, then draw the final
 * reading themselves.
 */
#include "ui/timerslot.h"

#include "store/datetext.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace ui {

namespace {
constexpr int refreshMs = 50;
}

TimerSlot::TimerSlot(int index, MainWindow& window, timing::Clock clock)
    : m_index(index), m_window(window), m_watch(std::move(clock))
{
    // The interval sets only how often the text is redrawn. Each tick reads the elapsed time
    // afresh from the stopwatch, so a late or missed tick adds no error to the timing.
    m_refresher.setInterval(refreshMs);
    QObject::connect(&m_refresher, &QTimer::timeout, [this] { showElapsed(); });
}

void TimerSlot::startOrResume()
{
    m_watch.start();
    m_refresher.start();
    showButtons();
}

void TimerSlot::pause()
{
    // Stopped first, so no refresh can overwrite the final reading.
    m_refresher.stop();
    m_watch.pause();
    showElapsed();
    showButtons();
}

void TimerSlot::stop()
{
    m_refresher.stop();
    m_watch.stop();
    showElapsed();
    showButtons();
}

void TimerSlot::resetToIdle(int defaultRate)
{
    m_refresher.stop();
    m_watch.clear();
    showElapsed();
    m_window.control<QPlainTextEdit>(controls().notes)->clear();
    m_window.control<QComboBox>(controls().reference)->setEditText(QString());
    m_window.control<QLineEdit>(controls().rate)->setText(QString::number(defaultRate));
    showButtons();
}

void TimerSlot::showButtons()
{
    // Callers change the stopwatch before this runs, since its state alone decides the caption and
    // which buttons show.
    const timing::Buttons b = timing::buttonsFor(m_watch.state());
    const TimerControls& c = controls();
    m_window.control<QPushButton>(c.start)->setText(b.startCaption);
    m_window.widget(c.start)->setVisible(b.start);
    m_window.widget(c.stop)->setVisible(b.stop);
    m_window.widget(c.pause)->setVisible(b.pause);
    m_window.widget(c.clear)->setVisible(b.clear);
    m_window.widget(c.save)->setVisible(b.save);
}

void TimerSlot::showElapsed()
{
    // QLabel ignores an unchanged text, so most refreshes cost no repaint.
    m_window.control<QLabel>(controls().display)->setText(store::durationText(m_watch.elapsed()));
}

} // namespace ui
