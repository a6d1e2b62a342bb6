#pragma once

#include <QPlainTextEdit>

namespace ui {

/// A timer's notes: a multi-line field with word wrap, left with Tab like every other field, that holds
/// at most a given number of characters. Typing stops there and a paste or drop is cut to fit, each with a
/// hint at the field saying so. Laying out what it holds takes time in proportion to its length, however
/// long its words are.
class NotesField : public QPlainTextEdit {
    Q_OBJECT
public:
    /// longest: the most characters the field takes from the user.
    NotesField(qsizetype longest, const QString& accessibleName, QWidget* parent = nullptr);

    qsizetype longest() const { return m_longest; }

    /// Shows text in place of what the field holds: the program's own change, taken whole and without a hint.
    void setNotes(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /// The characters that may still go in, in place of the selection.
    qsizetype room() const;
    /// Before text goes in: lines break anywhere when incoming holds a word too long to wrap at its ends.
    void breakAnywhereFor(const QString& incoming);
    /// After every change: lines break at word boundaries again once no such word is left.
    void wrapForContents();

    qsizetype m_longest;
};

} // namespace ui
