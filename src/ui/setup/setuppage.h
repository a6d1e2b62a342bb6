#pragma once

#include "store/forward.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {

/// The Setup page: Restore, the default hourly rate and the rounding step; and Preferences…, which opens the
/// preferences of verdalo.conf.
class SetupPage : public QWidget {
    Q_OBJECT
public:
    /// The hourly rate and the rounding list start at the settings' values; a stored step that is not
    /// one of the list's items leaves the list with nothing chosen.
    explicit SetupPage(const store::Settings& settings, QWidget* parent = nullptr);

    QLineEdit* hourlyRate() const { return m_hourlyRate; }
    QComboBox* rounding() const { return m_rounding; }
    /// The hourly rate's caption, "Hourly Rate $" until another currency is set.
    QLabel* hourlyRateCaption() const { return m_hourlyRateCaption; }
    /// Shows the hourly rate's caption (and the field's accessible name) with symbol in the dollar's place.
    void setCurrency(const QString& symbol);
    /// Names the shared database the data is in below Preferences… (shortened in its middle where it does
    /// not fit, whole in its tool tip); an empty name (timer.dat) hides the line. The name is shown as given:
    /// its password, if any, must be masked already.
    void showSharedDatabase(const QString& shownName);
    /// The line naming the shared database.
    QLabel* sharedDatabase() const { return m_sharedDatabase; }

Q_SIGNALS:
    void restorePressed();
    void preferencesPressed();
    /// Any event of the hourly-rate field: an edit, or the focus coming or going.
    void hourlyRateEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_hourlyRate;
    QComboBox* m_rounding;
    QLabel* m_hourlyRateCaption;
    int m_hourlyRateCaptionRoom;
    QLabel* m_sharedDatabase;
};

} // namespace ui
