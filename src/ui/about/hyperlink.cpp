#include "ui/about/hyperlink.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

namespace {
// A link to assistive technology: its own role, its text as its name, and a press action.
class HyperlinkAccessible : public QAccessibleWidget {
public:
    explicit HyperlinkAccessible(QWidget* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Hyperlink*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            Q_EMIT static_cast<Hyperlink*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* accessibleHyperlink(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::Hyperlink") && object && object->isWidgetType())
        return new HyperlinkAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

Hyperlink::Hyperlink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleHyperlink);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab like any other control.
    setFocusPolicy(Qt::StrongFocus);
    showHighlighted(false);
}

void Hyperlink::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    showHighlighted(true);
    QLabel::enterEvent(event);
}

void Hyperlink::leaveEvent(QEvent* event)
{
    m_hovered = false;
    showHighlighted(hasFocus());
    QLabel::leaveEvent(event);
}

void Hyperlink::focusInEvent(QFocusEvent* event)
{
    showHighlighted(true);
    QLabel::focusInEvent(event);
}

void Hyperlink::focusOutEvent(QFocusEvent* event)
{
    showHighlighted(m_hovered);
    QLabel::focusOutEvent(event);
}

void Hyperlink::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void Hyperlink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void Hyperlink::showHighlighted(bool highlighted)
{
    // Roles, not fixed colours: the text stays readable on a dark palette and follows a theme change.
    setForegroundRole(highlighted ? QPalette::Link : QPalette::WindowText);
}

} // namespace ui
