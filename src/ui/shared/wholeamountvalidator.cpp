#include "ui/shared/wholeamountvalidator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',';
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// An edit as the field makes it: the text before it with the inserted text in place of some of it (a
// selection typed over), the caret just after the insertion.
struct Edit {
    QString prefix;
    QString inserted;
    QString suffix;
    bool removedNothing = false;
};

Edit editOf(const QString& before, const QString& proposed, int caret)
{
    const qsizetype end = std::clamp<qsizetype>(caret, 0, proposed.size());
    const QStringView suffix = QStringView(proposed).mid(end);
    if (!before.endsWith(suffix))
        return {QString(), proposed, QString(), before.isEmpty()};
    const qsizetype room = before.size() - suffix.size();
    qsizetype common = 0;
    while (common < end && common < room && proposed[common] == before[common])
        ++common;
    return {proposed.left(common), proposed.mid(common, end - common), suffix.toString(), common == room};
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case 0:
        return true;
    default:
        return false;
    }
}
} // namespace

WholeAmountValidator::WholeAmountValidator(QLineEdit* field) : QValidator(field), m_taken(field->text())
{
    // The field's text, however it changed (the program sets it too), is what the next edit is read against.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_taken = text; });
    field->installEventFilter(this);
}

QValidator::State WholeAmountValidator::validate(QString& input, int& pos) const
{
    // Asked again about the text it holds (Enter, leaving the field): nothing was typed.
    if (input == m_taken)
        return allDigits(input) ? Acceptable : Invalid;
    const Edit edit = editOf(m_taken, input, pos);
    // A digit after a refused separator belongs to the fraction: not taken, and the hint follows the typing.
    if (m_inFraction && edit.removedNothing && edit.prefix.size() == m_fractionAt && !edit.inserted.isEmpty() &&
        allDigits(edit.inserted)) {
        m_typed.insert(m_typedCaret, edit.inserted);
        m_typedCaret += edit.inserted.size();
        Q_EMIT fractionRefused(m_taken, m_typed);
        return Invalid;
    }
    m_inFraction = false;
    if (allDigits(input))
        return Acceptable;

    // A separator typed, or an amount pasted with one: the whole part is taken, the rest is not.
    static const QRegularExpression amount(QStringLiteral("^\\s*([0-9]*)([.,][0-9]*)\\s*$"));
    const QRegularExpressionMatch match = amount.match(edit.inserted);
    if (!match.hasMatch() || !allDigits(edit.prefix) || !allDigits(edit.suffix))
        return Invalid;
    const QString whole = match.captured(1);
    const QString fraction = match.captured(2);
    m_inFraction = true;
    m_fractionAt = edit.prefix.size() + whole.size();
    m_typed = edit.prefix + whole + fraction + edit.suffix;
    m_typedCaret = m_fractionAt + fraction.size();
    const QString kept = edit.prefix + whole + edit.suffix;
    Q_EMIT fractionRefused(kept, m_typed);
    if (kept == m_taken)
        return Invalid; // nothing of it is taken: the field stays as it was
    // The field validates what it is given back once more: that is no edit of its own.
    m_taken = kept;
    input = kept;
    pos = int(m_fractionAt);
    return Acceptable;
}

QString WholeAmountValidator::hintText(const QString& kept, const QString& typed)
{
    return tr("Rates are whole amounts per hour: %1, not %2").arg(kept.isEmpty() ? QStringLiteral("0") : kept, typed);
}

bool WholeAmountValidator::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const QString text = key->text();
        const bool digitOrSeparator = text.size() == 1 && (isDigit(text[0]) || isSeparator(text[0]));
        // A paste goes on with what was typed before it.
        if (!digitOrSeparator && !isModifierKey(key->key()) && !key->matches(QKeySequence::Paste))
            m_inFraction = false;
        break;
    }
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_inFraction = false;
        break;
    default:
        break;
    }
    return QValidator::eventFilter(watched, event);
}

} // namespace ui
