#pragma once

#include <QWidget>

class QLabel;

namespace ui {

/// The About page: version, logo, product name, maker line, what the program is for, and the link to
/// the product's web page.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    /// font is the window's: the page's text lines are fitted from it.
    explicit AboutPage(const QFont& font, QWidget* parent = nullptr);

    QLabel* productName() const { return m_productName; }

Q_SIGNALS:
    void linkActivated();

private:
    QLabel* m_productName;
};

} // namespace ui
