#include "ui/mainwindow.h"

#include "store/settings.h"
#include "ui/about.h"
#include "ui/hyperlink.h"
#include "ui/windowplacement.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace ui {

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Six tabs share 325 pixels; the usual spacing would push the last ones out of sight.
    if (metric == PM_TabBarTabHSpace)
        return 12;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

namespace {
constexpr int clientWidth = 340;
constexpr int clientHeight = 250;
// What a line of text starting 10 pixels into the About page has before the panel's edge.
constexpr int aboutTextRoom = 300;

const QStringList roundingSteps = {QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("5"),
                                   QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("15"),
                                   QStringLiteral("30"), QStringLiteral("60")};

QLineEdit* digitsOnlyField(const QString& text, const QString& accessibleName)
{
    auto* field = new QLineEdit(text);
    // The validator filters pasted text too, so only digits ever reach the field.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setAccessibleName(accessibleName);
    return field;
}

QPlainTextEdit* multiLineField(bool readOnly, const QString& accessibleName)
{
    auto* field = new QPlainTextEdit;
    field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field->setReadOnly(readOnly);
    // Tab moves on through the page, as in every other field of the window.
    field->setTabChangesFocus(true);
    if (!accessibleName.isEmpty())
        field->setAccessibleName(accessibleName);
    return field;
}

QDateEdit* datePicker(const QString& dateFormat)
{
    auto* picker = new QDateEdit(QDate::currentDate());
    picker->setCalendarPopup(true);
    // Numeric, in the run's day or month first order: a month name would not fit the picker.
    picker->setDisplayFormat(dateFormat == store::dayFirstFormat ? QStringLiteral("dd/MM/yyyy")
                                                                 : QStringLiteral("MM/dd/yyyy"));
    return picker;
}

// The largest size of base's face, at most its own, in which every line fits within room pixels; the
// size is stepped in the unit the font was given in, pixels or points.
QFont fittingFont(QFont base, const QStringList& lines, int room)
{
    const auto widest = [&lines](const QFont& f) {
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, QFontMetrics(f).horizontalAdvance(line));
        return w;
    };
    const bool inPixels = base.pixelSize() > 0;
    for (int size = inPixels ? base.pixelSize() : base.pointSize(); size > 7 && widest(base) > room;) {
        --size;
        if (inPixels)
            base.setPixelSize(size);
        else
            base.setPointSize(size);
    }
    return base;
}

// The window as assistive technology expects an application's main window: a frame, named by its title.
QAccessibleInterface* accessibleMainWindow(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::MainWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // An ampersand in a caption is shown as it is.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

MainWindow::MainWindow(const store::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_defaultRateText(QString::number(settings.defaultRate)), m_dateFormat(settings.dateFormat)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleMainWindow);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setObjectName(objectNameOf(Control::Window));
    setWindowTitle(QStringLiteral("Verdalo"));
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/verdalo/icon-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    setFixedSize(clientWidth, clientHeight);
    // The page layouts are drawn for a small dialog font; the desktop's usual 10 points would clip the
    // captions, so the window keeps the desktop's face at dialog size.
    QFont dialogFont = font();
    dialogFont.setPixelSize(10);
    setFont(dialogFont);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(objectNameOf(Control::TabPanel));
    m_tabs->setGeometry(8, 8, 325, 235);
    m_tabs->setUsesScrollButtons(false);
    // A platform theme may give tab bars a font of their own (qt6ct does), which the window's font does
    // not reach: six captions in it do not fit, and the squeezed tabs cut letters off both ends. The tab
    // bar takes the window's font itself, and where the captions still do not fit they are shortened at
    // their end, never cut at their start.
    m_tabs->tabBar()->setFont(dialogFont);
    m_tabs->setElideMode(Qt::ElideRight);
    // Over the style that really draws: a proxy over another proxy (qt6ct's) is not asked for its metrics
    // by the style underneath, which then lays the captions out for wider tabs than it draws.
    QStyle* drawing = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(drawing); proxy && proxy->baseStyle())
        drawing = proxy->baseStyle();
    auto* tabStyle = new CompactTabStyle(drawing->name());
    // Owned by the tab bar, so it outlives its use there.
    tabStyle->setParent(m_tabs->tabBar());
    m_tabs->tabBar()->setStyle(tabStyle);
    m_controls.insert(int(Control::TabPanel), m_tabs);

    const auto addPage = [this](const QString& caption) {
        auto* page = new QWidget;
        m_tabs->addTab(page, caption);
        return page;
    };
    buildTimerPage(addPage(QStringLiteral("Timer 1")), 0);
    buildTimerPage(addPage(QStringLiteral("Timer 2")), 1);
    buildReportsPage(addPage(QStringLiteral("Reports")));
    buildDataPage(addPage(QStringLiteral("Data")));
    buildSetupPage(addPage(QStringLiteral("Setup")), settings);
    buildAboutPage(addPage(QStringLiteral("About")));
}

MainWindow::~MainWindow()
{
    // Tearing the controls down moves the focus and can make a list report a choice; by then this
    // window and the operations that would hear of it are gone.
    for (QWidget* control : std::as_const(m_controls)) {
        control->removeEventFilter(this);
        control->disconnect(this);
        if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
            list->lineEdit()->disconnect(this);
    }
}

template <typename T> T* MainWindow::add(QWidget* page, Control number, const QRect& geometry, T* widget)
{
    widget->setParent(page);
    widget->setGeometry(geometry);
    widget->setObjectName(objectNameOf(number));
    m_controls.insert(int(number), widget);
    return widget;
}

QLabel* MainWindow::addLabel(QWidget* page, const QRect& geometry, const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setParent(page);
    // A caption is shown whole: the desktop's face may run a little wider than the layout was drawn for.
    QRect fitted = geometry;
    fitted.setWidth(std::max(geometry.width(), label->sizeHint().width()));
    label->setGeometry(fitted);
    return label;
}

void MainWindow::emitOnClick(Control number)
{
    auto* button = control<QAbstractButton>(number);
    connect(button, &QAbstractButton::clicked, this,
            [this, number] { Q_EMIT controlEvent(number, EventType::Clicked); });
}

void MainWindow::buildTimerPage(QWidget* page, int timer)
{
    const TimerControls& n = timerControls(timer);
    add(page, n.start, {130, 10, 70, 30}, new QPushButton(QStringLiteral("Start")));
    add(page, n.stop, {130, 10, 70, 30}, new QPushButton(QStringLiteral("Stop")));
    add(page, n.pause, {220, 10, 70, 30}, new QPushButton(QStringLiteral("Pause")));
    add(page, n.clear, {130, 10, 70, 30}, new QPushButton(QStringLiteral("Clear")));
    add(page, n.save, {220, 10, 70, 30}, new QPushButton(QStringLiteral("Save")));
    for (Control hidden : {n.stop, n.pause, n.clear, n.save})
        widget(hidden)->hide();
    for (Control button : {n.start, n.stop, n.pause, n.clear, n.save})
        emitOnClick(button);

    add(page, n.display, {10, 10, 106, 30}, plainLabel(QStringLiteral(" 00:00:00")));

    auto* reference = add(page, n.reference, {62, 50, 180, 21}, new QComboBox);
    reference->setEditable(true);
    reference->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a half-typed new name must not turn into an existing one behind the user's back.
    reference->setCompleter(nullptr);
    reference->setAccessibleName(QStringLiteral("Reference"));
    const Control referenceNumber = n.reference;
    connect(reference->lineEdit(), &QLineEdit::textEdited, this,
            [this, referenceNumber] { Q_EMIT controlEvent(referenceNumber, EventType::Changed); });
    connect(reference, &QComboBox::textActivated, this,
            [this, referenceNumber] { Q_EMIT controlEvent(referenceNumber, EventType::Changed); });

    addLabel(page, {10, 53, 50, 20}, QStringLiteral("Reference"));
    addLabel(page, {245, 53, 33, 20}, QStringLiteral("Rate $"));
    add(page, n.rate, {278, 50, 30, 20}, digitsOnlyField(m_defaultRateText, QStringLiteral("Rate $")));
    addLabel(page, {10, 75, 30, 20}, QStringLiteral("Notes"));
    add(page, n.notes, {10, 95, 297, 100}, multiLineField(false, QStringLiteral("Notes")));
}

void MainWindow::buildReportsPage(QWidget* page)
{
    add(page, Control::ReportListing, {10, 75, 297, 125}, multiLineField(true, QStringLiteral("Report")));
    auto* reference = add(page, Control::ReportReference, {65, 10, 175, 21}, new QComboBox);
    reference->setAccessibleName(QStringLiteral("Reference"));
    addLabel(page, {10, 13, 50, 20}, QStringLiteral("Reference"));

    auto* pdf = add(page, Control::Pdf, {245, 9, 30, 23}, new QPushButton(QStringLiteral("Pdf")));
    pdf->setToolTip(QStringLiteral("View report in your Pdf viewer"));
    auto* csv = add(page, Control::Csv, {280, 9, 30, 23}, new QPushButton(QStringLiteral("Csv")));
    csv->setToolTip(QStringLiteral("Export data in Csv (Excel) format"));

    auto* unreported = add(page, Control::Unreported, {10, 35, 72, 15}, new QRadioButton(QStringLiteral("Unreported")));
    add(page, Control::AllRecords, {90, 35, 67, 15}, new QRadioButton(QStringLiteral("All records")));
    add(page, Control::DateRange, {170, 35, 77, 15}, new QRadioButton(QStringLiteral("Date Range")));
    // The desktop's indicator and face run wider than the layout was drawn for: each option takes the
    // width its caption needs, up to where the next one starts.
    const struct {
        Control option;
        int room;
    } options[] = {{Control::Unreported, 78}, {Control::AllRecords, 78}, {Control::DateRange, 135}};
    for (const auto& o : options) {
        QWidget* w = widget(o.option);
        w->resize(std::clamp(w->sizeHint().width(), w->width(), o.room), w->height());
    }

    add(page, Control::DateFromLabel, {10, 54, 52, 15}, plainLabel(QStringLiteral("Date from")));
    add(page, Control::DateFrom, {65, 52, 82, 20}, datePicker(m_dateFormat))
        ->setAccessibleName(QStringLiteral("Date from"));
    add(page, Control::DateToLabel, {160, 54, 52, 15}, plainLabel(QStringLiteral("Date to")));
    add(page, Control::DateTo, {200, 52, 82, 20}, datePicker(m_dateFormat))
        ->setAccessibleName(QStringLiteral("Date to"));

    unreported->setChecked(true);
    for (Control hidden : {Control::DateFrom, Control::DateTo, Control::DateFromLabel, Control::DateToLabel})
        widget(hidden)->hide();
    // Heard on toggled, not only clicked: the keyboard's arrows and assistive technology's Toggle choose
    // an option without a click.
    connect(control<QRadioButton>(Control::DateRange), &QRadioButton::toggled, this, [this](bool chosen) {
        for (Control c : {Control::DateFrom, Control::DateTo, Control::DateFromLabel, Control::DateToLabel})
            widget(c)->setVisible(chosen);
    });
    for (Control button : {Control::Pdf, Control::Csv, Control::Unreported, Control::AllRecords, Control::DateRange})
        emitOnClick(button);
}

void MainWindow::buildDataPage(QWidget* page)
{
    addLabel(page, {10, 13, 300, 15}, QStringLiteral("Tick to delete reference"));
    auto* list = add(page, Control::ReferenceTable, {10, 28, 298, 143}, new QTreeWidget);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Reference"), QStringLiteral("Rate"), QString()});
    list->setColumnWidth(0, 240);
    list->setColumnWidth(1, 35);
    // The columns keep their widths; a stretched last column would widen Rate to fill the list.
    list->header()->setStretchLastSection(false);
    // The row id column is never seen; it is read back when ticked references are deleted.
    list->setColumnHidden(2, true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAccessibleName(QStringLiteral("Tick to delete reference"));

    add(page, Control::DeleteTicked, {9, 178, 80, 24}, new QPushButton(QStringLiteral("Delete Ticked")));
    add(page, Control::DeleteAll, {99, 178, 60, 24}, new QPushButton(QStringLiteral("Delete All")));
    add(page, Control::DeleteBefore, {169, 178, 50, 24}, new QPushButton(QStringLiteral("Before")));
    add(page, Control::BeforeDate, {225, 180, 82, 20}, datePicker(m_dateFormat))
        ->setAccessibleName(QStringLiteral("Before"));
    for (Control button : {Control::DeleteTicked, Control::DeleteAll, Control::DeleteBefore})
        emitOnClick(button);
}

void MainWindow::buildSetupPage(QWidget* page, const store::Settings& settings)
{
    auto* restore = add(page, Control::Restore, {50, 15, 70, 30}, new QPushButton(QStringLiteral("Restore")));
    restore->setToolTip(QStringLiteral("Restore references and data from previous backup file"));
    emitOnClick(Control::Restore);

    addLabel(page, {180, 25, 70, 15}, QStringLiteral("Hourly Rate $"));
    auto* rate = add(page, Control::HourlyRate, {250, 22, 30, 20},
                     digitsOnlyField(m_defaultRateText, QStringLiteral("Hourly Rate $")));
    connect(rate, &QLineEdit::textEdited, this,
            [this] { Q_EMIT controlEvent(Control::HourlyRate, EventType::Changed); });
    rate->installEventFilter(this);

    addLabel(page, {48, 60, 120, 15}, QStringLiteral("Round time up to nearest"));
    auto* rounding = add(page, Control::Rounding, {182, 58, 40, 20}, new QComboBox);
    rounding->addItems(roundingSteps);
    rounding->setCurrentIndex(int(roundingSteps.indexOf(QString::number(settings.roundingStep))));
    rounding->setAccessibleName(QStringLiteral("Round time up to nearest"));
    addLabel(page, {225, 60, 60, 15}, QStringLiteral("minutes"));
    addLabel(page, {80, 75, 100, 15}, QStringLiteral("(0 is no rounding)"));
}

void MainWindow::buildAboutPage(QWidget* page)
{
    addLabel(page, {280, 0, 30, 15}, QStringLiteral("V1.12"));
    QImage logo;
    if (logo.load(QStringLiteral(":/verdalo/logo.png"), "PNG")) {
        auto* picture = new QLabel(page);
        picture->setPixmap(QPixmap::fromImage(logo));
        picture->setAccessibleName(QStringLiteral("Verdalo logo"));
        picture->setGeometry(30, 15, logo.width(), logo.height());
    }
    add(page, Control::ProductName, {100, 20, 250, 30}, plainLabel(QStringLiteral("Verdalo")));
    addLabel(page, {102, 50, 200, 15}, makerLine(QDate::currentDate()));
    const QStringList lines = descriptionLines()
                              << QStringLiteral("For more information or to view the help documentation visit");
    // All five lines in one face, small enough for the longest to stay on the page.
    const QFont textFont = fittingFont(font(), lines, aboutTextRoom);
    int y = 80;
    for (const QString& line : lines) {
        addLabel(page, {10, y, 300, 15}, line)->setFont(textFont);
        y += 20;
    }
    auto* link = add(page, Control::WebLink, {60, 180, 190, 15}, new Hyperlink(productWebPageText()));
    connect(link, &Hyperlink::clicked, this, [this] { Q_EMIT controlEvent(Control::WebLink, EventType::Clicked); });
}

QString MainWindow::text(Control number) const
{
    QWidget* w = widget(number);
    if (auto* field = qobject_cast<QLineEdit*>(w))
        return field->text();
    if (auto* list = qobject_cast<QComboBox*>(w))
        return list->currentText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        return multi->toPlainText();
    return {};
}

void MainWindow::place(const store::Settings& settings)
{
    if (!settings.windowCentred) {
        // Halves go to the even neighbour, as the stored position is rounded. A value out of any screen's
        // range (or not a number at all) is treated as far off-screen.
        const auto pixel = [](float v) {
            return std::isfinite(v) ? int(std::nearbyint(std::clamp(v, -1.0e6F, 1.0e6F))) : -1000000;
        };
        QRect frame = frameGeometry();
        // Before the window manager frames the window its frame is its own size.
        const int titleHeight = frame.height() > height() ? frame.height() - height() : assumedTitleHeight;
        frame.moveTopLeft(QPoint(pixel(settings.windowLeft), pixel(settings.windowTop)));
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        // A monitor unplugged since must not leave the window where nobody can reach it.
        move(reachablePosition(frame, titleHeight, screens));
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::selectPage(Page page)
{
    m_tabs->setCurrentIndex(int(page));
}

void MainWindow::applyTimerFont()
{
    QFont timerFont(QStringLiteral("Quartz MS"), 18, QFont::Bold);
    timerFont.setStyleHint(QFont::TypeWriter);
    // Quartz MS is a narrow LCD face; a wider substitute is shrunk until a whole reading fits the display.
    m_displayFont = fittingFont(timerFont, {QStringLiteral(" 00:00:00")}, widget(Control::Display1)->width() - 2);
    m_timerFontApplied = true;
    const struct {
        Control display;
        QColor text;
    } displays[] = {{Control::Display1, QColor(29, 223, 4)}, {Control::Display2, QColor(29, 223, 0)}};
    for (const auto& d : displays) {
        auto* label = control<QLabel>(d.display);
        fitTimerDisplay(d.display, m_readingLengths.value(int(d.display), 9));
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, d.text);
        label->setPalette(p);
    }
    widget(Control::ProductName)->setFont(timerFont);
}

void MainWindow::fitTimerDisplay(Control display, int readingLength)
{
    // A reading of a hundred hours or more is a digit longer: it is shown smaller rather than cut off.
    m_readingLengths.insert(int(display), readingLength);
    if (!m_timerFontApplied)
        return;
    const QString widest =
        QStringLiteral(" ") + QString(std::max(readingLength - 7, 2), u'0') + QStringLiteral(":00:00");
    control<QLabel>(display)->setFont(fittingFont(m_displayFont, {widest}, widget(display)->width() - 2));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window stays on screen through the shut-down (the backup dialog opens over it).
    event->ignore();
    Q_EMIT closeRequested();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget(Control::HourlyRate)) {
        if (event->type() == QEvent::FocusIn)
            Q_EMIT controlEvent(Control::HourlyRate, EventType::FocusIn);
        else if (event->type() == QEvent::FocusOut)
            Q_EMIT controlEvent(Control::HourlyRate, EventType::FocusOut);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
