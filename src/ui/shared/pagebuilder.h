#pragma once

#include "ui/shared/control.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextOption>

class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

/// Puts a numbered control on its page at its place, with its number as its object name.
template <typename T> T* placeControl(QWidget* page, Control number, const QRect& geometry, T* widget)
{
    widget->setParent(page);
    widget->setGeometry(geometry);
    widget->setObjectName(objectNameOf(number));
    return widget;
}

/// An unnumbered caption at its place, widened to show its whole text.
QLabel* placeCaption(QWidget* page, const QRect& geometry, const QString& text);

/// A label that shows its text as it is (an ampersand too).
QLabel* plainLabel(const QString& text);

/// A button's caption as the user reads it: the "&" that marks its Alt letter is not shown, and "&&" is
/// one ampersand.
QString withoutMnemonic(const QString& caption);

/// A single-line field for a whole amount (the rates): digits only, typed or pasted. A decimal separator and
/// the digits right after it are not taken, and a hint at the field says so (WholeAmountValidator).
QLineEdit* digitsOnlyField(const QString& text, const QString& accessibleName);

/// A date picker with a calendar, showing numeric dates in the run's day or month first order.
QDateEdit* datePicker(const QString& dateFormat);

/// How a field wraps text: at word boundaries where it can (a word longer than a row broken anywhere), or
/// anywhere in every row once a word runs past 1,000 characters. Wrapping at word boundaries scans on to
/// the end of a word for each row it fills, so one unbroken line took time in proportion to its square (a
/// second for 64 kB, minutes for a megabyte); broken anywhere, it lays out in one pass.
QTextOption::WrapMode wrapModeFor(QStringView text);

/// Gives a placed date picker the largest size of its font, at most its own, in which any date stays
/// clear of its drop-down arrow.
void fitDateText(QDateEdit* picker);

/// The largest size of base's face, at most its own, in which every line fits within room pixels.
QFont fittingFont(QFont base, const QStringList& lines, int room);

} // namespace ui
