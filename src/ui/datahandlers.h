#pragma once

namespace ui {

struct Session;

/// Delete Ticked: after a Yes, deletes each ticked reference with its jobs; the lists are rebuilt either
/// way, so the ticks clear. Asks nothing when no row is ticked.
void deleteTicked(Session& session);

/// Delete All: after a Yes, deletes every reference and job; the lists are rebuilt either way.
void deleteEverything(Session& session);

/// Before: after a Yes, deletes the jobs saved before the Data page's date.
void deleteBefore(Session& session);

} // namespace ui
