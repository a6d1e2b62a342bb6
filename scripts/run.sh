#!/usr/bin/env bash
# Installs what is missing, builds Verdalo (Release, without the tests) into build-release/ and starts it;
# arguments go to the program (for example: scripts/run.sh - DEBUG for the trace lines).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=buildjobs.sh
source "$root/scripts/buildjobs.sh"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DVERDALO_TESTS=OFF -DVERDALO_BENCH=OFF
cmake --build "$root/build-release" -j "$(build_jobs)"
exec "$root/build-release/verdalo" "$@"
