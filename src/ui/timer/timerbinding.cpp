#include "ui/timer/timerbinding.h"

#include "timing/references.h"
#include "timing/timerslot.h"
#include "ui/mainwindow.h"
#include "ui/shared/control.h"
#include "ui/timer/notesfield.h"
#include "ui/timer/timerpage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

TimerBinding::TimerBinding(timing::TimerSlot& timer, TimerPage& page, MainWindow& window)
    : m_timer(timer), m_page(page), m_window(window)
{
    // Every change of a field reaches the timer, the program's own too: the timer holds what the page shows.
    // The field's text is read, not the signal's: a field tells of an edit after the edit's own handler may
    // already have changed the text again (Timer 2 drops apostrophes as they are typed).
    connect(page.reference(), &QComboBox::editTextChanged, this,
            [this] { m_timer.setReference(m_page.reference()->currentText()); });
    connect(page.rate(), &QLineEdit::textChanged, this, [this] { m_timer.setRateText(m_page.rate()->text()); });
    connect(page.notes(), &QPlainTextEdit::textChanged, this,
            [this] { m_timer.setNotes(m_page.notes()->toPlainText()); });
    // The page tells of an edit before the list tells of its new text, so the text is taken here first.
    connect(&page, &TimerPage::referenceEdited, this, [this] {
        m_timer.setReference(m_page.reference()->currentText());
        Q_EMIT referenceEdited();
    });

    connect(&timer, &timing::TimerSlot::fieldsChanged, this, &TimerBinding::showFields);
    connect(&timer, &timing::TimerSlot::readingChanged, this, &TimerBinding::showReading);
    connect(&timer, &timing::TimerSlot::stateChanged, this, &TimerBinding::showButtons);
    m_timer.setRateText(page.rate()->text());
}

void TimerBinding::showFields()
{
    QComboBox* list = m_page.reference();
    const QString shown = list->currentText();
    const QString& text = m_timer.reference();
    if (shown != text) {
        if (text.isEmpty()) {
            // Nothing chosen, so the empty text does not leave an entry selected behind it.
            list->setCurrentIndex(-1);
            list->setEditText(QString());
        } else if (text == timing::withoutApostrophes(shown)) {
            // The apostrophes were taken out: the caret stays where it was, less those before it.
            QLineEdit* edit = list->lineEdit();
            const int caret = edit->cursorPosition();
            const int removedBefore = int(shown.left(caret).count(u'\''));
            list->setEditText(text);
            edit->setCursorPosition(caret - removedBefore);
        } else {
            list->setEditText(text);
        }
    }
    if (m_page.rate()->text() != m_timer.rateText())
        m_page.rate()->setText(m_timer.rateText());
    if (m_page.notes()->toPlainText() != m_timer.notes())
        m_page.notes()->setNotes(m_timer.notes());
}

void TimerBinding::showButtons()
{
    const timing::Buttons b = m_timer.buttons();
    m_page.setStartResumes(b.resumes);
    const TimerPage& p = m_page;
    p.switchAction()->setEnabled(b.switches);
    p.setTimeAction()->setEnabled(b.setsTime);
    const struct {
        QWidget* button;
        bool shown;
    } buttons[] = {{p.startButton(), b.start},
                   {p.stopButton(), b.stop},
                   {p.pauseButton(), b.pause},
                   {p.clearButton(), b.clear},
                   {p.saveButton(), b.save}};

    // The pressed button gives way to the first one shown, which takes the keyboard focus; left to itself
    // the focus would move on into the reference list and take the next keys typed there.
    QWidget* focused = QApplication::focusWidget();
    bool focusOnAButton = false;
    QWidget* first = nullptr;
    for (const auto& button : buttons) {
        QWidget* w = button.button;
        focusOnAButton = focusOnAButton || w == focused;
        if (button.shown) {
            w->show();
            first = first ? first : w;
        }
    }
    for (const auto& button : buttons) {
        if (!button.shown)
            button.button->hide();
    }
    // After Stop the focus goes to Save, never to Clear: a Space pressed by habit must keep the timing.
    if (m_timer.state() == timing::TimerState::Stopped)
        first = p.saveButton();
    if (focusOnAButton && first)
        first->setFocus(Qt::OtherFocusReason);
}

void TimerBinding::showReading()
{
    const QString reading = m_timer.reading();
    m_window.fitTimerDisplay(timerControls(m_timer.index()).display, int(reading.size()));
    // QLabel ignores an unchanged text, so most refreshes cost no repaint.
    m_page.display()->setText(reading);
}

} // namespace ui
