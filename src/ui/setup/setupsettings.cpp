/*
 * Carries the hourly rate and rounding step from the Setup page to the settings in memory, the
 * idle timers and, on saving, the database. Edits change only defaultRate and roundingStep;
 * storedRate and storedRounding are the baseline a save compares the page with, and move only
 * after a successful store. They must therefore hold the system row's values before the first save
 * for a team.
 */
#include "ui/setup/setupsettings.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/trace.h"
#include "store/wholenumber.h"
#include "timing/timerslot.h"
#include "ui/mainwindow.h"
#include "ui/setup/setuppage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace ui {

namespace {
int hourlyRate(const SetupPage& setup)
{
    return store::wholeNumber32(setup.hourlyRate()->text());
}
} // namespace

void defaultRateEdited(const SetupPage& setup, timing::TimerSlot& timer1, timing::TimerSlot& timer2,
                       store::Settings& settings)
{
    settings.defaultRate = hourlyRate(setup);
    for (timing::TimerSlot* timer : {&timer1, &timer2}) {
        // A running timer, or one with a reference, keeps the rate it has.
        if (!timer->isRunning() && timer->reference().isEmpty())
            timer->setRateText(QString::number(settings.defaultRate));
    }
}

SetupSave saveSetupSettings(const MainWindow& window, store::Database& db, store::Settings& settings,
                            SettingsOwner owner)
{
    const QString pageRate = window.setupPage().hourlyRate()->text();
    const QString pageRounding = window.setupPage().rounding()->currentText();
    // Taken before any return below, so the position is kept even when the rate is refused or
    // nothing needs storing.
    settings.windowLeft = float(window.pos().x());
    settings.windowTop = float(window.pos().y());
    QString rate = pageRate;
    QString rounding = pageRounding;
    bool roundingChanged = true;
    if (owner == SettingsOwner::Team) {
        // Text that is not plain digits counts as changed, so it goes on to the store and its
        // refusal is reported, instead of passing as Unchanged.
        const bool rateChanged = !store::isPlainDigits(pageRate) || store::wholeNumber(pageRate) != settings.storedRate;
        // A list with nothing chosen (a stored step it does not offer) was not changed by anyone here.
        roundingChanged = !pageRounding.isEmpty() && (!store::isPlainDigits(pageRounding) ||
                                                      store::wholeNumber(pageRounding) != settings.storedRounding);
        if (!rateChanged && !roundingChanged) {
            store::trace(QStringLiteral("system not written: the shared settings are unchanged in this run"));
            return SetupSave::Unchanged;
        }
        // Read again just before: what the team stored meanwhile stays where this run changed nothing.
        store::Settings now = settings;
        (void)store::loadSystemRow(db, now);
        if (!rateChanged)
            rate = QString::number(now.storedRate);
        if (!roundingChanged)
            rounding = QString::number(now.storedRounding);
    }
    if (!store::storeSettings(db, rate, rounding, settings.dateFormat))
        return store::wholeNumber(rate) == 0 ? SetupSave::RateZero : SetupSave::NotStored;
    // What the page shows is what later changes are told from, the team's values taken meanwhile aside.
    settings.storedRate = store::wholeNumber32(pageRate);
    // An unchanged list may have nothing chosen, and its empty text must not replace the known
    // step.
    if (roundingChanged)
        settings.storedRounding = store::wholeNumber32(pageRounding);
    return SetupSave::Stored;
}

QString rateZeroMessage(int storedRate)
{
    return QCoreApplication::translate("Verdalo", "A default hourly rate of 0 cannot be stored; the rate stays %1.")
        .arg(storedRate);
}

void roundingChosen(const SetupPage& setup, store::Settings& settings)
{
    settings.roundingStep = store::wholeNumber32(setup.rounding()->currentText());
}

} // namespace ui
