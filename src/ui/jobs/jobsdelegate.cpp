/*
 * Gives the cells of the jobs table their in-place editors and carries values between those
 * editors and the model's edit role. createEditor picks a widget by column, setEditorData fills
 * it, and setModelData writes a date, duration or notes back only when the value differs from the
 * model's. Duration text is parsed at two points: eventFilter keeps the editor open on Enter or
 * Tab while the text does not parse, and setModelData parses again for editors left in other ways.
 * The reason of the latest refusal is kept in m_lastRefusal by both.
 */
#include "ui/jobs/jobsdelegate.h"

#include "timing/durationinput.h"
#include "ui/desktop/hint.h"
#include "ui/jobs/jobswindow.h"
#include "ui/shared/pagebuilder.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace ui {

namespace {
// Object names are how eventFilter tells the editors apart, as it is handed a watched object and
// no index. createEditor must set the same constants.
const char* const durationEditorName = "durationEditor";
const char* const notesEditorName = "notesEditor";
} // namespace

JobsDelegate::JobsDelegate(const QString& dateFormat, QObject* parent)
    : QStyledItemDelegate(parent), m_dateFormat(dateFormat)
{
}

QWidget* JobsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    switch (index.column()) {
    case JobsWindow::DateColumn: {
        QDateEdit* editor = datePicker(m_dateFormat);
        // datePicker is given no parent, so the editor is put inside the view here; a widget
        // without a parent would open as a window of its own.
        editor->setParent(parent);
        editor->setAccessibleName(tr("Date"));
        return editor;
    }
    case JobsWindow::DurationColumn: {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QString::fromLatin1(durationEditorName));
        editor->setAccessibleName(tr("Duration"));
        editor->setToolTip(tr("1:30, 1:30:15, 90m, 1h30m, 45s or 9:15-11:40"));
        return editor;
    }
    case JobsWindow::NotesColumn: {
        auto* editor = new QPlainTextEdit(parent);
        editor->setObjectName(QString::fromLatin1(notesEditorName));
        editor->setAccessibleName(tr("Notes"));
        // Tab moves on from the cell instead of being typed into the notes.
        editor->setTabChangesFocus(true);
        return editor;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void JobsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        date->setDate(value.toDate());
        date->setSelectedSection(QDateTimeEdit::DaySection);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() == JobsWindow::DurationColumn) {
        // A newly opened editor starts without the reason left by an earlier one.
        m_lastRefusal.clear();
        line->setText(timing::durationInputText(value.toLongLong()));
        line->selectAll();
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(editor)) {
        notes->setPlainText(value.toString());
        notes->selectAll();
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void JobsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Tested ahead of the branches, so the base class's write is held back as well.
    if (!m_committing)
        return;
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        if (date->date() != index.data(Qt::EditRole).toDate())
            model->setData(index, date->date(), Qt::EditRole);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor); line && index.column() == JobsWindow::DurationColumn) {
        const timing::DurationInput input = timing::parseDuration(line->text());
        // A refusal keeps the cell's value; its reason has been shown at the editor, or is shown at the cell
        // when the editor is left.
        if (!input) {
            m_lastRefusal = input.reason;
            // A commit is normally followed by the editor closing, so the reason is shown at its
            // parent widget, which stays.
            if (const auto* view = qobject_cast<QWidget*>(editor->parentWidget()))
                showHint(const_cast<QWidget*>(view), input.reason);
            return;
        }
        m_lastRefusal.clear();
        // Compared in milliseconds, not as text: 90m typed over 1h30m is 5400000 both times and
        // writes nothing.
        if (*input.ms != index.data(Qt::EditRole).toLongLong())
            model->setData(index, *input.ms, Qt::EditRole);
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(editor)) {
        if (notes->toPlainText() != index.data(Qt::EditRole).toString())
            model->setData(index, notes->toPlainText(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void JobsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // The notes editor opens over the rows below the cell, room for a few lines.
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        QRect area = option.rect;
        // Left, top and width stay the cell's. With a 20 pixel row and a size hint 240 high, the
        // height is max(100, 120) = 120.
        area.setHeight(std::max(area.height() * 5, editor->sizeHint().height() / 2));
        editor->setGeometry(area);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

bool JobsDelegate::durationReads(QWidget* editor) const
{
    // The cast is used unchecked: the caller must pass the line editor made for the duration
    // column, which eventFilter ensures by its object name.
    auto* line = qobject_cast<QLineEdit*>(editor);
    const timing::DurationInput input = timing::parseDuration(line->text());
    if (input) {
        m_lastRefusal.clear();
        return true;
    }
    m_lastRefusal = input.reason;
    showHint(line, input.reason);
    return false;
}

bool JobsDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter without Ctrl is not caught here and goes on to add a line.
        if (editor->objectName() == QLatin1String(notesEditorName) && enter &&
            (key->modifiers() & Qt::ControlModifier)) {
            // The commit comes first, while the editor still holds the text; closeEditor then lets
            // the view dispose of it.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        // A duration that does not read keeps its editor open, with the reason at it.
        if (editor->objectName() == QLatin1String(durationEditorName) &&
            (enter || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !durationReads(editor))
            return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace ui
