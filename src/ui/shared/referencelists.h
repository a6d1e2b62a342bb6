#pragma once

#include "store/forward.h"
#include "timing/references.h"

#include <QString>

#include <optional>
#include <vector>

namespace ui {

class MainWindow;

/// Bits of a refill's keep mask: the typed text of a timer's reference list survives the refill.
enum KeepText : int { KeepNone = 0, KeepTimer1 = 1, KeepTimer2 = 2, KeepBoth = 3 };

/// Fills the two timers' lists, the Reports list and the Data list with every reference in name order;
/// the kept timers' texts are put back, every other list ends with nothing chosen. Traces "Saving RefN"
/// and "Setting RefN" for the kept texts, "Error sorting ref names" and the cause when the query fails;
/// false then, and the lists keep what they showed.
bool refillLists(MainWindow& window, store::Database& db, int keepMask);

/// The same refill from references already read (nothing when the read failed); readFrom, when given, is
/// the database they were read from, whose last error is traced as the cause of a failed read.
bool fillLists(MainWindow& window, const std::optional<std::vector<timing::Reference>>& refs, int keepMask,
               const store::Database* readFrom = nullptr);

/// What the user reads when the lists could not be filled again: they show what they showed, and why.
QString listsNotRefilledMessage(const store::DbError& cause);

/// The keep mask that keeps the other timer's text when timer index (0 or 1) adds a reference.
int keepOtherTimer(int index);

} // namespace ui
