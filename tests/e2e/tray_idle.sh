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
skip_without_xvfb
if ! command -v trayer >/dev/null; then
    echo "SKIP: trayer is not installed"
    exit 77
fi
require_tools import convert
start_x11_session
# shellcheck source-path=SCRIPTDIR source=windowdriver.sh
source "$here/windowdriver.sh"

state=$session_dir/data/timer/timers.state
log() { cat "$session_dir/app-$app_runs.log"; }
logged() { log | grep -qF -- "$1"; }

mkdir -p "$session_dir/home/.config/verdalo"
printf '[General]\nIdleMinutes=1\n' >"$session_dir/home/.config/verdalo/verdalo.conf"

# A tray at the top right of the screen, its icons 32 pixels high.
env -i "${session_vars[@]}" trayer --edge top --align right --widthtype request --height 32 \
    --SetDockType false --SetPartialStrut false --transparent false --tint 0x808080 \
    >"$session_dir/trayer.log" 2>&1 &
tray_pid=$!
trap 'stop_process "$tray_pid"; end_x11_session' EXIT
tray_window=
tray_shown() {
    tray_window=$(xdotool search --onlyvisible --class trayer 2>/dev/null | head -n 1)
    [[ -n $tray_window ]]
}
wait_until "trayer shows" tray_shown

# The program's icon in the tray: its window embedded (deep down) in trayer's, with its place on the
# screen.
icon_x=0 icon_y=0 icon_w=0
icon_embedded() {
    local child geometry
    child=$(xwininfo -tree -id "$tray_window" 2>/dev/null | awk '/"verdalo": \("verdalo"/ { print $1; exit }')
    [[ -n $child ]] || return 1
    geometry=$(xwininfo -id "$child" 2>/dev/null) || return 1
    icon_x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    icon_y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    icon_w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    ((icon_w > 4))
}
# How many clearly red pixels the icon's lower right quarter holds: the running mark is red.
red_in_icon() {
    local half=$((icon_w / 2))
    import -window root -crop "${half}x${half}+$((icon_x + half))+$((icon_y + half))" png:- 2>/dev/null |
        convert png:- -fx '(r > 0.6 && g < 0.3 && b < 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}
icon_marked() { (($(red_in_icon) > 3)); }
icon_plain() { (($(red_in_icon) == 0)); }
# Opens the tray icon's menu and chooses the nth enabled entry (the keyboard skips the others).
verdalo_windows() { xdotool search --onlyvisible --class verdalo 2>/dev/null | sort; }
a_window_opened() { [[ $(verdalo_windows) != "$1" ]]; }
choose_in_tray_menu() {
    local n=$1 before
    before=$(verdalo_windows)
    xdotool mousemove "$((icon_x + icon_w / 2))" "$((icon_y + icon_w / 2))" click 3
    wait_until "the tray menu opens" a_window_opened "$before"
    sleep 0.3
    while ((n-- > 0)); do
        press Down
    done
    press Return
}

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
taken=$(log | sed -n 's/^Time away taken off Timer 1: \([0-9]*\) ms$/\1/p')
[[ -n $taken ]] || fail "nothing was taken off: $(log | tail -n 5)"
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
stop_process "$tray_pid"
echo "PASS"
