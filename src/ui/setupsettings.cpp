/*
 * Keeps the session's settings in step with the Setup page and stores the page's values on
 * request. Edits reach the settings and the idle timers at once, without the database; a save
 * passes the page's own text to the store and reports how that went.
 */
#include "ui/setupsettings.h"

#include "store/settings.h"
#include "store/wholenumber.h"
#include "ui/mainwindow.h"
#include "ui/session.h"
#include "ui/setuppage.h"
#include "ui/timerpage.h"
#include "ui/timerslot.h"

#include <QComboBox>
#include <QLineEdit>

namespace ui {

namespace {
int hourlyRate(const Session& session)
{
    return store::wholeNumber32(session.window.setupPage().hourlyRate()->text());
}
} // namespace

void defaultRateEdited(Session& session)
{
    session.settings.defaultRate = hourlyRate(session);
    for (TimerSlot* timer : {&session.timer1, &session.timer2}) {
        // The reference is a combo box, and its current text includes what was typed without
        // choosing an item, so a half-typed reference already protects the timer's rate.
        if (!timer->isRunning() && timer->page().reference()->currentText().isEmpty())
            timer->page().rate()->setText(QString::number(session.settings.defaultRate));
    }
}

SetupSave saveSetupSettings(Session& session)
{
    MainWindow& window = session.window;
    const QString rate = window.setupPage().hourlyRate()->text();
    const bool stored = store::saveSettings(session.db, rate, window.setupPage().rounding()->currentText(),
                                            session.settings.dateFormat);
    // Outside the success branch, so the window's position is kept whether or not the store
    // worked.
    session.settings.windowLeft = float(window.pos().x());
    session.settings.windowTop = float(window.pos().y());
    if (stored) {
        session.settings.storedRate = store::wholeNumber32(rate);
        return SetupSave::Stored;
    }
    // Reached only after a failed store: a rate reading 0 is told apart, so the user can be given
    // that reason, and a refused 50 is NotStored.
    return store::wholeNumber(rate) == 0 ? SetupSave::RateZero : SetupSave::NotStored;
}

QString rateZeroMessage(int storedRate)
{
    return QStringLiteral("A default hourly rate of 0 cannot be stored; the rate stays %1.").arg(storedRate);
}

void roundingChosen(Session& session)
{
    // Changes the step in memory only; the database gets it from the list's text at the next save.
    session.settings.roundingStep = store::wholeNumber32(session.window.setupPage().rounding()->currentText());
}

} // namespace ui
