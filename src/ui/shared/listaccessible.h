#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace ui {

/// A drop-down list as assistive technology reads it, named by the caption beside it (its accessible
/// name) while its value is the chosen item or the typed text. Qt's own interface names a list on Linux
/// by its value, so a screen reader would announce a client or a number and never what the list is for.
/// Otherwise it is Qt's: a list without an accessible name is named by its value, the pop-up list and
/// the field are its children, Down is its key, and an action opens or closes the pop-up.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QComboBox* list);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* list() const;
};

/// Qt's accessibility factory for drop-down lists; the window installs it.
QAccessibleInterface* accessibleList(const QString& className, QObject* object);

} // namespace ui
