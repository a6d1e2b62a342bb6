/*
 * Gives the About page its wording and its web address, worked out at each call with nothing
 * stored; the link's URL is built from the very text the page shows, so the two cannot drift
 * apart.
 */
#include "ui/about/about.h"

#include <QCoreApplication>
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
    QString line = QCoreApplication::translate("Verdalo", "Copyright \u00a9 Verdalo developers 2015");
    // In 2024 the line ends "2015-2024"; in 2015, with a clock set earlier, or for an invalid
    // date, whose year is 0, it stays at "2015".
    if (today.year() > 2015)
        line += u'-' + QString::number(today.year()).rightJustified(4, u'0');
    return line;
}

QStringList descriptionLines()
{
    return {
        QCoreApplication::translate("Verdalo", "Verdalo is for people who have billable hours and allows"),
        QCoreApplication::translate("Verdalo", "the accurate recording of time periods with a reference and "),
        QCoreApplication::translate("Verdalo", "details. Reporting is based on the reference, with new, all or a"),
        QCoreApplication::translate("Verdalo", "date range, then sent to a PDF for printing or an Excel(csv) file.")};
}

} // namespace ui
