#!/usr/bin/env bash
# A logout or Ctrl+C loses nothing: the real binary in its own X server, a timer running and the hourly
# rate changed on the Setup page, ended with SIGTERM. It must end at once with status 0 and no dialog,
# having kept the running timer in timers.state and stored the rate and timer.ini. Started again, the
# timer goes on counting; SIGINT ends it the same way. Last, a rate of 0 typed before a normal close is
# refused with a message before the backup dialog, and the stored rate stays. Then a SIGTERM that finds
# timers.state unwritable (a folder in its place) still ends with status 0, but says on the terminal that
# the running timing was not kept, and a close that cannot write timer.ini says so after the backup offer.
#
#   tests/e2e/signals.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: signals.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb
require_tools sqlite3 import convert
start_x11_session
# shellcheck source-path=SCRIPTDIR source=windowdriver.sh
source "$here/windowdriver.sh"

data=$session_dir/data/timer
state=$data/timers.state

rate_is() {
    [[ $(sqlite3 -readonly -cmd '.timeout 10000' "$data/timer.dat" 'SELECT rate FROM system WHERE rowid = 1') == "$1" ]]
}

# The value of a key of Timer 1 in timers.state, as JSON text: Timer 1 comes first in the file, and
# the values looked at here hold no comma.
timer1_value() {
    grep -m 1 -o "\"$1\": [^,]*" "$state" | sed 's/^[^:]*: //'
}

# Sends a signal and checks the program ends by itself, with status 0, without any window asking.
end_with() {
    local signal=$1 status=0
    kill "-$signal" "$app_pid"
    wait_until "the program ends after SIG$signal" process_ended "$app_pid"
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "SIG$signal ended the program with status $status"
}

echo "first start: rate 45 on the Setup page, Timer 1 running on Acme"
start_first_run "$app"
focus_main_window
current_page=$setup_page
show_page "$timer1_page"
measure_page_offset
idle=$(display_picture)
show_page "$setup_page"
click_page "${hourly_rate_xy[@]}"
press ctrl+a
type_text 45
show_page "$timer1_page"
click_page "${reference_xy[@]}"
type_text Acme
click_page "${start_xy[@]}"
wait_until "Timer 1 counts" shows_display_other_than "$idle"
# The reference typed is written within a second of the typing.
wait_until "timers.state holds the reference" grep -q '"reference": "Acme"' "$state"

echo "SIGTERM: no dialog, everything kept"
end_with TERM
window_absent '^Please choose location to save your data backup' || fail "a backup dialog was shown"
rate_is 45 || fail "the hourly rate 45 was not stored"
[[ -f $data/timer.ini ]] || fail "timer.ini was not written"
[[ $(timer1_value state) == '"Running"' ]] || fail "timers.state does not keep Timer 1 running: $(cat "$state")"
[[ $(timer1_value reference) == '"Acme"' ]] || fail "timers.state lost the reference: $(cat "$state")"
since=$(timer1_value running_since)

echo "second start: Timer 1 goes on counting; SIGINT ends it the same way"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window on the second start"
focus_main_window
current_page=$timer1_page
measure_page_offset
running=$(display_picture)
[[ $running != "$idle" ]] || fail "Timer 1 came back at zero"
wait_until "the restored Timer 1 counts on" shows_display_other_than "$running"
end_with INT
[[ $(timer1_value state) == '"Running"' ]] || fail "timers.state after SIGINT: $(cat "$state")"
# The moment the timer started to run stays where it was (to a few milliseconds: it is measured again
# on the monotonic clock at every write).
since_ms=$(date -d "${since//\"/}" +%s%3N)
again=$(timer1_value running_since)
again_ms=$(date -d "${again//\"/}" +%s%3N)
((again_ms - since_ms < 1000 && since_ms - again_ms < 1000)) || fail "the running moment moved: $since, then $again"

echo "third start: a rate of 0 at close is refused with a message"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window on the third start"
focus_main_window
current_page=$timer1_page
measure_page_offset
show_page "$setup_page"
click_page "${hourly_rate_xy[@]}"
press ctrl+a
type_text 0
wmctrl -F -c Verdalo || fail "wmctrl found no window titled Verdalo"
message=$(wait_for_window_other_than "$main_window" '^Verdalo$') || fail "no message about the rate of 0"
press_return_in "$message"
close_dialog=$(wait_for_window '^Please choose location to save your data backup') || fail "no backup dialog after the message"
timeout "$wait_seconds" xdotool windowactivate --sync "$close_dialog" >/dev/null
press Escape
wait_until "the program exits" process_ended "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
((status == 0)) || fail "the program exited with status $status"
rate_is 45 || fail "the stored rate did not stay 45"

echo "fourth start: timers.state cannot be written, SIGTERM says the timing is lost"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window on the fourth start"
rm -f "$state"
mkdir "$state"
end_with TERM
grep -q '^verdalo: Verdalo was ended, but the timers could not be kept in timers.state' "$session_dir/app-$app_runs.log" ||
    fail "the lost timing was not told: $(cat "$session_dir/app-$app_runs.log")"
rmdir "$state"

echo "fifth start: timer.ini cannot be written at a close, which says so after the backup offer"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window on the fifth start"
mv "$data/timer.ini" "$data/timer.ini.kept"
mkdir "$data/timer.ini"
wmctrl -F -c Verdalo || fail "wmctrl found no window titled Verdalo"
close_dialog=$(wait_for_window '^Please choose location to save your data backup') || fail "no backup dialog at the close"
timeout "$wait_seconds" xdotool windowactivate --sync "$close_dialog" >/dev/null
press Escape
message=$(wait_for_window_other_than "$main_window" '^Verdalo$') || fail "no message that timer.ini was not kept"
press_return_in "$message"
wait_until "the program exits" process_ended "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
((status == 0)) || fail "the program exited with status $status"
rmdir "$data/timer.ini"
mv "$data/timer.ini.kept" "$data/timer.ini"

echo "PASS"
