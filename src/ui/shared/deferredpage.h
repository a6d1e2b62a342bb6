#pragma once

#include <QWidget>

namespace ui {

/// When a page makes its controls: with the page, or when it is first shown or asked for one of them.
enum class PageControls { Now, WhenNeeded };

/// A tab page whose controls may be made after the page itself: the page, its signals and what it
/// keeps exist at once, so they can be connected and filled; the controls come when the page is first
/// shown, when one of them is asked for, or when buildControls() is called.
class DeferredPage : public QWidget {
public:
    bool controlsBuilt() const { return m_built; }
    /// Makes the controls now, once; a page on screen shows them at once.
    void buildControls() const;

protected:
    explicit DeferredPage(QWidget* parent) : QWidget(parent) {}
    /// Makes the page's controls; called once.
    virtual void makeControls() = 0;
    void showEvent(QShowEvent* event) override;

private:
    bool m_built = false;
};

} // namespace ui
