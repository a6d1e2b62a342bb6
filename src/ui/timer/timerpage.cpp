#include "ui/timer/timerpage.h"

#include "timing/timerslot.h"
#include "ui/shared/control.h"
#include "ui/shared/money.h"
#include "ui/shared/pagebuilder.h"
#include "ui/timer/notesfield.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace ui {

TimerPage::TimerPage(int index, const QString& defaultRateText, QWidget* parent) : QWidget(parent), m_index(index)
{
    const TimerControls& n = timerControls(index);
    // Each button has an Alt letter of its own on the page, whichever of them are shown.
    m_start = placeControl(this, n.start, {130, 10, 70, 30}, new QPushButton(tr("&Start")));
    m_stop = placeControl(this, n.stop, {130, 10, 70, 30}, new QPushButton(tr("S&top")));
    m_pause = placeControl(this, n.pause, {220, 10, 70, 30}, new QPushButton(tr("&Pause")));
    m_clear = placeControl(this, n.clear, {130, 10, 70, 30}, new QPushButton(tr("&Clear")));
    m_save = placeControl(this, n.save, {220, 10, 70, 30}, new QPushButton(tr("S&ave")));
    for (QPushButton* hidden : {m_stop, m_pause, m_clear, m_save})
        hidden->hide();
    connect(m_start, &QPushButton::clicked, this, &TimerPage::startPressed);
    connect(m_stop, &QPushButton::clicked, this, &TimerPage::stopPressed);
    connect(m_pause, &QPushButton::clicked, this, &TimerPage::pausePressed);
    connect(m_clear, &QPushButton::clicked, this, &TimerPage::clearPressed);
    connect(m_save, &QPushButton::clicked, this, &TimerPage::savePressed);

    m_display = placeControl(this, n.display, {10, 10, 106, 30}, plainLabel(QStringLiteral(" 00:00:00")));
    // The page has no room for another button: Switch to… is on the display's context menu.
    m_switch = new QAction(tr("Switch to…"), m_display);
    m_switch->setEnabled(false);
    m_display->addAction(m_switch);
    m_display->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_switch, &QAction::triggered, this, &TimerPage::switchRequested);
    m_setTime = new QAction(tr("Set time…"), m_display);
    m_setTime->setEnabled(false);
    m_display->addAction(m_setTime);
    connect(m_setTime, &QAction::triggered, this, &TimerPage::setTimeRequested);

    m_reference = placeControl(this, n.reference, {62, 50, 180, 21}, new QComboBox);
    m_reference->setEditable(true);
    m_reference->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a half-typed new name must not turn into an existing one behind the user's back.
    m_reference->setCompleter(nullptr);
    // A line edit cuts whatever it is given at its maximum length: the timer holds no longer a reference.
    m_reference->lineEdit()->setMaxLength(int(timing::longestReference));
    m_reference->setAccessibleName(tr("Reference"));
    // User-only signals: the program's own changes to the list raise nothing.
    connect(m_reference->lineEdit(), &QLineEdit::textEdited, this, &TimerPage::referenceEdited);
    connect(m_reference, &QComboBox::textActivated, this, &TimerPage::referenceEdited);
    // Enter after typing a reference starts the timer (or resumes it) when the page offers that; a choice
    // made in the open list takes its Enter before the field sees it.
    connect(m_reference->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_start->isVisibleTo(this))
            Q_EMIT startPressed();
    });

    placeCaption(this, {10, 53, 50, 20}, tr("Reference"));
    m_rateCaption = placeCaption(this, {245, 53, 33, 20}, tr("Rate $"));
    // Another currency's caption keeps to the room the dollar's takes.
    m_rateCaptionRoom = m_rateCaption->width();
    m_rate = placeControl(this, n.rate, {278, 50, 30, 20}, digitsOnlyField(defaultRateText, tr("Rate $")));
    placeCaption(this, {10, 75, 30, 20}, tr("Notes"));
    m_notes = placeControl(this, n.notes, {10, 95, 297, 100}, new NotesField(timing::longestNotes, tr("Notes")));

    // Both timer pages hold the same controls: a screen reader says which timer a control belongs to
    // beside its name.
    const QString timer = tr("Timer %1").arg(index + 1);
    for (QWidget* control : std::initializer_list<QWidget*>{m_start, m_stop, m_pause, m_clear, m_save, m_display,
                                                            m_reference, m_rate, m_notes})
        control->setAccessibleDescription(timer);
}

void TimerPage::setCurrency(const QString& symbol)
{
    showMoneyCaption(*m_rateCaption, tr("Rate $"), symbol, m_rateCaptionRoom);
    m_rate->setAccessibleName(moneyCaption(tr("Rate $"), symbol));
}

void TimerPage::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu::exec(m_display->actions(), m_display->mapToGlobal(m_display->rect().bottomLeft()), nullptr, this);
}

void TimerPage::setStartResumes(bool resumes)
{
    m_start->setText(resumes ? tr("&Resume") : tr("&Start"));
}

} // namespace ui
