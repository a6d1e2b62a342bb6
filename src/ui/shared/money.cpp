#include "ui/shared/money.h"

#include "ui/shared/pagebuilder.h"

#include <QLabel>

namespace ui {

QString moneyText(qint64 amount, const QString& symbol, const QLocale& locale)
{
    // The C locale (no language set) places a symbol after the digits; it reads as English.
    if (locale.language() == QLocale::C)
        return moneyText(amount, symbol, QLocale(QLocale::English, QLocale::UnitedStates));
    QString text = locale.toCurrencyString(amount, symbol);
    // A symbol of letters right against the digits ("CHF85") gets the no-break space the locales' currency
    // spacing puts there; "$85" and "85 €" stay as they are.
    const qsizetype at = text.indexOf(symbol);
    if (at < 0 || symbol.isEmpty())
        return text;
    const qsizetype after = at + symbol.size();
    if (after < text.size() && text[after].isDigit() && symbol.back().isLetter())
        text.insert(after, QChar::Nbsp);
    else if (at > 0 && text[at - 1].isDigit() && symbol.front().isLetter())
        text.insert(at, QChar::Nbsp);
    return text;
}

QString moneyCaption(const QString& caption, const QString& symbol)
{
    return QString(caption).replace(u'$', symbol);
}

void showMoneyCaption(QLabel& label, const QString& caption, const QString& symbol, int room)
{
    const QString text = moneyCaption(caption, symbol);
    // Back to the page's font first, not one shrunk for an earlier symbol.
    label.setFont(QFont());
    if (symbol != QStringLiteral("$"))
        label.setFont(fittingFont(label.font(), {text}, room));
    label.setText(text);
    label.resize(room, label.height());
}

} // namespace ui
