#pragma once

#include <QLabel>

namespace ui {

/// One line of underlined text with a hand cursor, blue while the mouse is over it and black otherwise;
/// releasing the left button over it emits clicked().
class Hyperlink : public QLabel {
    Q_OBJECT
public:
    explicit Hyperlink(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTextColour(const QColor& colour);
};

} // namespace ui
