/*
 * Builds the window for one reference's jobs and turns what the user does into signals, without
 * reading or changing a job itself. The owner supplies the table model, the totals text and the
 * undo stack, and reads the reference, selection, dates and chosen rows back when a signal
 * arrives. The name kept in m_name is the reference shown; the combo box only mirrors it, so the
 * choice survives a refill of the list. Buttons, shortcuts and context menu lead to the same few
 * request signals. Undo and Redo stay disabled until a stack is set.
 */
#include "ui/jobs/jobswindow.h"

#include "ui/desktop/windowplacement.h"
#include "ui/jobs/jobsdelegate.h"
#include "ui/shared/control.h"
#include "ui/shared/pagebuilder.h"
#include "ui/shared/referencemodels.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {
// Names the widget after its control and returns it with its own type, so creating, naming and
// storing fit in one expression.
template <typename T> T* numbered(Control number, T* widget)
{
    widget->setObjectName(objectNameOf(number));
    return widget;
}
} // namespace

JobsWindow::JobsWindow(ReferenceNames& names, const QString& dateFormat, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(objectNameOf(Control::JobsWindow));
    // Closing this window does not count towards the application quitting when its last window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_reference = numbered(Control::JobsReference, new QComboBox);
    m_reference->setModel(&names);
    m_reference->setAccessibleName(tr("Reference"));
    // The width comes from the 24 characters set below, not from the names, so a long reference
    // does not widen the window and a long list need not be measured.
    m_reference->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_reference->setMinimumContentsLength(24);
    auto* referenceCaption = new QLabel(tr("&Reference"));
    referenceCaption->setBuddy(m_reference);

    m_unreported = numbered(Control::JobsUnreported, new QRadioButton(tr("&Unreported")));
    m_allRecords = numbered(Control::JobsAllRecords, new QRadioButton(tr("A&ll records")));
    m_dateRange = numbered(Control::JobsDateRange, new QRadioButton(tr("&Date Range")));
    // Set before the signals are connected, as are the dates below, so building the window asks
    // nobody to read rows.
    m_unreported->setChecked(true);
    m_fromLabel = numbered(Control::JobsDateFromLabel, new QLabel(tr("Date &from")));
    m_dateFrom = numbered(Control::JobsDateFrom, datePicker(dateFormat));
    m_dateFrom->setAccessibleName(tr("Date from"));
    m_fromLabel->setBuddy(m_dateFrom);
    m_toLabel = numbered(Control::JobsDateToLabel, new QLabel(tr("Date &to")));
    m_dateTo = numbered(Control::JobsDateTo, datePicker(dateFormat));
    m_dateTo->setAccessibleName(tr("Date to"));
    m_toLabel->setBuddy(m_dateTo);
    const QDate today = QDate::currentDate();
    // The first of the current month: on the 17th, 1 - 17 adds -16 days and gives the 1st. The
    // range starts as this month up to today.
    m_dateFrom->setDate(today.addDays(1 - today.day()));
    m_dateTo->setDate(today);

    m_table = numbered(Control::JobsTable, new QTableView);
    m_table->setAccessibleName(tr("Jobs"));
    // Owned by the table, and kept in a member because the destructor has to reach it.
    m_delegate = new JobsDelegate(dateFormat, m_table);
    m_table->setItemDelegate(m_delegate);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every row as tall as the font's line, and no column measured from its contents: with a million rows
    // a view that asks each row or cell for its size hint spends seconds before it shows the first.
    QHeaderView* rows = m_table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->hide();
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);

    m_totals = numbered(Control::JobsTotals, new QLabel);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_add = numbered(Control::JobsAdd, new QPushButton(tr("&Add")));
    m_add->setToolTip(tr("Add a job to this reference (Insert)"));
    m_delete = numbered(Control::JobsDelete, new QPushButton(tr("D&elete")));
    m_delete->setToolTip(tr("Delete the chosen jobs (Delete)"));
    m_undoButton = numbered(Control::JobsUndo, new QPushButton(tr("U&ndo")));
    m_redoButton = numbered(Control::JobsRedo, new QPushButton(tr("Red&o")));
    // There is no undo stack yet; setUndoStack() lets the buttons follow its actions.
    m_undoButton->setEnabled(false);
    m_redoButton->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(referenceCaption);
    top->addWidget(m_reference, 1);
    auto* options = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_unreported, m_allRecords, m_dateRange, m_fromLabel, m_dateFrom,
                                                      m_toLabel, m_dateTo})
        options->addWidget(w);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_delete, m_undoButton, m_redoButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // The widgets so far have no parent. Adding the rows to a layout that sits on the window makes
    // them its children, so they are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_totals);
    layout->addLayout(buttons);

    // Unreported is the initial choice and no toggle has been signalled yet, so the date fields
    // must be hidden by hand once; the handler below does it from then on.
    for (QWidget* field : std::initializer_list<QWidget*>{m_fromLabel, m_dateFrom, m_toLabel, m_dateTo})
        field->setVisible(false);
    connect(m_dateRange, &QRadioButton::toggled, this, [this](bool chosen) {
        for (QWidget* field : std::initializer_list<QWidget*>{m_fromLabel, m_dateFrom, m_toLabel, m_dateTo})
            field->setVisible(chosen);
    });
    // Changing the choice toggles two buttons, one off and one on. Only the one switched on
    // reports, so the rows are read once per change and selection() already gives the new answer.
    for (QRadioButton* option : {m_unreported, m_allRecords, m_dateRange})
        connect(option, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                Q_EMIT selectionChanged();
        });
    for (QDateEdit* field : {m_dateFrom, m_dateTo})
        connect(field, &QDateEdit::dateChanged, this, [this] {
            // A date matters only while Date Range is chosen; setting the hidden fields must not
            // cause a new read.
            if (m_dateRange->isChecked())
                Q_EMIT selectionChanged();
        });
    // textActivated comes only from the user's choice, not from setCurrentIndex(), which keeps
    // setReference() free of signals. Name and title are updated first, so a receiver that calls
    // reference() gets the new one.
    connect(m_reference, &QComboBox::textActivated, this, [this](const QString& name) {
        m_name = name;
        showTitle();
        Q_EMIT referenceChosen(name);
    });
    // Connected after the list's own handler, which chooses the first name of a new list.
    connect(&names, &QAbstractItemModel::modelReset, this, [this] { setReference(m_name); });

    // These belong to the window and not to a menu, because the context menu is built anew each
    // time and destroyed after use.
    m_moveTo = new QAction(tr("&Move to…"), this);
    m_markReported = new QAction(tr("Mark &reported"), this);
    m_markUnreported = new QAction(tr("Mark &unreported"), this);
    m_deleteRows = new QAction(tr("&Delete"), this);
    connect(m_moveTo, &QAction::triggered, this, &JobsWindow::moveRequested);
    connect(m_markReported, &QAction::triggered, this, [this] { Q_EMIT markRequested(true); });
    connect(m_markUnreported, &QAction::triggered, this, [this] { Q_EMIT markRequested(false); });
    connect(m_deleteRows, &QAction::triggered, this, &JobsWindow::deleteRequested);
    connect(m_table, &QWidget::customContextMenuRequested, this, &JobsWindow::contextMenuAt);

    // Insert and Delete on the table and its buttons; an editor open in a cell takes its own keys first.
    auto* insertKey = new QAction(this);
    insertKey->setShortcut(Qt::Key_Insert);
    // Insert works wherever the focus is in the window, since adding needs no chosen row.
    insertKey->setShortcutContext(Qt::WindowShortcut);
    addAction(insertKey);
    connect(insertKey, &QAction::triggered, this, &JobsWindow::addRequested);
    auto* deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence::Delete);
    // Narrower than Insert: it fires only while the table itself has the focus, so Delete pressed
    // in a date field does not ask to delete jobs.
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(deleteKey);
    connect(deleteKey, &QAction::triggered, this, &JobsWindow::deleteRequested);
    connect(m_add, &QPushButton::clicked, this, &JobsWindow::addRequested);
    connect(m_delete, &QPushButton::clicked, this, &JobsWindow::deleteRequested);

    resize(640, 420);
    showTitle();
}

// An editor still open would be asked for its text as the focus leaves it on the way out.
JobsWindow::~JobsWindow()
{
    // Runs before the base class deletes the child widgets, so the delegate still exists here.
    m_delegate->stopCommitting();
}

QString JobsWindow::reference() const
{
    return m_name;
}

void JobsWindow::setReference(const QString& reference)
{
    // The name is kept even when the list lacks it. findText() then gives -1 and the combo box
    // shows no choice, but the next refill tries the same name again. The match is on the whole
    // text and case-sensitive, so "Alpha" does not select "alpha".
    m_name = reference;
    m_reference->setCurrentIndex(m_reference->findText(reference, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    showTitle();
}

report::Selection JobsWindow::selection() const
{
    if (m_unreported->isChecked())
        return report::Selection::Unreported;
    if (m_dateRange->isChecked())
        return report::Selection::DateRange;
    return report::Selection::AllRecords;
}

QDate JobsWindow::dateFrom() const
{
    return m_dateFrom->date();
}

QDate JobsWindow::dateTo() const
{
    return m_dateTo->date();
}

void JobsWindow::setModel(QAbstractItemModel* model)
{
    // Has to come before the widths: the header has no sections to size until the model brings its
    // columns. The table also gets a new selection model here, so the earlier selection is lost.
    m_table->setModel(model);
    QHeaderView* columns = m_table->horizontalHeader();
    // Widths from the font, never from the rows: the notes take what is left.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a digit 7 pixels wide the date column gets 84 pixels and the two duration columns 77
    // each.
    columns->resizeSection(DateColumn, digit * 12);
    columns->resizeSection(DurationColumn, digit * 11);
    columns->resizeSection(RoundedColumn, digit * 11);
    columns->resizeSection(ReportedColumn, digit * 9);
    // A resize mode may only be set on a section that exists, so a null model or one with too few
    // columns is passed over.
    if (model && model->columnCount() > NotesColumn)
        columns->setSectionResizeMode(NotesColumn, QHeaderView::Stretch);
    // True only from six columns up, that is when the model also supplies who saved the job.
    if (model && model->columnCount() > SavedByColumn)
        columns->resizeSection(SavedByColumn, digit * 14);
}

void JobsWindow::setTotals(const QString& text)
{
    m_totals->setText(text);
}

// The stack must not be null. May be called again for another stack.
void JobsWindow::setUndoStack(QUndoStack* stack)
{
    // Deleting the old actions also removes them from the window and cuts their connections, so a
    // button click cannot reach the previous stack. On the first call both are null and nothing
    // happens.
    delete m_undo;
    delete m_redo;
    m_undo = stack->createUndoAction(this, tr("Undo"));
    m_redo = stack->createRedoAction(this, tr("Redo"));
    m_undo->setShortcut(QKeySequence::Undo);
    // The second shortcut is given for users who expect Ctrl+Y to redo.
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {m_undo, m_redo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // Copies the action's state once at the start and again at each change, since a push button
    // does not follow an action by itself. The tooltip repeats the action's text, which names the
    // step that would be undone or redone.
    const auto follow = [](QAction* action, QPushButton* button) {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->text());
        connect(action, &QAction::changed, button, [action, button] {
            button->setEnabled(action->isEnabled());
            button->setToolTip(action->text());
        });
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    follow(m_undo, m_undoButton);
    follow(m_redo, m_redoButton);
}

// These are rows of the model now in the table, valid only until it changes. Without a model there
// is no selection model and the list is empty.
std::vector<int> JobsWindow::selectedRows() const
{
    std::vector<int> chosen;
    if (const QItemSelectionModel* selection = m_table->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows())
            chosen.push_back(index.row());
        // With nothing selected, the row under the cursor stands in, so a keyboard user can act on
        // it without selecting first.
        if (chosen.empty() && selection->currentIndex().isValid())
            chosen.push_back(selection->currentIndex().row());
    }
    // The selection gives rows in no promised order; rows picked as 7 then 2 come out as 2, 7.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void JobsWindow::showAndRaise()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void JobsWindow::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, while the window is still open, so a receiver
    // can still read its place.
    Q_EMIT closed();
    QWidget::closeEvent(event);
}

void JobsWindow::changeEvent(QEvent* event)
{
    // The title is set in code from a translated pattern, so it has to be built again when the
    // language changes.
    if (event->type() == QEvent::LanguageChange)
        showTitle();
    QWidget::changeEvent(event);
}

void JobsWindow::showTitle()
{
    const QString name = reference();
    setWindowTitle(name.isEmpty() ? tr("Jobs") : tr("Jobs — %1").arg(name));
}

void JobsWindow::contextMenuAt(const QPoint& pos)
{
    const QModelIndex index = m_table->indexAt(pos);
    // The empty area below the last row has no job to act on, so no menu opens.
    if (!index.isValid())
        return;
    // A right click inside the selection keeps it, so the menu acts on all chosen jobs; a click on
    // another row selects that row alone first.
    if (!m_table->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        m_table->selectRow(index.row());
    QMenu menu(this);
    menu.addAction(m_moveTo);
    menu.addSeparator();
    menu.addAction(m_markReported);
    menu.addAction(m_markUnreported);
    menu.addSeparator();
    menu.addAction(m_deleteRows);
    // The position is relative to the viewport, not the whole table; mapping it from the table
    // would shift the menu by the header's height.
    menu.exec(m_table->viewport()->mapToGlobal(pos));
}

} // namespace ui
