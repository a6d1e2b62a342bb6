#include "ui/setup/preferencesdialog.h"

#include "ui/desktop/idlesource.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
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
      m_noIdleTime(new QLabel(tr("Time away cannot be detected on this desktop.")))
{
    setWindowTitle(tr("Preferences"));
    m_form->addRow(tr("Ask about time away after"), m_idleMinutes);
    m_form->addRow(tr("Remind when no timer has run for"), m_remindMinutes);
    m_noIdleTime->setWordWrap(true);
    m_noIdleTime->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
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
    return shown;
}

} // namespace ui
