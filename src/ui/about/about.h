#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

namespace ui {

/// The product's web page as the About page shows it: host and path, no scheme.
QString productWebPageText();

/// The product's web page, opened by the About page's link.
QUrl productWebPage();

/// The About page's maker line; from 2016 on it ends in "-" and the year of today.
QString makerLine(const QDate& today);

/// The four lines that say what the program is for.
QStringList descriptionLines();

} // namespace ui
