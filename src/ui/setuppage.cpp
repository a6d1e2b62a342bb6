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
        if (!timer->isRunning() && session.window.text(timer->controls().reference).isEmpty())
            session.window.control<QLineEdit>(timer->controls().rate)
                ->setText(QString::number(session.settings.defaultRate));
    }
}

void saveSetupSettings(Session& session)
{
    MainWindow& window = session.window;
    store::saveSettings(session.db, window.text(Control::HourlyRate), window.text(Control::Rounding),
                        session.settings.dateFormat);
    session.settings.windowLeft = float(window.pos().x());
    session.settings.windowTop = float(window.pos().y());
}

void refreshFromSetup(Session& session)
{
    session.settings.defaultRate = hourlyRate(session);
    session.settings.roundingStep = store::wholeNumber32(session.window.text(Control::Rounding));
}

} // namespace ui
