#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace app {

/// The window program for the program at ownPath (an absolute file path): ownPath itself when it is the
/// window program; else the one installed for it (VERDALO_WINDOW_FROM_BIN from its folder: the package's
/// /usr/libexec/verdalo/verdalo-window beside /usr/bin/verdalo), else the one beside it (a build tree).
/// When neither is there, the installed one's path, so that starting it fails naming where it belongs.
QString windowProgramFor(const QString& ownPath);

/// This process's own file (from /proc/self/exe, so before any QCoreApplication); empty when unreadable.
QString ownProgramPath();

/// Replaces this process by the window program, argv (the program's name first) handed on as it is, so the
/// window sees exactly the arguments it was started with. Returns only when that failed: the reason is
/// printed on standard error ("verdalo: " first) and the exit status, 1, is given.
[[nodiscard]] int execWindowProgram(int argc, char** argv);

/// For a command before its QCoreApplication: Qt's own event dispatcher instead of GLib's, which takes a few
/// milliseconds more to set up for the one call a command makes (QT_NO_GLIB, unless the user set it).
void useQtEventDispatcher();

/// The environment to start the window program with: this process's, without what useQtEventDispatcher()
/// added, so the window runs as it would have.
QProcessEnvironment windowProgramEnvironment();

} // namespace app
