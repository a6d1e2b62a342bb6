#pragma once

#include <QValidator>

class QLineEdit;

namespace ui {

/// The validator of a field that holds a whole amount (the rates): digits only, typed or pasted. A decimal
/// separator ("." or ",") is not taken, and neither are the digits typed or pasted right after it, until
/// the field loses focus, is clicked or gets a key other than a digit: typing or pasting "85.50" leaves 85,
/// never 8550. Any other character is refused as before, and ends such a fraction: "1e3" typed gives 13.
/// A paste that is no amount ("1e3", "1,234.50") is refused whole. Each refused separator or fraction digit
/// is told by fractionRefused.
class WholeAmountValidator : public QValidator {
    Q_OBJECT
public:
    /// Validates field's text and follows its keys, clicks and focus; field is its parent.
    explicit WholeAmountValidator(QLineEdit* field);

    State validate(QString& input, int& pos) const override;

    /// The hint for a refused fraction: "Rates are whole amounts per hour: 85, not 85.50".
    static QString hintText(const QString& kept, const QString& typed);

Q_SIGNALS:
    /// A separator or the digits after it were not taken: kept is the amount the field holds, typed the
    /// text as the user typed it.
    void fractionRefused(const QString& kept, const QString& typed) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The field's text as last taken, against which the next edit is read.
    mutable QString m_taken;
    /// Whether digits typed now follow a refused separator, and where in the field it was refused.
    mutable bool m_inFraction = false;
    mutable qsizetype m_fractionAt = 0;
    /// What the user typed since the separator, as the field would show it had it been taken, and the place
    /// in it where the next digit goes.
    mutable QString m_typed;
    mutable qsizetype m_typedCaret = 0;
};

} // namespace ui
