#!/usr/bin/env bash
# Installs what is missing, builds Verdalo (Release) into build/ and starts it; arguments go to the program
# (for example: scripts/run.sh DEBUG).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# One compiler per core, but at most one per 2 GiB of memory (a Qt source can take more than 1 GiB) and
# never more than 8.
build_jobs() {
    local jobs mem_gib
    jobs=$(nproc)
    mem_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
    if ((mem_gib / 2 < jobs)); then jobs=$((mem_gib / 2)); fi
    if ((jobs > 8)); then jobs=8; fi
    if ((jobs < 1)); then jobs=1; fi
    echo "$jobs"
}

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j "$(build_jobs)"
exec "$root/build/verdalo" "$@"
