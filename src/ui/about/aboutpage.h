#pragma once

#include "ui/shared/deferredpage.h"

#include <QFont>

#include <optional>

class QLabel;

namespace ui {

/// The About page: version, logo, product name, maker line, what the program is for, and the link to
/// the product's web page.
class AboutPage : public DeferredPage {
    Q_OBJECT
public:
    /// font is the window's: the page's text lines are fitted from it.
    explicit AboutPage(const QFont& font, QWidget* parent = nullptr, PageControls when = PageControls::Now);

    QLabel* productName() const
    {
        buildControls();
        return m_productName;
    }
    /// The product name's face, now or when the controls are made.
    void setProductNameFont(const QFont& font);

Q_SIGNALS:
    void linkActivated();

protected:
    void makeControls() override;

private:
    QFont m_font;
    std::optional<QFont> m_productNameFont;
    QLabel* m_productName = nullptr;
};

} // namespace ui
