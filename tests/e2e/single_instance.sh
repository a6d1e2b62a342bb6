#!/usr/bin/env bash
# One instance per data folder, with the real binary in its own X server:
#
#   1. a second start on the folder of a running instance raises that one's window and ends with status 0;
#   2. the start a restore makes waits while the instance that restored is still ending, then takes over;
#   3. when that instance never lets go, the restarted one gives up with a message and status 1;
#   4. a lock file left empty by a crash is taken over, and the program starts;
#   5. a lock file of another computer is never taken over: a message, status 1, and the file as it was.
#
#   tests/e2e/single_instance.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: single_instance.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb
require_tools
start_x11_session

other_pid=
# The session's own clean-up, with the further instance stopped first and the script's status kept.
end_both() {
    local status=$?
    # Under set -e the (exit) below would end the handler itself on a failure, leaving the X server, the
    # window manager and the program running.
    set +e
    stop_process "$other_pid"
    (exit "$status")
    end_x11_session
}
trap end_both EXIT

# Starts a further instance beside the one in $app_pid; its pid goes to $other_pid.
start_other() {
    app_runs=$((app_runs + 1))
    env -i "${session_vars[@]}" "$@" "$app" >"$session_dir/app-$app_runs.log" 2>&1 &
    other_pid=$!
}

main_windows() {
    xdotool search --onlyvisible --name '^Verdalo$' 2>/dev/null | wc -l
}

echo "first instance"
start_first_run "$app"
first_window=$main_window
# Something else on top: the second start must bring the Verdalo window back.
xdotool windowminimize --sync "$first_window"

echo "a second start on the same folder raises the first and ends"
start_other
wait_until "the second start ends" process_ended "$other_pid"
status=0
wait "$other_pid" || status=$?
other_pid=
((status == 0)) || fail "the second start ended with status $status"
process_running "$app_pid" || fail "the first instance ended"
wait_until "the first instance's window is shown again" window_exists '^Verdalo$'
(($(main_windows) == 1)) || fail "$(main_windows) Verdalo windows are shown"

echo "a restarted instance waits for the first to end, then takes over"
start_other VERDALO_RESTARTED=1
sleep 2
process_running "$other_pid" || fail "the restarted instance did not wait for the first to end"
(($(main_windows) == 1)) || fail "the restarted instance opened a window beside the first"
close_app
restarted_window=$(wait_for_window '^Verdalo$') || fail "the restarted instance shows no window"
[[ $(xdotool getwindowpid "$restarted_window") == "$other_pid" ]] || fail "the window is not the restarted instance's"
app_pid=$other_pid
other_pid=
close_app

echo "a restarted instance that cannot take over says so"
start_app "$app"
first_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
start_other VERDALO_RESTARTED=1
message=$(wait_for_window_other_than "$first_window" '^Verdalo$') || fail "no message from the restarted instance"
[[ $(xdotool getwindowpid "$message") == "$other_pid" ]] || fail "the message is not the restarted instance's"
press_return_in "$message"
wait_until "the restarted instance gives up" process_ended "$other_pid"
status=0
wait "$other_pid" || status=$?
other_pid=
((status == 1)) || fail "the restarted instance ended with status $status, not 1"
close_app

data=$session_dir/data/timer
lock=$data/verdalo.lock

echo "a lock file left empty by a crash is taken over"
: >"$lock"
start_app "$app"
wait_for_window '^Verdalo$' >/dev/null || fail "no Verdalo window with an empty lock file"
[[ $(head -n 1 "$lock") == "$app_pid" ]] || fail "the lock file does not name the program: $(cat -A "$lock")"
close_app
[[ ! -e $lock ]] || fail "the lock file is left after the program ended"

echo "a lock file of another computer is refused with a message"
printf '4242\nverdalo\nlaptop-upstairs\n' >"$lock"
start_other
message=$(wait_for_window '^Verdalo$') || fail "no message about the other computer's lock"
[[ $(xdotool getwindowpid "$message") == "$other_pid" ]] || fail "the message is not the new start's"
press_return_in "$message"
wait_until "the start refused gives up" process_ended "$other_pid"
status=0
wait "$other_pid" || status=$?
other_pid=
((status == 1)) || fail "the start refused ended with status $status, not 1"
window_absent '^Verdalo$' || fail "a Verdalo window is shown after the refusal"
[[ $(cat "$lock") == $'4242\nverdalo\nlaptop-upstairs' ]] || fail "the other computer's lock file was changed"

echo "PASS"
