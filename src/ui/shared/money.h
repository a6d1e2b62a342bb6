#pragma once

#include <QLocale>
#include <QString>

class QLabel;

namespace ui {

/// An amount of whole currency units as the window shows money: with symbol (the Currency preference,
/// Program::currency()) where locale places its currency, "$85" in English, "85 €" in German and French.
QString moneyText(qint64 amount, const QString& symbol, const QLocale& locale = QLocale());

/// A caption written with a "$" ("Rate $", as translated) with symbol in the dollar's place; the caption as
/// it is for "$".
QString moneyCaption(const QString& caption, const QString& symbol);

/// Shows moneyCaption(caption, symbol) in label within room pixels, its font made smaller when a longer
/// symbol would not fit, so the caption keeps to the place the "$" caption has; for "$" the label's text and
/// font are what placeCaption gave it.
void showMoneyCaption(QLabel& label, const QString& caption, const QString& symbol, int room);

} // namespace ui
