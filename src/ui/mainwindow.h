#pragma once

#include "ui/control.h"

#include <QHash>
#include <QProxyStyle>
#include <QWidget>

class QLabel;
class QTabWidget;

namespace store {
struct Settings;
}

namespace ui {

/// The desktop's style with tabs narrow enough for six to fit the panel.
class CompactTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

/// The one window: a tab panel of six pages holding every numbered control, built once in creation
/// (and so tab) order. User actions on the controls come out as controlEvent(); the program's own
/// changes to controls raise nothing.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// Builds the window and every control, with the Setup page and the rate fields showing the
    /// settings; the reference lists stay empty and the timer font is not yet applied.
    explicit MainWindow(const store::Settings& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The control with that number, or nullptr when it is not of type T.
    template <typename T> T* control(Control number) const { return qobject_cast<T*>(m_controls.value(int(number))); }

    /// The control with that number as a plain widget.
    QWidget* widget(Control number) const { return m_controls.value(int(number)); }

    /// The current text of a field, label or list (a plain list's chosen item, empty when none).
    QString text(Control number) const;

    /// Places the window's outer top-left corner at the remembered position, or centres it.
    void place(const store::Settings& settings);

    /// Shows the tab panel's page.
    void selectPage(Page page);

    /// Gives the two elapsed-time displays and the product name the timer font, and the displays their
    /// colours.
    void applyTimerFont();

    /// Gives an elapsed-time display the timer font at the largest size in which a reading of
    /// readingLength characters fits (" 00:00:00" is 9).
    void fitTimerDisplay(Control display, int readingLength);

Q_SIGNALS:
    void controlEvent(ui::Control control, ui::EventType type);
    /// The user asked to close the window; it stays on screen until the program ends.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTimerPage(QWidget* page, int timer);
    void buildReportsPage(QWidget* page);
    void buildDataPage(QWidget* page);
    void buildSetupPage(QWidget* page, const store::Settings& settings);
    void buildAboutPage(QWidget* page);

    template <typename T> T* add(QWidget* page, Control number, const QRect& geometry, T* widget);
    QLabel* addLabel(QWidget* page, const QRect& geometry, const QString& text);
    void emitOnClick(Control number);

    QTabWidget* m_tabs = nullptr;
    QHash<int, QWidget*> m_controls;
    QFont m_displayFont; ///< the timer font as it fits " 00:00:00"
    bool m_timerFontApplied = false;
    QHash<int, int> m_readingLengths; ///< per display, the length of reading its font must fit
    QString m_defaultRateText;
    QString m_dateFormat;
};

} // namespace ui
