#pragma once

#include "store/forward.h"

namespace ui {

class DataPage;
class Dialogs;
class MainWindow;

/// Delete Ticked: after a Yes, deletes each ticked reference with its jobs; the lists are rebuilt either
/// way, so the ticks clear. Asks nothing when no row is ticked. A deletion that fails ends the round and
/// says so, with the cause.
void deleteTicked(MainWindow& window, store::Database& db, Dialogs& dialogs);

/// Delete All: after a Yes, deletes every reference and job; the lists are rebuilt either way. A failure
/// (nothing deleted) is shown with its cause.
void deleteEverything(MainWindow& window, store::Database& db, Dialogs& dialogs);

/// Before: after a Yes, deletes the jobs saved before the Data page's date; a failure (nothing deleted) is
/// shown with its cause.
void deleteBefore(const DataPage& page, store::Database& db, const store::Settings& settings, Dialogs& dialogs);

} // namespace ui
