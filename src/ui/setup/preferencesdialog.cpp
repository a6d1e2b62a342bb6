#include "ui/setup/preferencesdialog.h"

#include "report/currency.h"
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

QSpinBox* minutesField(int minutes, const QString& accessibleName)
{
    auto* field = new QSpinBox;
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
      m_noIdleTime(new QLabel(tr("Time away cannot be detected on this desktop.")))
{
    setWindowTitle(tr("Preferences"));
    m_form->addRow(tr("Ask about time away after"), m_idleMinutes);
    m_form->addRow(tr("Remind when no timer has run for"), m_remindMinutes);
    m_currency->setMaxLength(store::longestCurrency);
    m_currency->setPlaceholderText(store::defaultCurrency);
    m_currency->setAccessibleName(tr("Currency symbol"));
    m_form->addRow(tr("Currency symbol"), m_currency);
    m_currencyRefused->setWordWrap(true);
    m_currencyRefused->hide();
    m_noIdleTime->setWordWrap(true);
    m_noIdleTime->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_currencyRefused);
    layout->addWidget(m_noIdleTime);
    layout->addStretch();
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (!m_idleCheck) {
        m_noIdleTime->show();
        return;
    }
    // Asked once; the answer comes while the dialog is open or not at all, as the source goes with it.
    m_idleCheck->askIdleMs([this](std::optional<qint64> idleMs) {
        if (!idleMs)
            m_noIdleTime->show();
    });
}

PreferencesDialog::~PreferencesDialog() = default;

store::UserPreferences PreferencesDialog::preferences() const
{
    // What the dialog has no row for goes back as it came.
    store::UserPreferences shown = m_given;
    shown.idleMinutes = m_idleMinutes->value();
    shown.remindMinutes = m_remindMinutes->value();
    shown.currency = typedCurrency();
    return shown;
}

QString PreferencesDialog::typedCurrency() const
{
    const QString typed = m_currency->text().trimmed();
    return typed.isEmpty() ? store::defaultCurrency : typed;
}

void PreferencesDialog::accept()
{
    const QString symbol = typedCurrency();
    QString refused;
    if (!store::isCurrencySymbol(symbol))
        refused = tr("A currency symbol is 1 to %1 characters, without digits or spaces.").arg(store::longestCurrency);
    else if (!report::pdfCanWrite(symbol))
        refused = tr("The PDF report cannot show %1: type its three-letter code instead, such as INR.").arg(symbol);
    if (!refused.isEmpty()) {
        m_currencyRefused->setText(refused);
        m_currencyRefused->show();
        m_currency->setFocus();
        m_currency->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace ui
