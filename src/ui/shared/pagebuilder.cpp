#include "ui/shared/pagebuilder.h"

#include "store/datetext.h"
#include "ui/desktop/hint.h"
#include "ui/shared/wholeamountvalidator.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace ui {

QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // An ampersand in a caption is shown as it is.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString withoutMnemonic(const QString& caption)
{
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        read += caption[i];
    }
    return read;
}

QLabel* placeCaption(QWidget* page, const QRect& geometry, const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setParent(page);
    // A caption is shown whole: the desktop's face may run a little wider than the layout was drawn for.
    QRect fitted = geometry;
    fitted.setWidth(std::max(geometry.width(), label->sizeHint().width()));
    label->setGeometry(fitted);
    return label;
}

QLineEdit* digitsOnlyField(const QString& text, const QString& accessibleName)
{
    auto* field = new QLineEdit(text);
    // The validator filters pasted text too, so only digits ever reach the field.
    auto* validator = new WholeAmountValidator(field);
    field->setValidator(validator);
    QObject::connect(validator, &WholeAmountValidator::fractionRefused, field,
                     [field](const QString& kept, const QString& typed) {
                         showHint(field, WholeAmountValidator::hintText(kept, typed));
                     });
    field->setAccessibleName(accessibleName);
    return field;
}

QTextOption::WrapMode wrapModeFor(QStringView text)
{
    // Longer than any row of the window's fields, so broken wherever its rows end in either mode.
    constexpr qsizetype longestWord = 1000;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestWord)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QDateEdit* datePicker(const QString& dateFormat)
{
    auto* picker = new QDateEdit(QDate::currentDate());
    picker->setCalendarPopup(true);
    // Numeric, in the run's day or month first order: a month name would not fit the picker.
    picker->setDisplayFormat(dateFormat == store::dayFirstFormat ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("MM/dd/yyyy"));
    return picker;
}

void fitDateText(QDateEdit* picker)
{
    // The field the text is typed in, as the picker lays it out beside its arrow.
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_ComboBoxEditField;
    const QRect field =
        picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, picker);
    // A line edit keeps 2 pixels each side and a pixel for the caret; a pixel more for the rounding of
    // fractional advances at a fractional scale.
    const int room = field.width() - 2 * 2 - 1 - 1;
    // Each date written in one digit throughout; a plain loop, since a regular expression here would load
    // and compile the expression engine at start-up for nothing else.
    const QString format = picker->displayFormat();
    QStringList dates;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        QString date = format;
        for (QChar& c : date) {
            if (c == u'd' || c == u'M' || c == u'y')
                c = QChar(digit);
        }
        dates << date;
    }
    picker->setFont(fittingFont(picker->font(), dates, room));
}

namespace {
// A fit as asked for: the face, the lines, the room and the resolution the metrics are taken at.
struct FitKey {
    QString font;
    QStringList lines;
    int room = 0;
    qreal dpi = 0;
    bool operator==(const FitKey& other) const
    {
        return room == other.room && dpi == other.dpi && font == other.font && lines == other.lines;
    }
};

size_t qHash(const FitKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.lines, key.room);
}

QFont sizedLike(QFont base, int size)
{
    if (base.pixelSize() > 0)
        base.setPixelSize(size);
    else
        base.setPointSize(size);
    return base;
}

// The size to give base, or 0 to leave it as it is.
int fittingSize(const QFont& base, const QStringList& lines, int room)
{
    const auto widest = [&lines](const QFont& f) {
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, QFontMetrics(f).horizontalAdvance(line));
        return w;
    };
    // Sized in the unit the font was given in, pixels or points; never below 7.
    const bool inPixels = base.pixelSize() > 0;
    const auto sized = [&base](int size) { return sizedLike(base, size); };
    const int full = inPixels ? base.pixelSize() : base.pointSize();
    const int fullWidth = widest(base);
    if (full <= 7 || fullWidth <= room)
        return 0;
    // Each size tried loads a face of its own, so the search starts where the width scales to the room and
    // steps from there. Widths grow with the size, so it ends on the size that stepping down one at a time
    // from the full size would.
    int size = std::clamp(int(qint64(full) * std::max(room, 0) / fullWidth), 7, full - 1);
    if (widest(sized(size)) <= room) {
        while (size + 1 < full && widest(sized(size + 1)) <= room)
            ++size;
    } else {
        while (size > 7 && widest(sized(size - 1)) > room)
            --size;
        if (size > 7)
            --size;
    }
    return size;
}
} // namespace

QFont fittingFont(QFont base, const QStringList& lines, int room)
{
    // Each size the search tries is a face loaded, and the same fit is asked for again (the pickers of one
    // format, both timer displays, a caption each time its currency is shown): the size found is kept. Only
    // the size: the font returned is still base's, with what it sets and what it leaves to its widget.
    static QHash<FitKey, int> sizes;
    const QScreen* screen = QGuiApplication::primaryScreen();
    FitKey key{base.key(), lines, room, screen ? screen->logicalDotsPerInchY() : 0.0};
    auto found = sizes.constFind(key);
    if (found == sizes.constEnd()) {
        // A handful of fits are asked for in a run; the bound keeps an odd caller from growing it for ever.
        if (sizes.size() >= 256)
            sizes.clear();
        found = sizes.insert(std::move(key), fittingSize(base, lines, room));
    }
    return *found == 0 ? base : sizedLike(std::move(base), *found);
}

} // namespace ui
