#include "ui/dispatcher.h"

#include "store/settings.h"
#include "ui/dialogs.h"
#include "ui/mainwindow.h"

namespace ui {

Dispatcher::Dispatcher(MainWindow& window, store::Database& db, store::Settings& settings, Dialogs& dialogs)
    : m_window(window), m_db(db), m_settings(settings), m_dialogs(dialogs)
{
}

void Dispatcher::dispatch(Control control, EventType type)
{
    (void)type;
    switch (control) {
    default:
        break;
    }
    applyDateRangeStep(control);
}

void Dispatcher::applyDateRangeStep(Control control)
{
    const Control rangeControls[] = {Control::DateFrom, Control::DateTo, Control::DateFromLabel, Control::DateToLabel};
    bool show = false;
    if (control == Control::DateRange)
        show = true;
    else if (control != Control::Unreported && control != Control::AllRecords)
        return;
    for (Control c : rangeControls)
        m_window.widget(c)->setVisible(show);
}

void Dispatcher::saveSettings()
{
    store::saveSettings(m_db, m_window.text(Control::HourlyRate), m_window.text(Control::Rounding),
                        m_settings.dateFormat);
    m_settings.windowLeft = float(m_window.pos().x());
    m_settings.windowTop = float(m_window.pos().y());
}

} // namespace ui
