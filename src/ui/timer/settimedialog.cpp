/*
 * Turns what the user types into a timer reading in milliseconds. read() interprets the field of
 * the chosen form and yields a value or a reason for refusing; showRead() runs it after each edit
 * or switch of form, to update the reason and the OK button. accept() reads once more and keeps
 * that value, because a start time gives a different reading as the clock moves on.
 */
#include "ui/timer/settimedialog.h"

#include "timing/durationinput.h"
#include "ui/shared/pagebuilder.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <utility>

namespace ui {

namespace {
// A time of day as the display shows one: H:MM or H:MM:SS, spaces allowed around the parts.
std::optional<QTime> timeOfDay(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})\s*:\s*(\d\d)(?:\s*:\s*(\d\d))?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The seconds' group is empty when left out and converts to 0, so "9:15" is 9:15:00. "24:00"
    // fits the pattern but is no valid time, and is refused here.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}
} // namespace

SetTimeDialog::SetTimeDialog(const QString& caption, qint64 proposedMs, std::function<QDateTime()> now, QWidget* parent)
    : QDialog(parent), m_now(std::move(now)), m_durationChoice(new QRadioButton(tr("&Time:"))),
      m_startedAtChoice(new QRadioButton(tr("&Started today at:"))),
      m_durationField(new QLineEdit(timing::durationInputText(proposedMs))), m_startedAtField(new QLineEdit),
      m_reasonLabel(new QLabel)
{
    setWindowTitle(caption);
    // Checked before the signal is connected: its handler calls showRead, which needs m_ok, still
    // null at this point.
    m_durationChoice->setChecked(true);
    m_durationField->setPlaceholderText(tr("1:30, 90m or 9:15-11:40"));
    m_durationField->setAccessibleName(withoutMnemonic(m_durationChoice->text()));
    // The proposal is selected, so the first key typed replaces it.
    m_durationField->selectAll();
    m_startedAtField->setPlaceholderText(tr("9:15"));
    m_startedAtField->setAccessibleName(withoutMnemonic(m_startedAtChoice->text()));
    m_startedAtField->setEnabled(false);
    m_reasonLabel->setWordWrap(true);
    m_reasonLabel->setTextFormat(Qt::PlainText);
    // Room for the reason from the start, so the dialog does not jump as one comes and goes.
    m_reasonLabel->setMinimumHeight(m_reasonLabel->fontMetrics().lineSpacing() * 2);
    m_reasonLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* fields = new QGridLayout;
    fields->addWidget(m_durationChoice, 0, 0);
    fields->addWidget(m_durationField, 0, 1);
    fields->addWidget(m_startedAtChoice, 1, 0);
    fields->addWidget(m_startedAtField, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetTimeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_reasonLabel);
    layout->addWidget(buttons);
    // The dialog keeps to the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The chosen form's field alone takes input, and has the focus.
    connect(m_durationChoice, &QRadioButton::toggled, this, [this](bool chosen) {
        // One connection serves both choices, as radio buttons under one parent exclude each
        // other. The field is enabled before it gets the focus, which a disabled widget does not
        // take; the other keeps its text for a switch back.
        m_durationField->setEnabled(chosen);
        m_startedAtField->setEnabled(!chosen);
        QLineEdit* field = chosen ? m_durationField : m_startedAtField;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        showRead();
    });
    connect(m_durationField, &QLineEdit::textChanged, this, &SetTimeDialog::showRead);
    connect(m_startedAtField, &QLineEdit::textChanged, this, &SetTimeDialog::showRead);
    m_durationField->setFocus(Qt::OtherFocusReason);
    // Judges the proposed text at once, so OK and the reason are right before the first edit.
    showRead();
}

SetTimeDialog::Read SetTimeDialog::read() const
{
    if (m_durationChoice->isChecked()) {
        const timing::DurationInput input = timing::parseDuration(m_durationField->text());
        return {input.ms, input.reason};
    }
    const std::optional<QTime> started = timeOfDay(m_startedAtField->text());
    if (!started)
        return {std::nullopt, tr("Type a time of day such as 9:15")};
    // The clock is asked once, so the date and the difference belong to the same moment. At 11:40
    // a start of 9:15 gives 145 minutes, 8,700,000 ms; at 0:10 a start of 23:50 lies ahead on the
    // same date and is refused.
    const QDateTime now = m_now();
    const qint64 ms = QDateTime(now.date(), *started).msecsTo(now);
    if (ms <= 0)
        return {std::nullopt, tr("The start time must be earlier than now")};
    return {ms, QString()};
}

std::optional<qint64> SetTimeDialog::reading() const
{
    return read().ms;
}

QString SetTimeDialog::reason() const
{
    return read().reason;
}

void SetTimeDialog::showRead()
{
    const Read now = read();
    m_reasonLabel->setText(now.reason);
    m_ok->setEnabled(now.ms.has_value());
    // A screen reader reads the reason with the field it is about.
    QLineEdit* field = m_durationChoice->isChecked() ? m_durationField : m_startedAtField;
    // An accepted input has no reason, which clears the description left by an earlier refusal.
    field->setAccessibleDescription(now.reason);
}

void SetTimeDialog::accept()
{
    // A start time is read against the clock as OK is pressed.
    const Read now = read();
    // Input that was taken when typed can be refused now: 23:50 typed at 23:55 is a start later
    // than now once midnight has passed. showRead then shows the reason and disables OK.
    if (!now.ms) {
        showRead();
        return;
    }
    // Stored before the base class closes the dialog and emits its signals, so a handler of those
    // finds the reading in place.
    m_accepted = now.ms;
    QDialog::accept();
}

} // namespace ui
