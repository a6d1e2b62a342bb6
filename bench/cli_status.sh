#!/usr/bin/env bash
# `verdalo status` beside `gdbus call` of the same method (org.verdalo.Timers.Status): the window program
# runs offscreen on a private session bus of its own, then the two are run in turn, each pair in an order
# that alternates, and the median wall time of each and their ratio are printed. Target: at most 1.3x
# gdbus's. Also the libraries each loads. Prints figures only; fails only when the program cannot be asked.
#
#   bench/cli_status.sh <path-to-verdalo> [pairs]     pairs of runs, 200 unless given
set -euo pipefail

app=${1:?usage: cli_status.sh <path-to-verdalo> [pairs]}
pairs=${2:-200}
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")

for tool in gdbus dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "cli_status.sh: $tool is not installed" >&2; exit 1; }
done

if [[ -z ${VERDALO_BENCH_ON_BUS:-} ]]; then
    VERDALO_BENCH_ON_BUS=1 exec dbus-run-session -- "$BASH" "${BASH_SOURCE[0]}" "$@"
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-cli-bench.XXXXXX")
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER

# The command line execs the window program beside it (or where it is installed) for a start.
"$app" >"$home/window.log" 2>&1 &
window_pid=$!
trap 'kill "$window_pid" 2>/dev/null; wait "$window_pid" 2>/dev/null; rm -rf "$home"' EXIT

status_call=(gdbus call --session --dest org.verdalo.Verdalo --object-path /Timers
    --method org.verdalo.Timers.Status)
for _ in $(seq 100); do
    "${status_call[@]}" >/dev/null 2>&1 && break
    sleep 0.1
done
"${status_call[@]}" >/dev/null || { echo "cli_status.sh: Verdalo did not appear on the bus" >&2; exit 1; }
# The welcome box of a first start is open; the status is answered all the same.
echo "ours:  $("$app" status)"
echo "gdbus: $("${status_call[@]}")"

# One run's wall time in microseconds, from bash's clock around the fork, exec and wait.
time_of() {
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./})))
}
ours=()
theirs=()
for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
        ours+=("$(time_of "$app" status)")
        theirs+=("$(time_of "${status_call[@]}")")
    else
        theirs+=("$(time_of "${status_call[@]}")")
        ours+=("$(time_of "$app" status)")
    fi
done
median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ours_median=$(median "${ours[@]}")
theirs_median=$(median "${theirs[@]}")
libraries() {
    LD_DEBUG=statistics "$@" 2>&1 >/dev/null | sed -n 's/.*number of relocations: *\([0-9]*\)$/\1/p' | head -n 1
}
awk -v o="$ours_median" -v t="$theirs_median" -v n="$pairs" 'BEGIN {
    printf "verdalo status against gdbus call of org.verdalo.Timers.Status, %d pairs in turn, medians:\n", n
    printf "  verdalo status  %7.2f ms\n  gdbus call      %7.2f ms\n  ratio           %7.2f  (target at most 1.30)\n",
        o / 1000, t / 1000, o / t
}'
echo "  libraries loaded: verdalo $(ldd "$app" | wc -l), gdbus $(ldd "$(command -v gdbus)" | wc -l)" \
    "(ldd lines, the vDSO and the loader included)"
echo "  relocations: verdalo $(libraries "$app" status), gdbus $(libraries "${status_call[@]}")"
