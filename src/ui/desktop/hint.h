#pragma once

class QString;
class QWidget;

namespace ui {

/// Shows text as a tool tip just below widget: why a press did nothing, with no dialog to dismiss. It goes
/// by itself after a few seconds or at the next click.
void showHint(QWidget* widget, const QString& text);

} // namespace ui
