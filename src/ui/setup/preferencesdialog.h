#pragma once

#include "store/userconfig.h"

#include <QDialog>

#include <memory>

class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ui {

class IdleSource;

/// The Preferences dialog: the preferences of verdalo.conf in one form (the minutes of time away and of
/// the reminder, each 0 for never, and the currency symbol), with OK and Cancel; Enter is OK and Escape
/// Cancel. OK refuses, with the reason in the dialog, a symbol that is no currency symbol or that the PDF
/// report cannot write; an empty one is the dollar. The shared database (empty: this computer's timer.dat,
/// which its placeholder says) takes effect at the next start, as the line below it says; OK refuses one
/// that holds a password (it belongs in ~/.pgpass) or is no connection libpq could read. A password in the
/// file's value is shown masked, never as it is. It only shows and gives back the values; whoever opens it
/// writes and applies them.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    /// Shows preferences. idleCheck is asked once for the desktop's idle time; when it answers nothing, or
    /// there is none, the dialog says that time away cannot be detected here.
    PreferencesDialog(const store::UserPreferences& preferences, std::unique_ptr<IdleSource> idleCheck,
                      QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    /// The preferences as the dialog shows them now.
    store::UserPreferences preferences() const;

    QSpinBox* idleMinutes() const { return m_idleMinutes; }
    QSpinBox* remindMinutes() const { return m_remindMinutes; }
    QLineEdit* currency() const { return m_currency; }
    /// Why OK did not take the currency; hidden until it refuses one.
    QLabel* currencyRefused() const { return m_currencyRefused; }
    /// The shared database's connection.
    QLineEdit* database() const { return m_database; }
    /// What the shared database is, and that a change takes effect at the next start.
    QLabel* databaseNote() const { return m_databaseNote; }
    /// Why OK did not take the shared database; hidden until it refuses one.
    QLabel* databaseRefused() const { return m_databaseRefused; }
    /// "Time away cannot be detected on this desktop.", shown only then.
    QLabel* noIdleTime() const { return m_noIdleTime; }
    /// The form, one row a preference.
    QFormLayout* form() const { return m_form; }

    /// OK: keeps the dialog open, with the reason shown, on a currency it cannot take; else accepts.
    void accept() override;

private:
    /// The currency as typed, cleaned of spaces at its ends; "$" when empty.
    QString typedCurrency() const;
    /// Why the currency as typed cannot be taken; empty when it can.
    QString currencyRefusal() const;
    /// Why the shared database as typed cannot be taken; empty when it can.
    QString databaseRefusal() const;

    store::UserPreferences m_given;
    std::unique_ptr<IdleSource> m_idleCheck;
    QFormLayout* m_form;
    QSpinBox* m_idleMinutes;
    QSpinBox* m_remindMinutes;
    QLineEdit* m_currency;
    QLabel* m_currencyRefused;
    QLineEdit* m_database;
    QLabel* m_databaseNote;
    QLabel* m_databaseRefused;
    QLabel* m_noIdleTime;
};

} // namespace ui
