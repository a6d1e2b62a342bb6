#!/usr/bin/env bash
# What a running timer costs: starts the real program under Xvfb (with openbox), measures its CPU time
# while idle and then while Timer 1 runs, each as a percentage of one core, and closes it like a user.
# Target: a running timer takes at most 1% of one core. Prints figures only; fails only when the program
# cannot be driven.
#
#   bench/timer_cost.sh <path-to-verdalo> [seconds]     seconds of the running sample, 20 unless given
set -euo pipefail

app=${1:?usage: timer_cost.sh <path-to-verdalo> [seconds]}
seconds=${2:-20}
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source-path=SCRIPTDIR source=../tests/e2e/x11session.sh
source "$root/tests/e2e/x11session.sh"
require_tools import compare
start_x11_session

ticks_per_second=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks. The name in field 2 may hold spaces, so count the fields
# from after its closing parenthesis: utime and stime are then the 12th and 13th.
cpu_ticks() {
    local stat fields
    stat=$(cat "/proc/$1/stat") || fail "process $1 is gone"
    read -ra fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# Voluntary context switches of a process: its main (window) thread's, and all its threads' together. Each
# is a wait that ended, so their rate is how often the program wakes.
switches() {
    local main all=0 n
    main=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status")
    for n in $(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$1"/task/*/status); do all=$((all + n)); done
    echo "$main $all"
}

now_ns() {
    date +%s%N
}

# Prints the CPU time of each given process over the next $1 seconds as a percentage of one core.
sample() {
    local length=$1
    shift
    local pid start=() start_ns end_ns i=0
    for pid in "$@"; do start+=("$(cpu_ticks "$pid")"); done
    start_ns=$(now_ns)
    sleep "$length"
    end_ns=$(now_ns)
    for pid in "$@"; do
        awk -v t="$(($(cpu_ticks "$pid") - start[i]))" -v hz="$ticks_per_second" -v ns="$((end_ns - start_ns))" \
            'BEGIN { printf "%.2f ", 100 * t / hz / (ns / 1e9) }'
        i=$((i + 1))
    done
    echo
}

# Whether the window's picture changes within a second and a half: a running timer redraws its display.
window_changes() {
    local shot=$session_dir/shot
    import -window "$1" "$shot-a.png"
    sleep 1.5
    import -window "$1" "$shot-b.png"
    local differing
    differing=$(compare -metric AE "$shot-a.png" "$shot-b.png" null: 2>&1 || true)
    [[ $differing =~ ^[0-9]+$ ]] && ((differing > 0))
}

start_app "$app"
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box appeared"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
timeout "$wait_seconds" xdotool windowactivate --sync "$main_window" >/dev/null || fail "could not focus the window"
# A first start leaves the Setup page in front. Window coordinates: the tab panel starts at 8,8, its pages
# about 22 px lower, and the Start button lies at 130..200, 10..40 in the page.
xdotool mousemove --window "$main_window" 34 20 click 1
sleep 2 # let start-up settle before measuring
window_changes "$main_window" && fail "the window changes although no timer runs"

read -r idle_app idle_x <<<"$(sample 10 "$app_pid" "$xvfb_pid")"

xdotool mousemove --window "$main_window" 175 55 click 1
sleep 0.5
window_changes "$main_window" || fail "Timer 1 does not seem to run (the window does not change)"

read -r main_before all_before <<<"$(switches "$app_pid")"
run_start_ns=$(now_ns)
read -r run_app run_x <<<"$(sample "$seconds" "$app_pid" "$xvfb_pid")"
read -r main_after all_after <<<"$(switches "$app_pid")"
run_ns=$(($(now_ns) - run_start_ns))
window_changes "$main_window" || fail "Timer 1 stopped running during the sample"

echo "idle, 10 s: verdalo ${idle_app}% of one core (Xvfb ${idle_x}%)"
echo "Timer 1 running, $seconds s: verdalo ${run_app}% of one core (target <= 1%) (Xvfb ${run_x}%)"
awk -v m=$((main_after - main_before)) -v a=$((all_after - all_before)) -v ns="$run_ns" \
    'BEGIN { printf "Timer 1 running: %.2f wake-ups a second of the window thread, %.2f of all its threads (target <= 4)\n", m / (ns / 1e9), a / (ns / 1e9) }'
close_app "" # no backup: the dialog at exit is cancelled
