#pragma once

namespace app {

/// The whole run: start-up, the window and its event loop, and the exit sequence. Gives the process's
/// exit code.
int run(int argc, char** argv);

} // namespace app
