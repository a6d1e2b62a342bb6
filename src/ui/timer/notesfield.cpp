#include "ui/timer/notesfield.h"

#include "timing/timerslot.h"
#include "ui/desktop/hint.h"
#include "ui/shared/pagebuilder.h"
#include "ui/shared/wholepixelframe.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace ui {

NotesField::NotesField(qsizetype longest, const QString& accessibleName, QWidget* parent)
    : QPlainTextEdit(parent), m_longest(longest)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on through the page, as in every other field of the window.
    setTabChangesFocus(true);
    keepFrameOnWholePixels(this);
    setAccessibleName(accessibleName);
    connect(document(), &QTextDocument::contentsChanged, this, &NotesField::wrapForContents);
}

void NotesField::setNotes(const QString& text)
{
    breakAnywhereFor(text);
    setPlainText(text);
}

qsizetype NotesField::room() const
{
    const QTextCursor cursor = textCursor();
    // The document counts the paragraph separator after its last block too.
    const qsizetype held = document()->characterCount() - 1;
    return m_longest - (held - (cursor.selectionEnd() - cursor.selectionStart()));
}

// Laid out in the mode it would take only after the text is in, one unbroken line of 64 kB took a second,
// and every key typed into it another.
void NotesField::breakAnywhereFor(const QString& incoming)
{
    if (wordWrapMode() != QTextOption::WrapAnywhere && wrapModeFor(incoming) == QTextOption::WrapAnywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
}

void NotesField::wrapForContents()
{
    const QTextOption::WrapMode mode = wrapModeFor(toPlainText());
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void NotesField::keyPressEvent(QKeyEvent* event)
{
    const bool newLine =
        event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator);
    // With Ctrl or Meta held a key is a shortcut (Ctrl+V pastes), never typed text.
    const bool typesText = !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                           !event->text().isEmpty() && event->text().front().isPrint();
    const qsizetype adds = newLine ? 1 : typesText ? event->text().size() : 0;
    if (!isReadOnly() && adds > 0 && adds > room()) {
        event->accept();
        showHint(this, tr("The notes hold at most %L1 characters.").arg(m_longest));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotesField::inputMethodEvent(QInputMethodEvent* event)
{
    const qsizetype fits = std::max<qsizetype>(room(), 0);
    if (isReadOnly() || event->commitString().size() <= fits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(timing::cutToLength(event->commitString(), fits), event->replacementStart(),
                        event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
    showHint(this, tr("The notes hold at most %L1 characters.").arg(m_longest));
}

void NotesField::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Cut before it goes in: the field must never hold, let alone lay out, more than it takes.
    const QString text = source->text();
    const qsizetype fits = std::max<qsizetype>(room(), 0);
    if (text.size() <= fits) {
        breakAnywhereFor(text);
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    cut.setText(timing::cutToLength(text, fits));
    breakAnywhereFor(cut.text());
    QPlainTextEdit::insertFromMimeData(&cut);
    showHint(this, tr("The notes hold at most %L1 characters: the pasted text was cut to fit.").arg(m_longest));
}

} // namespace ui
