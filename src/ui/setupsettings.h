#pragma once

#include <QString>

namespace ui {

struct Session;

/// Any event of the Setup page's hourly-rate field: the default rate follows it, and so does the rate
/// field of every idle timer whose reference text is empty.
void defaultRateEdited(Session& session);

/// The rounding list's text chosen: the settings' rounding step follows it (an empty text is no rounding).
void roundingChosen(Session& session);

enum class SetupSave {
    Stored,
    RateZero,  ///< the hourly rate reads 0: never stored, since it would lock every later start out
    NotStored, ///< not plain digits, or the database refused
};

/// Stores the Setup page's hourly rate and rounding step, closes the database and takes the window's
/// position for timer.ini.
[[nodiscard]] SetupSave saveSetupSettings(Session& session);

/// What the user is told at close when the hourly rate reads 0; storedRate is the rate that stays.
QString rateZeroMessage(int storedRate);

} // namespace ui
