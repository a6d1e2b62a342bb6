/*
 * Reads the Setup page's rate and rounding through the window's controls and passes them to the
 * session's settings, its idle timers and the database. The page's text is the source each time;
 * the settings follow it in memory on edits and refreshes, and only a save writes to the database.
 */
#include "ui/setuppage.h"

#include "store/settings.h"
#include "store/wholenumber.h"
#include "ui/mainwindow.h"
#include "ui/session.h"
#include "ui/timerslot.h"

#include <QLineEdit>

namespace ui {

namespace {
int hourlyRate(const Session& session)
{
    return store::wholeNumber32(session.window.text(Control::HourlyRate));
}
} // namespace

void defaultRateEdited(Session& session)
{
    session.settings.defaultRate = hourlyRate(session);
    for (TimerSlot* timer : {&session.timer1, &session.timer2}) {
        // Both conditions guard a rate already in use: a running timer or a filled reference keeps
        // its own.
        if (!timer->isRunning() && session.window.text(timer->controls().reference).isEmpty())
            session.window.control<QLineEdit>(timer->controls().rate)
                ->setText(QString::number(session.settings.defaultRate));
    }
}

SetupSave saveSetupSettings(Session& session)
{
    MainWindow& window = session.window;
    const QString rate = window.text(Control::HourlyRate);
    const bool stored =
        store::saveSettings(session.db, rate, window.text(Control::Rounding), session.settings.dateFormat);
    session.settings.windowLeft = float(window.pos().x());
    session.settings.windowTop = float(window.pos().y());
    // storedRate moves only on success: with 50 stored and a save of 0 refused, it is still 50,
    // the rate the message can name as staying.
    if (stored) {
        session.settings.storedRate = store::wholeNumber32(rate);
        return SetupSave::Stored;
    }
    return store::wholeNumber(rate) == 0 ? SetupSave::RateZero : SetupSave::NotStored;
}

QString rateZeroMessage(int storedRate)
{
    return QStringLiteral("A default hourly rate of 0 cannot be stored; the rate stays %1.").arg(storedRate);
}

// Takes both values from the page as it stands, so a rate or step that was never saved already
// counts.
void refreshFromSetup(Session& session)
{
    session.settings.defaultRate = hourlyRate(session);
    session.settings.roundingStep = store::wholeNumber32(session.window.text(Control::Rounding));
}

} // namespace ui
