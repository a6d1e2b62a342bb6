#include "ui/mainwindow.h"

#include "store/settings.h"
#include "ui/about/aboutpage.h"
#include "ui/data/datapage.h"
#include "ui/desktop/artwork.h"
#include "ui/desktop/windowplacement.h"
#include "ui/reports/listingview.h"
#include "ui/reports/reportspage.h"
#include "ui/setup/setuppage.h"
#include "ui/shared/listaccessible.h"
#include "ui/shared/pagebuilder.h"
#include "ui/shared/referencemodels.h"
#include "ui/timer/timerpage.h"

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
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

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

// The window as assistive technology expects an application's main window: a frame, named by its title.
QAccessibleInterface* accessibleMainWindow(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::MainWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

MainWindow::MainWindow(const store::Settings& settings, QWidget* parent, PageControls otherPages)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleMainWindow);
        QAccessible::installFactory(accessibleList);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setObjectName(objectNameOf(Control::Window));
    setWindowTitle(QStringLiteral("Verdalo"));
    m_programIcon = applicationIcon();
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

    // Built inside the tab panel, so every caption is measured in the window's font.
    for (int index = 0; index < 2; ++index) {
        m_timerPages[index] = new TimerPage(index, QString::number(settings.defaultRate), m_tabs);
        m_tabs->addTab(m_timerPages[index], index == 0 ? tr("Timer 1") : tr("Timer 2"));
    }
    m_reportsPage = new ReportsPage(settings.dateFormat, m_tabs, otherPages);
    m_tabs->addTab(m_reportsPage, tr("Reports"));
    m_dataPage = new DataPage(settings.dateFormat, m_tabs, otherPages);
    m_tabs->addTab(m_dataPage, tr("Data"));
    m_setupPage = new SetupPage(settings, m_tabs);
    m_tabs->addTab(m_setupPage, tr("Setup"));
    m_aboutPage = new AboutPage(font(), m_tabs, otherPages);
    m_tabs->addTab(m_aboutPage, tr("About"));

    // Ctrl+1 to Ctrl+6 show the pages in their order, wherever the focus is in the window.
    for (int page = 0; page < m_tabs->count(); ++page) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + page)), this);
        connect(shortcut, &QShortcut::activated, this, [this, page] { selectPage(Page(page)); });
    }

    // One list of names behind the three reference lists.
    m_referenceNames = new ReferenceNames(this);
    for (QComboBox* list : {m_timerPages[0]->reference(), m_timerPages[1]->reference()})
        list->setModel(m_referenceNames);
    m_reportsPage->setReferenceModel(m_referenceNames);
}

MainWindow::~MainWindow()
{
    // Tearing the controls down moves the focus and can make a list report a choice; by then the
    // operations that would hear of it are gone.
    for (QWidget* page : {static_cast<QWidget*>(m_timerPages[0]), static_cast<QWidget*>(m_timerPages[1]),
                          static_cast<QWidget*>(m_reportsPage), static_cast<QWidget*>(m_dataPage),
                          static_cast<QWidget*>(m_setupPage), static_cast<QWidget*>(m_aboutPage)})
        page->disconnect();
}

QWidget* MainWindow::widget(Control number) const
{
    // Every control carries its number as its object name, the window too.
    if (objectName() == objectNameOf(number))
        return const_cast<MainWindow*>(this);
    const QString name = objectNameOf(number);
    if (QWidget* found = findChild<QWidget*>(name))
        return found;
    // It may be on a page that has not made its controls yet.
    buildAllPages();
    return findChild<QWidget*>(name);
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
        return withoutMnemonic(button->text());
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        return multi->toPlainText();
    if (auto* listing = qobject_cast<ListingView*>(w))
        return listing->text();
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
        m_centreWhenFramed = false;
        return;
    }
    centre();
    // Until the window manager frames the shown window its frame is its own size, so the frame would sit
    // half a title bar below the centre: centred again once the frame is known.
    m_centreWhenFramed = frameGeometry().size() == size();
}

void MainWindow::centre()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::selectPage(Page page)
{
    // Made before the page is shown, so the focus can move into it.
    if (auto* deferred = dynamic_cast<DeferredPage*>(m_tabs->widget(int(page))))
        deferred->buildControls();
    m_tabs->setCurrentIndex(int(page));
}

void MainWindow::showSharedDatabase(const QString& shownName)
{
    // The title says whose data a user bills from; the Setup page says which database it is.
    setWindowTitle(shownName.isEmpty() ? QStringLiteral("Verdalo") : tr("Verdalo — shared"));
    m_setupPage->showSharedDatabase(shownName);
}

void MainWindow::buildAllPages() const
{
    for (const DeferredPage* page :
         {static_cast<const DeferredPage*>(m_reportsPage), static_cast<const DeferredPage*>(m_dataPage),
          static_cast<const DeferredPage*>(m_aboutPage)})
        page->buildControls();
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
        fitDisplayFont(d.display);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, d.text);
        label->setPalette(p);
    }
    m_aboutPage->setProductNameFont(timerFont);
}

void MainWindow::fitTimerDisplay(Control display, int readingLength)
{
    int& length = m_readingLengths[display == Control::Display2 ? 1 : 0];
    if (readingLength == length)
        return;
    length = readingLength;
    fitDisplayFont(display);
}

void MainWindow::fitDisplayFont(Control display)
{
    if (!m_timerFontApplied)
        return;
    // A reading of a hundred hours or more is a digit longer: it is shown smaller rather than cut off.
    const int readingLength = m_readingLengths[display == Control::Display2 ? 1 : 0];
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

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager moves the window into its frame, which takes the window's place: from that move on
    // the frame's size is known.
    if (m_centreWhenFramed && frameGeometry().size() != size()) {
        m_centreWhenFramed = false;
        centre();
    }
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_iconGiven)
        return;
    m_iconGiven = true;
    // Giving a shown window its icon draws it at all eight sizes for the window system (on X11, at once):
    // that waits until the window's content is on screen, and so do the pages not yet shown.
    QTimer::singleShot(0, this, [this] {
        setWindowIcon(m_programIcon);
        buildAllPages();
        Q_EMIT firstPainted();
    });
}

} // namespace ui
