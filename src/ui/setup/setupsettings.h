#pragma once

#include "store/forward.h"

#include <QString>

namespace timing {
class TimerSlot;
}

namespace ui {

class MainWindow;
class SetupPage;

/// Any event of the Setup page's hourly-rate field: the default rate follows it, and so does the rate
/// field of every idle timer whose reference text is empty.
void defaultRateEdited(const SetupPage& setup, timing::TimerSlot& timer1, timing::TimerSlot& timer2,
                       store::Settings& settings);

/// The rounding list's text chosen: the settings' rounding step follows it (an empty text is no rounding).
void roundingChosen(const SetupPage& setup, store::Settings& settings);

enum class SetupSave {
    Stored,
    RateZero,  ///< the hourly rate reads 0: never stored, since it would lock every later start out
    NotStored, ///< not plain digits, or the database refused
    Unchanged, ///< the team's settings, which this run did not change: left as the database has them
};

/// Whose the system row's rate and rounding are.
enum class SettingsOwner {
    ThisComputer, ///< timer.dat: the page's values are stored whatever they are
    Team,         ///< a shared database: only what this run changed is stored, over what others have stored
};

/// Stores the Setup page's hourly rate and rounding step and takes the window's position for timer.ini.
/// The team's settings are stored only when the page's rate or rounding differs from what the system row
/// held at start (or at this run's last store); the one that does not differ is stored as the row holds it
/// now, so a colleague's change to it stays. The database stays open: whoever must have it closed next (the
/// exit sequence, a restore) closes it.
[[nodiscard]] SetupSave saveSetupSettings(const MainWindow& window, store::Database& db, store::Settings& settings,
                                          SettingsOwner owner = SettingsOwner::ThisComputer);

/// What the user is told at close when the hourly rate reads 0; storedRate is the rate that stays.
QString rateZeroMessage(int storedRate);

} // namespace ui
