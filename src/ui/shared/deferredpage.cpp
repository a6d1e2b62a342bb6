#include "ui/shared/deferredpage.h"

namespace ui {

void DeferredPage::buildControls() const
{
    if (m_built)
        return;
    // The controls are the page's state, not its identity: a page handed out as const still makes them.
    auto* self = const_cast<DeferredPage*>(this);
    self->m_built = true;
    self->makeControls();
    // Controls made under a page already shown stay hidden until shown; those made hidden on purpose stay so.
    if (isVisible()) {
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow() && !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
                control->show();
        }
    }
}

void DeferredPage::showEvent(QShowEvent* event)
{
    buildControls();
    QWidget::showEvent(event);
}

} // namespace ui
