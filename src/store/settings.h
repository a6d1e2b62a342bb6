#pragma once

#include "store/datetext.h"

#include <QString>

namespace store {

class Database;

/// The run's settings: the system row's values and what timer.ini remembers.
struct Settings {
    int defaultRate = 60;    ///< whole currency units per hour
    int roundingStep = 10;   ///< minutes; 0 is no rounding
    int storedRate = 60;     ///< the default hourly rate as the system row holds it
    int storedRounding = 10; ///< the rounding step as the system row holds it
    QString dateFormat = monthFirstFormat;
    float windowLeft = 0.0F; ///< outer top-left corner of the window, screen pixels
    float windowTop = 0.0F;
    bool windowCentred = false; ///< true when timer.ini could not be read at start-up
    QString backupPath;
    QString csvPath;
};

enum class SystemRowLoad {
    Loaded,      ///< rate and rounding step taken from row 1
    QueryFailed, ///< the row could not be queried; the defaults stay in force
    Missing,     ///< no row 1, or its rate reads as 0: the database is unusable
};

/// Reads the default hourly rate and the rounding step from row 1 of system into settings.
/// Traces "system NOT loaded" when the row is missing or its rate reads as 0, and the cause when it could
/// not be read.
[[nodiscard]] SystemRowLoad loadSystemRow(Database& db, Settings& settings);

/// Stores the Setup page's two texts and the run's date format in row 1 of system, then closes the
/// database. Only plain digit texts are stored, and never a rate of 0 (it would lock every later start
/// out). Traces the statement and "Updated system", or "Error updating system!" (and the cause when the
/// statement failed); true when stored.
bool saveSettings(Database& db, const QString& rateText, const QString& roundingText, const QString& dateFormat);

/// saveSettings() without closing the database: for a save the run goes on after.
bool storeSettings(Database& db, const QString& rateText, const QString& roundingText, const QString& dateFormat);

} // namespace store
