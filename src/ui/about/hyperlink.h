#pragma once

#include <QColor>
#include <QLabel>

namespace ui {

/// The contrast ratio of two colours as the web's accessibility guidelines (WCAG) measure it, the same
/// either way round: from 1 (equally light) to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b);

/// The colour as it is when it has at least ratio contrast with background; else the same hue made
/// lighter (on a dark background) or darker (on a light one), just enough.
QColor readableOn(const QColor& colour, const QColor& background, double ratio = 4.5);

/// One line of underlined text with a hand cursor, in the palette's text colour and in its link colour
/// while the mouse is over it or it has the focus, each made readable on the page behind it (at least
/// 4.5:1; a dark palette's link blue often is not). Releasing the left button over it, or Enter or Space
/// while it has the focus, emits clicked(). Assistive technology sees it as a link it can press.
class Hyperlink : public QLabel {
    Q_OBJECT
public:
    explicit Hyperlink(const QString& text, QWidget* parent = nullptr);

    /// The colour the text is drawn in now.
    QColor textColour() const;
    /// What the text stands on: the tab page as the style paints it, else the window colour.
    QColor background() const;

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showHighlighted(bool highlighted);

    bool m_hovered = false;
    bool m_highlighted = false;
};

} // namespace ui
