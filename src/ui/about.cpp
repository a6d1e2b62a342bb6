/*
 * Builds the program's descriptive texts and its web link, the link made from the same address
 * text that is given out on its own.
 */
#include "ui/about.h"

#include <QStringList>

namespace ui {

QString productWebPageText()
{
    return QStringLiteral(VERDALO_WEB_PAGE);
}

QUrl productWebPage()
{
    return QUrl(QStringLiteral("https://") + productWebPageText());
}

QString makerLine(const QDate& today)
{
    // A date in 2027 gives 2015-2027; 2015, an earlier year or an invalid date (year 0) leaves
    // 2015 alone.
    QString line = QStringLiteral("Copyright \u00a9 Verdalo developers 2015");
    if (today.year() > 2015)
        line += u'-' + QString::number(today.year()).rightJustified(4, u'0');
    return line;
}

QStringList descriptionLines()
{
    return {QStringLiteral("Verdalo is for people who have billable hours and allows"),
            QStringLiteral("the accurate recording of time periods with a reference and "),
            QStringLiteral("details. Reporting is based on the reference, with new, all or a"),
            QStringLiteral("date range, then sent to a PDF for printing or an Excel(csv) file.")};
}

} // namespace ui
