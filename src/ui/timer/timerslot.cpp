#include "ui/timer/timerslot.h"

#include "store/datetext.h"
#include "store/wholenumber.h"
#include "ui/mainwindow.h"
#include "ui/timer/timerpage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// How long after the shown second changes the display is redrawn: just after, so it is never more than
// a few milliseconds behind, and the program wakes once a second per running timer instead of twenty.
constexpr qint64 afterTheSecondMs = 2;
} // namespace

TimerSlot::TimerSlot(int index, MainWindow& window, timing::Clock clock)
    : m_index(index), m_window(window), m_watch(std::move(clock))
{
    m_refresher.setSingleShot(true);
    // A coarse timer may fire up to 5% late: for a one-second wait that is far more than the display may
    // fall behind.
    m_refresher.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_refresher, &QTimer::timeout, [this] {
        showElapsed();
        scheduleRefresh();
    });
}

TimerPage& TimerSlot::page() const
{
    return m_window.timerPage(m_index);
}

void TimerSlot::startOrResume()
{
    m_watch.start();
    scheduleRefresh();
    showButtons();
    stateChanged();
}

void TimerSlot::pause()
{
    // Stopped first, so no refresh can overwrite the final reading.
    m_refresher.stop();
    m_watch.pause();
    showElapsed();
    showButtons();
    stateChanged();
}

void TimerSlot::stop()
{
    m_refresher.stop();
    m_watch.stop();
    showElapsed();
    showButtons();
    stateChanged();
}

void TimerSlot::resetToIdle(int defaultRate)
{
    m_refresher.stop();
    m_watch.clear();
    showElapsed();
    page().notes()->clear();
    // Nothing chosen, so the empty text does not leave an entry selected behind it.
    auto* reference = page().reference();
    reference->setCurrentIndex(-1);
    reference->setEditText(QString());
    page().rate()->setText(QString::number(defaultRate));
    showButtons();
    stateChanged();
}

qint64 TimerSlot::takeOff(qint64 ms)
{
    const qint64 taken = m_watch.takeOff(ms);
    if (isRunning())
        scheduleRefresh(); // the second now changes at another moment
    showElapsed();
    stateChanged();
    return taken;
}

timing::KeptTimer TimerSlot::kept(qint64 wallNow) const
{
    timing::KeptTimer kept;
    kept.readings = m_watch.kept(wallNow);
    kept.reference = page().reference()->currentText();
    kept.rate = page().rate()->text();
    kept.notes = page().notes()->toPlainText();
    return kept;
}

void TimerSlot::restore(const timing::KeptTimer& kept, qint64 wallNow)
{
    m_refresher.stop();
    m_watch.restore(kept.readings, wallNow);
    // Set by the program, so none of these raises a control event.
    page().reference()->setEditText(kept.reference);
    // The field takes digits only; a file is not typed, so it is filtered here as typing would be.
    QString digits;
    for (const QChar ch : kept.rate) {
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    }
    page().rate()->setText(digits);
    page().notes()->setPlainText(kept.notes);
    rate = store::wholeNumber32(digits);
    if (m_watch.state() == timing::TimerState::Running)
        scheduleRefresh();
    showElapsed();
    showButtons();
    stateChanged();
}

void TimerSlot::stateChanged()
{
    for (const auto& handler : m_stateChanged)
        handler();
}

void TimerSlot::showButtons()
{
    const timing::Buttons b = timing::buttonsFor(m_watch.state());
    const TimerPage& p = page();
    p.startButton()->setText(b.startCaption);
    const struct {
        QWidget* button;
        bool shown;
    } buttons[] = {{p.startButton(), b.start},
                   {p.stopButton(), b.stop},
                   {p.pauseButton(), b.pause},
                   {p.clearButton(), b.clear},
                   {p.saveButton(), b.save}};

    // The pressed button gives way to the first one shown, which takes the keyboard focus; left to itself
    // the focus would move on into the reference list and take the next keys typed there.
    QWidget* focused = QApplication::focusWidget();
    bool focusOnAButton = false;
    QWidget* first = nullptr;
    for (const auto& button : buttons) {
        QWidget* w = button.button;
        focusOnAButton = focusOnAButton || w == focused;
        if (button.shown) {
            w->show();
            first = first ? first : w;
        }
    }
    for (const auto& button : buttons) {
        if (!button.shown)
            button.button->hide();
    }
    // After Stop the focus goes to Save, never to Clear: a Space pressed by habit must keep the timing.
    if (m_watch.state() == timing::TimerState::Stopped)
        first = p.saveButton();
    if (focusOnAButton && first)
        first->setFocus(Qt::OtherFocusReason);
}

void TimerSlot::scheduleRefresh()
{
    const qint64 intoTheSecond = std::max<qint64>(m_watch.elapsed(), 0) % 1000;
    m_refresher.start(int(1000 - intoTheSecond + afterTheSecondMs));
}

void TimerSlot::showElapsed()
{
    const QString reading = store::durationText(m_watch.elapsed());
    if (reading.size() != m_shownLength) {
        m_shownLength = int(reading.size());
        m_window.fitTimerDisplay(controls().display, m_shownLength);
    }
    // QLabel ignores an unchanged text, so most refreshes cost no repaint.
    page().display()->setText(reading);
    for (const auto& handler : m_displayShown)
        handler();
}

QString timerWithReference(const TimerSlot& timer)
{
    const QString name = QCoreApplication::translate("Verdalo", "Timer %1").arg(timer.index() + 1);
    const QString reference = timer.page().reference()->currentText().trimmed();
    return reference.isEmpty() ? name : QCoreApplication::translate("Verdalo", "%1 (%2)").arg(name, reference);
}

} // namespace ui
