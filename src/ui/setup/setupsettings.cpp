#include "ui/setup/setupsettings.h"

#include "store/database.h"
#include "store/settings.h"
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
        if (!timer->isRunning() && timer->reference().isEmpty())
            timer->setRateText(QString::number(settings.defaultRate));
    }
}

SetupSave saveSetupSettings(const MainWindow& window, store::Database& db, store::Settings& settings)
{
    const QString rate = window.setupPage().hourlyRate()->text();
    const bool stored =
        store::storeSettings(db, rate, window.setupPage().rounding()->currentText(), settings.dateFormat);
    settings.windowLeft = float(window.pos().x());
    settings.windowTop = float(window.pos().y());
    if (stored) {
        settings.storedRate = store::wholeNumber32(rate);
        return SetupSave::Stored;
    }
    return store::wholeNumber(rate) == 0 ? SetupSave::RateZero : SetupSave::NotStored;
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
