#include "ui/about/aboutpage.h"

#include "ui/about/about.h"
#include "ui/about/hyperlink.h"
#include "ui/desktop/artwork.h"
#include "ui/shared/control.h"
#include "ui/shared/pagebuilder.h"

#include <QDate>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace ui {

namespace {
// What a line of text starting 10 pixels into the About page has before the panel's edge.
constexpr int aboutTextRoom = 300;
constexpr int textRight = 10 + aboutTextRoom;
constexpr int logoSize = 48;

// The logo drawn from the artwork for the screen it is on, when it is first painted (the window's first
// paint does not wait for it) and again at a screen of another scale, rather than scaled from the old
// picture.
class Logo : public QLabel {
public:
    explicit Logo(QWidget* parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const qreal ratio = devicePixelRatioF();
        if (pixmap().isNull() || pixmap().devicePixelRatio() != ratio) {
            const QPixmap redrawn = artworkPixmap(logoSize, ratio);
            if (!redrawn.isNull())
                setPixmap(redrawn);
        }
        QLabel::paintEvent(event);
    }
};
} // namespace

AboutPage::AboutPage(const QFont& font, QWidget* parent, PageControls when) : DeferredPage(parent), m_font(font)
{
    if (when == PageControls::Now)
        buildControls();
}

void AboutPage::setProductNameFont(const QFont& font)
{
    m_productNameFont = font;
    if (m_productName)
        m_productName->setFont(font);
}

void AboutPage::makeControls()
{
    const QFont& font = m_font;
    placeCaption(this, {280, 0, 30, 15}, QStringLiteral("V1.12"));
    auto* picture = new Logo(this);
    picture->setAccessibleName(tr("Verdalo logo"));
    picture->setGeometry(30, 15, logoSize, logoSize);
    m_productName = placeControl(this, Control::ProductName, {100, 20, 250, 30}, plainLabel(QStringLiteral("Verdalo")));
    if (m_productNameFont)
        m_productName->setFont(*m_productNameFont);
    // The maker line ends where the text lines below may end, clear of the panel's edge.
    QLabel* maker = placeCaption(this, {102, 50, 200, 15}, makerLine(QDate::currentDate()));
    maker->setFont(fittingFont(font, {maker->text()}, textRight - maker->x()));
    maker->resize(std::max(200, maker->sizeHint().width()), maker->height());
    const QStringList lines = descriptionLines() << tr("For more information or to view the help documentation visit");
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

} // namespace ui
