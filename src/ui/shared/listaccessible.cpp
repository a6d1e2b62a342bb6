/*
 * Answers assistive technology by reading the combo box afresh at each question, so no state is
 * kept here that could go stale. Qt offers accessibleList a class name and an object, and a combo
 * box is wrapped in a ListAccessible. The child methods share one numbering, the pop-up's view at
 * 0 and the typing field at 1, and the field counts only while the list is editable, so a change
 * to one of them must be made in the others too.
 */
#include "ui/shared/listaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>

namespace ui {

ListAccessible::ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

QComboBox* ListAccessible::list() const
{
    // The cast holds because the constructor accepts nothing but a QComboBox.
    return static_cast<QComboBox*>(widget());
}

QAccessible::State ListAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = list()->isEditable();
    s.expandable = true;
    s.expanded = list()->view() && list()->view()->isVisible();
    return s;
}

QString ListAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // A list without a caption is named by its value, as Qt names it.
        if (!list()->accessibleName().isEmpty())
            return list()->accessibleName();
        return text(QAccessible::Value);
    case QAccessible::Value:
        return list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
    case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

int ListAccessible::childCount() const
{
    return list()->isEditable() ? 2 : 1;
}

QAccessibleInterface* ListAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(list()->view());
    if (index == 1 && list()->isEditable())
        return QAccessible::queryAccessibleInterface(list()->lineEdit());
    return nullptr;
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // Compared by the object behind the interface, so the answer does not depend on which
    // interface instance is passed in.
    if (child->object() == list()->view())
        return 0;
    if (list()->isEditable() && child->object() == list()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const
{
    // Accessibility points are in screen coordinates, so the point is mapped into the field first.
    // A point over the arrow gives null, which leaves the hit to the list itself.
    if (list()->isEditable() && list()->lineEdit()->rect().contains(list()->lineEdit()->mapFromGlobal(QPoint(x, y))))
        return child(1);
    return nullptr;
}

QStringList ListAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

QString ListAccessible::localizedActionDescription(const QString& actionName) const
{
    if (actionName == showMenuAction() || actionName == pressAction())
        return QCoreApplication::translate("Verdalo", "Opens or closes the list of choices");
    return {};
}

void ListAccessible::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    // Both actions toggle, and what is on screen decides the direction.
    if (list()->view()->isVisible())
        list()->hidePopup();
    else
        list()->showPopup();
}

QStringList ListAccessible::keyBindingsForAction(const QString& actionName) const
{
    Q_UNUSED(actionName)
    return {};
}

QAccessibleInterface* accessibleList(const QString& className, QObject* object)
{
    // Null tells Qt to go on looking for an interface elsewhere.
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    return new ListAccessible(static_cast<QComboBox*>(object));
}

} // namespace ui
