/*
 * Shows the preferences in one form and hands back what the user left there, writing nothing
 * itself. The preferences given at construction are kept whole: they fill the fields, and the
 * result starts as a copy of them, so only what the form shows can differ. OK runs both refusal
 * checks and closes the dialog only when neither has a reason; those checks read the same cleaned
 * values that preferences() returns. The result is thus checked only once OK has been accepted.
 */
#include "ui/setup/preferencesdialog.h"

#include "report/currency.h"
#include "store/connectiontext.h"
#include "ui/desktop/idlesource.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// About a week: more than anyone waits before being asked, and what four digits hold.
constexpr int mostMinutes = 9999;

// Builds the field without a parent; the form layout gives it to the dialog later. A stored value
// outside the range is brought to its nearer end, so 20000 shows as 9999 and -5 as "Never".
QSpinBox* minutesField(int minutes, const QString& accessibleName)
{
    auto* field = new QSpinBox;
    // The minimum has to stay 0: Qt shows the special value text only at the minimum, so another
    // lower bound would put "Never" on the wrong number.
    field->setRange(0, mostMinutes);
    field->setValue(std::clamp(minutes, 0, mostMinutes));
    field->setSuffix(PreferencesDialog::tr(" min"));
    // 0 is shown as what it means.
    field->setSpecialValueText(PreferencesDialog::tr("Never"));
    field->setAccessibleName(accessibleName);
    return field;
}
} // namespace

PreferencesDialog::PreferencesDialog(const store::UserPreferences& preferences, std::unique_ptr<IdleSource> idleCheck,
                                     QWidget* parent)
    : QDialog(parent), m_given(preferences), m_idleCheck(std::move(idleCheck)), m_form(new QFormLayout),
      m_idleMinutes(minutesField(preferences.idleMinutes, tr("Ask about time away after"))),
      m_remindMinutes(minutesField(preferences.remindMinutes, tr("Remind when no timer has run for"))),
      m_currency(new QLineEdit(preferences.currency)), m_currencyRefused(new QLabel),
      m_database(new QLineEdit(store::withPasswordMasked(preferences.database))),
      m_databaseNote(new QLabel(tr("A PostgreSQL database the team shares, such as "
                                   "postgresql://you@host:5432/dbname or service=name; its password goes in "
                                   "~/.pgpass. A change takes effect when Verdalo starts next."))),
      m_databaseRefused(new QLabel), m_noIdleTime(new QLabel(tr("Time away cannot be detected on this desktop.")))
{
    setWindowTitle(tr("Preferences"));
    m_form->addRow(tr("Ask about time away after"), m_idleMinutes);
    m_form->addRow(tr("Remind when no timer has run for"), m_remindMinutes);
    // The stored symbol is already in the field, and Qt cuts text that exceeds a new maximum
    // length.
    m_currency->setMaxLength(store::longestCurrency);
    m_currency->setPlaceholderText(store::defaultCurrency);
    m_currency->setAccessibleName(tr("Currency symbol"));
    m_form->addRow(tr("Currency symbol"), m_currency);
    m_database->setPlaceholderText(tr("this computer's timer.dat"));
    m_database->setAccessibleName(tr("Shared database"));
    // Wide enough for a usual URI; the form would otherwise keep to the minutes' width.
    m_database->setMinimumWidth(m_database->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    m_form->addRow(tr("Shared database"), m_database);
    // Plain text, because the currency's refusal quotes what was typed, and characters such as <
    // must appear as they are.
    for (QLabel* line : {m_databaseNote, m_databaseRefused, m_currencyRefused}) {
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
    }
    m_form->addRow(QString(), m_databaseNote);
    m_currencyRefused->hide();
    m_databaseRefused->hide();
    m_noIdleTime->setWordWrap(true);
    m_noIdleTime->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so this connection reaches the override below and its checks, for Enter
    // as well as for a click.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_currencyRefused);
    layout->addWidget(m_databaseRefused);
    layout->addWidget(m_noIdleTime);
    layout->addStretch();
    layout->addWidget(buttons);
    // Ties the dialog to its size hint, so it grows when a hidden line appears and shrinks when
    // one goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The layout has made the label a child of the dialog by now, so show() only lets it appear
    // with the dialog; without a parent it would open as a window of its own.
    if (!m_idleCheck) {
        m_noIdleTime->show();
        return;
    }
    // Asked once; the answer comes while the dialog is open or not at all, as the source goes with it.
    m_idleCheck->askIdleMs([this](std::optional<qint64> idleMs) {
        // Tests whether there is an answer, not its value: an idle time of 0 ms leaves the line
        // hidden.
        if (!idleMs)
            m_noIdleTime->show();
    });
}

// Defined here, where IdleSource is a complete type: the unique_ptr needs that to delete it, and
// the header only declares the class.
PreferencesDialog::~PreferencesDialog() = default;

store::UserPreferences PreferencesDialog::preferences() const
{
    // What the dialog has no row for goes back as it came.
    store::UserPreferences shown = m_given;
    shown.idleMinutes = m_idleMinutes->value();
    shown.remindMinutes = m_remindMinutes->value();
    shown.currency = typedCurrency();
    // Unchanged, a value with a password masked is the file's own, not the mask.
    const QString database = m_database->text().trimmed();
    // Both sides are trimmed, so spaces around the file's value do not count as a change. A field
    // that was emptied does differ from a given connection, and gives back an empty one.
    if (database != store::withPasswordMasked(m_given.database).trimmed())
        shown.database = database;
    return shown;
}

QString PreferencesDialog::typedCurrency() const
{
    const QString typed = m_currency->text().trimmed();
    return typed.isEmpty() ? store::defaultCurrency : typed;
}

QString PreferencesDialog::currencyRefusal() const
{
    // The general rule comes first, so the PDF message quotes only something that already passed
    // as a symbol. The field limits the length, but digits and inner spaces can still be typed.
    const QString symbol = typedCurrency();
    if (!store::isCurrencySymbol(symbol))
        return tr("A currency symbol is 1 to %1 characters, without digits or spaces.").arg(store::longestCurrency);
    if (!report::pdfCanWrite(symbol))
        return tr("The PDF report cannot show %1: type its three-letter code instead, such as INR.").arg(symbol);
    return {};
}

QString PreferencesDialog::databaseRefusal() const
{
    // Takes the value OK would give back, not the field's text: an untouched connection is checked
    // with the file's own password, not its mask, and so can be refused although the user changed
    // only the minutes.
    const QString database = preferences().database;
    if (database.isEmpty())
        return {};
    if (store::holdsPassword(database))
        return tr("A password is not kept here: put it in ~/.pgpass (or a service file) and type the database "
                  "without it.");
    if (!store::isConnectionText(database))
        return tr("Type a connection such as postgresql://you@host:5432/dbname, or service=name.");
    return {};
}

void PreferencesDialog::accept()
{
    // Both reasons are worked out before either is shown, so one press of OK reports both fields.
    // An empty reason also clears and hides what an earlier press showed.
    const QString currencyRefused = currencyRefusal();
    const QString databaseRefused = databaseRefusal();
    m_currencyRefused->setText(currencyRefused);
    m_currencyRefused->setVisible(!currencyRefused.isEmpty());
    m_databaseRefused->setText(databaseRefused);
    m_databaseRefused->setVisible(!databaseRefused.isEmpty());
    // The first field refused takes the focus, its text chosen for typing over.
    QLineEdit* refused = !currencyRefused.isEmpty() ? m_currency : !databaseRefused.isEmpty() ? m_database : nullptr;
    if (refused) {
        refused->setFocus();
        refused->selectAll();
        return;
    }
    // The base class is named because a plain accept() would call this override again without end.
    QDialog::accept();
}

} // namespace ui
