#pragma once

namespace ui {

struct Session;

/// Any event of the Setup page's hourly-rate field: the default rate follows it, and so does the rate
/// field of every idle timer whose reference text is empty.
void defaultRateEdited(Session& session);

/// Takes the Setup page's hourly rate and rounding step into the settings, as every rounding does.
void refreshFromSetup(Session& session);

/// Stores the Setup page's hourly rate and rounding step, closes the database and takes the window's
/// position for timer.ini.
void saveSetupSettings(Session& session);

} // namespace ui
