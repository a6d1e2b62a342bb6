#include "ui/aboutpage.h"

#include "ui/about.h"
#include "ui/control.h"
#include "ui/hyperlink.h"
#include "ui/pagebuilder.h"

#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace ui {

namespace {
// What a line of text starting 10 pixels into the About page has before the panel's edge.
constexpr int aboutTextRoom = 300;
} // namespace

AboutPage::AboutPage(const QFont& font, QWidget* parent) : QWidget(parent)
{
    placeCaption(this, {280, 0, 30, 15}, QStringLiteral("V1.12"));
    // The picture is read when the page is first shown: the window's first paint does not wait for it.
    m_logo = new QLabel(this);
    m_logo->setAccessibleName(QStringLiteral("Verdalo logo"));
    m_logo->setGeometry(30, 15, 48, 48);
    m_productName = placeControl(this, Control::ProductName, {100, 20, 250, 30}, plainLabel(QStringLiteral("Verdalo")));
    placeCaption(this, {102, 50, 200, 15}, makerLine(QDate::currentDate()));
    const QStringList lines = descriptionLines()
                              << QStringLiteral("For more information or to view the help documentation visit");
    // All five lines in one face, small enough for the longest to stay on the page.
    const QFont textFont = fittingFont(font, lines, aboutTextRoom);
    int y = 80;
    for (const QString& line : lines) {
        placeCaption(this, {10, y, 300, 15}, line)->setFont(textFont);
        y += 20;
    }
    auto* link = placeControl(this, Control::WebLink, {60, 180, 190, 15}, new Hyperlink(productWebPageText()));
    connect(link, &Hyperlink::clicked, this, &AboutPage::linkActivated);
}

void AboutPage::showEvent(QShowEvent* event)
{
    if (m_logo && m_logo->pixmap().isNull()) {
        QImage logo;
        if (logo.load(QStringLiteral(":/verdalo/logo.png"), "PNG")) {
            m_logo->setPixmap(QPixmap::fromImage(logo));
            m_logo->resize(logo.size());
        } else {
            delete m_logo;
            m_logo = nullptr;
        }
    }
    QWidget::showEvent(event);
}

} // namespace ui
