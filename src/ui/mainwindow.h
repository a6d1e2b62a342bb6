#pragma once

#include "store/forward.h"
#include "ui/shared/control.h"
#include "ui/shared/deferredpage.h"

#include <QIcon>
#include <QProxyStyle>
#include <QWidget>

class QLabel;
class QTabWidget;

namespace ui {

/// The desktop's style with tabs narrow enough for six to fit the panel.
class CompactTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

class AboutPage;
class DataPage;
class ReferenceNames;
class ReportsPage;
class SetupPage;
class TimerPage;

/// The one window: a tab panel of six pages (Timer 1, Timer 2, Reports, Data, Setup, About) built once,
/// in creation (and so tab) order, shown by Ctrl+1 ... Ctrl+6. Each page says what the user did through
/// its own signals.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// Builds the window and every page, with the Setup page and the rate fields showing the settings;
    /// the reference lists stay empty and the timer font is not yet applied. The Reports, Data and About
    /// pages make their controls as otherPages says; when needed, at the latest just after the window's
    /// first paint.
    explicit MainWindow(const store::Settings& settings, QWidget* parent = nullptr,
                        PageControls otherPages = PageControls::Now);
    ~MainWindow() override;

    TimerPage& timerPage(int index) const { return *m_timerPages[index]; }
    ReportsPage& reportsPage() const { return *m_reportsPage; }
    DataPage& dataPage() const { return *m_dataPage; }
    SetupPage& setupPage() const { return *m_setupPage; }
    AboutPage& aboutPage() const { return *m_aboutPage; }
    /// The program's icon; the window takes it as its own just after it is first painted.
    const QIcon& programIcon() const { return m_programIcon; }
    /// The reference names the two timers' lists and the Reports list show.
    ReferenceNames& referenceNames() const { return *m_referenceNames; }

    /// The control with that number (its object name), or nullptr when it is not of type T.
    template <typename T> T* control(Control number) const { return qobject_cast<T*>(widget(number)); }

    /// The control with that number as a plain widget.
    QWidget* widget(Control number) const;

    /// The current text of a field, label or list (a plain list's chosen item, empty when none), or a
    /// button's caption as it reads (without the mark of its Alt letter).
    QString text(Control number) const;

    /// Places the window's outer top-left corner at the remembered position, or centres its frame (the
    /// title bar and borders the window manager adds, once they are known) on the primary screen.
    void place(const store::Settings& settings);

    /// Shows the tab panel's page.
    void selectPage(Page page);

    /// Says that the data is the team's, in the shared database shownName (its password masked already):
    /// the title reads "Verdalo — shared" and the Setup page names the database. Empty: timer.dat, the
    /// title "Verdalo".
    void showSharedDatabase(const QString& shownName);

    /// Makes the controls of every page that has not made them yet.
    void buildAllPages() const;

    /// Gives the two elapsed-time displays and the product name the timer font, and the displays their
    /// colours.
    void applyTimerFont();

    /// Gives an elapsed-time display the timer font at the largest size in which a reading of
    /// readingLength characters fits (" 00:00:00" is 9); nothing is done while the length is unchanged.
    void fitTimerDisplay(Control display, int readingLength);

Q_SIGNALS:
    /// The user asked to close the window; it stays on screen until the program ends.
    void closeRequested();
    /// The window's first paint is done (sent once, on the event loop's turn after it).
    void firstPainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitDisplayFont(Control display);
    void centre();

    QIcon m_programIcon;
    bool m_iconGiven = false;
    bool m_centreWhenFramed = false; ///< centred before the window manager framed the window

    QTabWidget* m_tabs = nullptr;
    TimerPage* m_timerPages[2] = {nullptr, nullptr};
    ReportsPage* m_reportsPage = nullptr;
    DataPage* m_dataPage = nullptr;
    SetupPage* m_setupPage = nullptr;
    AboutPage* m_aboutPage = nullptr;
    ReferenceNames* m_referenceNames = nullptr;
    QFont m_displayFont; ///< the timer font as it fits " 00:00:00"
    bool m_timerFontApplied = false;
    int m_readingLengths[2] = {9, 9}; ///< per timer display, the length of reading its font must fit
};

} // namespace ui
