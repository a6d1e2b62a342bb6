#pragma once

#include <QLabel>

namespace ui {

/// One line of underlined text with a hand cursor, in the palette's text colour and in its link colour
/// while the mouse is over it or it has the focus. Releasing the left button over it, or Enter or Space
/// while it has the focus, emits clicked(). Assistive technology sees it as a link it can press.
class Hyperlink : public QLabel {
    Q_OBJECT
public:
    explicit Hyperlink(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showHighlighted(bool highlighted);

    bool m_hovered = false;
};

} // namespace ui
