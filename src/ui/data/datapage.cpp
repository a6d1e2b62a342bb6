#include "ui/data/datapage.h"

#include "ui/shared/control.h"
#include "ui/shared/pagebuilder.h"
#include "ui/shared/referencemodels.h"
#include "ui/shared/wholepixelframe.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>

namespace ui {

namespace {
// The references' list lays out every row (thousands) whenever it updates its geometry, which a header
// or model change asks for from a timer, also while the page is hidden at start. Hidden, nothing is laid
// out; the list catches up when it is first shown. (No Q_OBJECT: to tests and assistive technology it is
// the tree view it was.)
class ReferenceList : public QTreeView {
protected:
    void updateGeometries() override
    {
        if (!isVisible()) {
            m_geometriesPending = true;
            return;
        }
        m_geometriesPending = false;
        QTreeView::updateGeometries();
    }
    void showEvent(QShowEvent* event) override
    {
        QTreeView::showEvent(event);
        if (m_geometriesPending)
            updateGeometries();
    }

private:
    bool m_geometriesPending = false;
};
} // namespace

DataPage::DataPage(const QString& dateFormat, QWidget* parent, PageControls when)
    : DeferredPage(parent), m_dateFormat(dateFormat), m_table(new ReferenceTable(this))
{
    if (when == PageControls::Now)
        buildControls();
}

void DataPage::makeControls()
{
    const QString& dateFormat = m_dateFormat;
    placeCaption(this, {10, 13, 300, 15}, tr("Tick to delete reference"));
    // A view over a small model of its own: thousands of references cost a vector of rows, not an item
    // object each.
    m_references = placeControl(this, Control::ReferenceTable, {10, 28, 298, 143}, new ReferenceList);
    m_references->setModel(new ShownReferenceColumns(m_table));
    m_references->setUniformRowHeights(true);
    keepFrameOnWholePixels(m_references);
    {
        // The header keeps these widths without telling the view: told, the view would lay out every row
        // once the event loop runs, thousands of them on a page not yet shown. It lays them out when shown.
        const QSignalBlocker quietHeader(m_references->header());
        m_references->setColumnWidth(0, 240);
        m_references->setColumnWidth(1, 35);
        // The columns keep their widths; a stretched last column would widen Rate to fill the list.
        m_references->header()->setStretchLastSection(false);
    }
    m_references->setRootIsDecorated(false);
    m_references->setSelectionMode(QAbstractItemView::SingleSelection);
    m_references->setAccessibleName(tr("Tick to delete reference"));
    // Heard on a double-click and Enter only, not on activated(): a desktop that activates on a single
    // click would open a window where a click has always only chosen a row.
    connect(m_references, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT jobsRequested(index.siblingAtColumn(0).data().toString());
    });
    m_references->installEventFilter(this);

    auto* ticked = placeControl(this, Control::DeleteTicked, {9, 178, 80, 24}, new QPushButton(tr("Delete &Ticked")));
    auto* all = placeControl(this, Control::DeleteAll, {99, 178, 60, 24}, new QPushButton(tr("Delete &All")));
    auto* before = placeControl(this, Control::DeleteBefore, {169, 178, 50, 24}, new QPushButton(tr("&Before")));
    m_beforeDate = placeControl(this, Control::BeforeDate, {225, 180, 82, 20}, datePicker(dateFormat));
    m_beforeDate->setAccessibleName(tr("Before"));
    fitDateText(m_beforeDate);
    connect(ticked, &QPushButton::clicked, this, &DataPage::deleteTickedPressed);
    connect(all, &QPushButton::clicked, this, &DataPage::deleteAllPressed);
    connect(before, &QPushButton::clicked, this, &DataPage::deleteBeforePressed);
}

bool DataPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_references && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_references->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
            current.isValid()) {
            Q_EMIT jobsRequested(current.siblingAtColumn(0).data().toString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
