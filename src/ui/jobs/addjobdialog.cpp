/*
 * Builds the form for one new job and closes it with OK only once the duration parses. The button
 * box reaches the overridden accept(), which stores the milliseconds before the base class closes
 * the dialog, so durationMs() has its value only after acceptance, while day() and notes() read
 * their fields as they stand.
 */
#include "ui/jobs/addjobdialog.h"

#include "timing/durationinput.h"
#include "ui/desktop/hint.h"
#include "ui/shared/pagebuilder.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

AddJobDialog::AddJobDialog(const QString& reference, const QString& dateFormat, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Add a job to %1").arg(reference));
    m_date = datePicker(dateFormat);
    m_date->setDate(QDate::currentDate());
    m_date->setAccessibleName(tr("Date"));
    m_duration = new QLineEdit;
    m_duration->setAccessibleName(tr("Duration"));
    m_duration->setPlaceholderText(tr("1:30, 90m, 1h30m or 9:15-11:40"));
    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(tr("Notes"));
    // Tab moves on to the buttons instead of being typed into the notes.
    m_notes->setTabChangesFocus(true);
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Date"), m_date);
    form->addRow(tr("D&uration"), m_duration);
    form->addRow(tr("&Notes"), m_notes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    // accept() is virtual, so this connection runs the override below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_duration->setFocus();
}

QDate AddJobDialog::day() const
{
    return m_date->date();
}

QString AddJobDialog::notes() const
{
    return m_notes->toPlainText();
}

void AddJobDialog::accept()
{
    // Text that does not parse returns before QDialog::accept(), leaving m_durationMs as it was.
    const timing::DurationInput input = timing::parseDuration(m_duration->text());
    if (!input) {
        showHint(m_duration, input.reason);
        m_duration->setFocus();
        return;
    }
    m_durationMs = *input.ms;
    QDialog::accept();
}

} // namespace ui
