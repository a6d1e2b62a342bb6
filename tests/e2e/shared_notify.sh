#!/usr/bin/env bash
# Two instances of the real binary on one shared database, each with its own home and its own database user,
# in one X server: the first has its Jobs window open on a reference; the second saves a job to it (a
# `verdalo add` to the second over its session bus); the first's Jobs window takes it in within seconds,
# without a restart.
#
#   tests/e2e/shared_notify.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: shared_notify.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb
require_tools sqlite3 psql createuser xdotool wmctrl import convert dbus-run-session
run_on_own_bus "$@"
start_x11_session
start_shared_server
colleague_pid=
# The colleague's program goes with the session, however the script ends.
trap 'status=$?; stop_process "$colleague_pid"; (exit $status); end_x11_session' EXIT
# shellcheck source-path=SCRIPTDIR source=windowdriver.sh
source "$here/windowdriver.sh"

shared() {
    psql "$shared_uri" -XAtqc "$1"
}

echo "the team's data: one reference with one job, copied in from a first run's timer.dat"
start_first_run "$app"
close_app
sqlite3 "$session_dir/data/timer/timer.dat" "INSERT INTO refs VALUES ('Acme', 80);
    INSERT INTO jobs VALUES (1, '20240105', 3600000, 0, 'mine');"
env -i "${session_vars[@]}" "$app" --copy-to "$shared_uri" >"$session_dir/copy.log" 2>&1 ||
    fail "--copy-to failed: $(cat "$session_dir/copy.log")"

echo "a second database user for the colleague"
createuser -h "$shared_server_dir" -U verdalo colleague || fail "createuser failed"
shared 'GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO colleague;
        GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO colleague'
colleague_uri="postgresql:///verdalo?host=$shared_server_dir&user=colleague"

echo "ours: the Jobs window open on Acme"
start_app "$app" - DEBUG --database "$shared_uri"
ours_pid=$app_pid
ours_log=$session_dir/app-$app_runs.log
main_window=$(wait_for_window '^Verdalo — shared$') || fail "no window titled 'Verdalo — shared'"
focus_main_window
measure_page_offset
press ctrl+3
sleep 0.5
click_page 150 20
sleep 0.5
press Down Return
sleep 0.3
press alt+j
wait_for_window '^Jobs — Acme$' >/dev/null || fail "Jobs did not open the Jobs window"
grep -q 'Changed elsewhere' "$ours_log" && fail "a change was told before anyone made one"

echo "the colleague's: another home, another user, its own session bus; a job saved there"
colleague_home=$session_dir/colleague
mkdir -p "$colleague_home/home" "$colleague_home/data" "$colleague_home/runtime"
chmod 700 "$colleague_home/runtime"
colleague_vars=("${session_vars[@]}" HOME="$colleague_home/home" XDG_DATA_HOME="$colleague_home/data"
    XDG_CONFIG_HOME="$colleague_home/home/.config" XDG_CACHE_HOME="$colleague_home/home/.cache"
    XDG_RUNTIME_DIR="$colleague_home/runtime" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
env -i "${colleague_vars[@]}" "$app" - DEBUG --database "$colleague_uri" >"$session_dir/colleague.log" 2>&1 &
colleague_pid=$!
colleague_running() {
    grep -q 'Shared database: ' "$session_dir/colleague.log" && [[ -n $(wmctrl -lp | awk -v p="$colleague_pid" '$3 == p') ]]
}
# A welcome box on the colleague's first start is answered.
for _ in $(seq 1 $((wait_seconds * 5))); do
    if welcome=$(xdotool search --name '^Welcome to Verdalo$' 2>/dev/null | head -n 1) && [[ -n $welcome ]]; then
        press_return_in "$welcome"
    fi
    colleague_running && break
    sleep 0.2
done
colleague_running || fail "the colleague's window did not open: $(cat "$session_dir/colleague.log")"
added=$(timeout "$wait_seconds" env -i "${colleague_vars[@]}" "$app" add Acme 10m "theirs" --date 2024-01-06 \
    2>"$session_dir/add.err") || fail "the colleague's add failed: $(cat "$session_dir/add.err")"
[[ $(shared "SELECT author, \"desc\" FROM jobs WHERE id = $added") == 'colleague|theirs' ]] ||
    fail "the colleague's job reads '$(shared "SELECT author, \"desc\" FROM jobs WHERE id = $added")'"

echo "ours shows it"
wait_until "our Jobs window takes in the colleague's job" grep -q '^Changed elsewhere: jobs' "$ours_log"
grep -q "^Changed elsewhere" "$session_dir/colleague.log" && fail "the colleague was told of its own change"

stop_process "$colleague_pid"
app_pid=$ours_pid
wmctrl -F -c 'Jobs — Acme' || true
echo "PASS"
