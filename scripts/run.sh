#!/usr/bin/env bash
# Installs what is missing, builds Verdalo (Release) into build/ and starts it; arguments go to the program
# (for example: scripts/run.sh - DEBUG for the trace lines).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=buildjobs.sh
source "$root/scripts/buildjobs.sh"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j "$(build_jobs)"
exec "$root/build/verdalo" "$@"
