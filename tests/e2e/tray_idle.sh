#!/usr/bin/env bash
# The tray and time away, in a real X server with a real XEmbed tray (trayer) and the X11 idle time:
# Timer 1 started from the tray menu runs as if its Start had been clicked, the tray icon is marked
# while it runs, a minute without input (IdleMinutes=1 in verdalo.conf) is asked about on the return,
# and Take Off takes it off; Stop from the tray stops it, and closing the window still ends the program.
#
#   tests/e2e/tray_idle.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb or trayer is not installed.
set -euo pipefail

app=${1:?usage: tray_idle.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
# shellcheck source-path=SCRIPTDIR source=traydriver.sh
source "$here/traydriver.sh"
skip_without_xvfb
skip_without_trayer
require_tools import convert
start_x11_session
# shellcheck source-path=SCRIPTDIR source=windowdriver.sh
source "$here/windowdriver.sh"

state=$session_dir/data/timer/timers.state
log() { cat "$session_dir/app-$app_runs.log"; }
logged() { log | grep -qF -- "$1"; }

mkdir -p "$session_dir/home/.config/verdalo"
printf '[General]\nIdleMinutes=1\n' >"$session_dir/home/.config/verdalo/verdalo.conf"

trap end_tray_session EXIT
start_tray

echo "first start with a tray: the icon is embedded, unmarked"
start_app "$app" - DEBUG
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box on the first start"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
wait_until "the icon is in the tray" icon_embedded
icon_plain || fail "the icon is marked with no timer running"

focus_main_window
current_page=$setup_page
show_page "$timer1_page"
measure_page_offset
click_page "${reference_xy[@]}"
type_text Acme

echo "Start Timer 1 from the tray menu (Show Verdalo, then Start Timer 1)"
choose_in_tray_menu 2
wait_until "Timer 1 runs" grep -q '"state": "Running"' "$state"
logged "You pressed Start1" || fail "no 'You pressed Start1' trace line"
wait_until "the icon is marked while Timer 1 runs" icon_marked
wait_until "the X11 idle time is found" logged "Idle time from the X11 MIT-SCREEN-SAVER extension"

echo "a minute and more without input, then back"
sleep 70
window_exists '^Verdalo$' || fail "the window went"
logged "Away for" || fail "the minute away was not noticed: $(log | tail -n 5)"
xdotool mousemove 600 600
question=$(wait_for_window_other_than "$main_window" '^Verdalo$') || fail "no question after the return"
timeout "$wait_seconds" xdotool windowactivate --sync "$question" >/dev/null || fail "could not focus the question"
# Keep has the focus; the next button is Take Off.
press Tab
press space
wait_until "the question closes" window_gone "$question"
# The trace line is written once the answer is acted on, a moment after the box has gone.
taken_off() { logged "Time away taken off Timer 1:"; }
wait_until "the time away is taken off" taken_off
taken=$(log | sed -n 's/^Time away taken off Timer 1: \([0-9]*\) ms$/\1/p')
((taken >= 60000 && taken < 90000)) || fail "$taken ms taken off, not the minute and a bit away"

echo "Stop Timer 1 from the tray menu (Show Verdalo, Pause, then Stop)"
choose_in_tray_menu 3
wait_until "Timer 1 stopped" grep -q '"state": "Stopped"' "$state"
# Timer 1's stop writes its elapsed milliseconds as the first trace line of digits alone after the
# question: the time away is not in it.
elapsed=$(log | awk '/^Time away taken off/ { after = 1; next } after && /^[0-9]+$/ { print; exit }')
[[ -n $elapsed ]] || fail "no stop trace lines"
((elapsed < 40000)) || fail "Timer 1 stopped at $elapsed ms: the time away is still in it"
wait_until "the icon is plain again" icon_plain

echo "closing the window ends the program; the tray keeps nothing running"
close_app
stop_tray
echo "PASS"
