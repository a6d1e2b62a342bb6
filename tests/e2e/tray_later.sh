#!/usr/bin/env bash
# A tray that starts after Verdalo (a panel restarted, a slow login), in a real X server with a real
# XEmbed tray (trayer): Verdalo starts with no tray, the icon appears when trayer does, goes when trayer
# ends and comes back with the next trayer, whose menu works the timers and opens the Preferences dialog;
# all without a restart.
#
#   tests/e2e/tray_later.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb or trayer is not installed.
set -euo pipefail

app=${1:?usage: tray_later.sh <path-to-verdalo>}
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
trap end_tray_session EXIT

state=$session_dir/data/timer/timers.state
log() { cat "$session_dir/app-$app_runs.log"; }
logged() { log | grep -qF -- "$1"; }
# Shown nowhere: neither embedded nor a window of its own on the screen. (xdotool matches names without
# regard to case, and the main window is "Verdalo".)
icon_hidden() {
    local id
    for id in $(xdotool search --onlyvisible --name '^verdalo$' 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) != verdalo ]] || return 1
    done
}

echo "Verdalo starts without a tray"
start_app "$app" - DEBUG
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box on the first start"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
icon_hidden || fail "an icon window shows without a tray"

echo "the tray that starts later gets the icon"
start_tray
wait_until "the icon is in the tray that came later" icon_embedded
logged "No system tray: the icon is shown when one appears" || fail "no tray at start was not traced"
logged "System tray found: the icon is shown" || fail "the tray was not traced: $(log | tail -n 5)"
icon_plain || fail "the icon is marked with no timer running"

echo "the icon goes with its tray and comes back with the next one"
stop_tray
wait_until "the icon goes with the tray" icon_hidden
window_exists '^Verdalo$' || fail "the window went with the tray"
start_tray
wait_until "the icon is in the next tray" icon_embedded

echo "the next tray's menu works the timers (Show Verdalo, then Start Timer 1)"
choose_in_tray_menu 2
wait_until "Timer 1 runs" grep -q '"state": "Running"' "$state"
wait_until "the icon is marked" icon_marked

echo "Preferences… in the tray's menu opens the dialog; Enter writes verdalo.conf"
# Enabled now: Show Verdalo, Pause, Stop, Switch and Set Timer 1, Start Timer 2, Jobs…, Summary…, then
# Preferences….
choose_in_tray_menu 9
preferences=$(wait_for_window '^Preferences$') || fail "no Preferences dialog"
timeout "$wait_seconds" xdotool windowactivate --sync "$preferences" >/dev/null || fail "could not focus it"
# The first field has the focus: the minutes of time away.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 7
press Return
wait_until "the dialog closes" window_gone "$preferences"
config=$session_dir/home/.config/verdalo/verdalo.conf
wait_until "verdalo.conf is written" grep -qx 'IdleMinutes=7' "$config"
grep -qx 'RemindMinutes=0' "$config" || fail "RemindMinutes is not in verdalo.conf: $(cat "$config")"
logged "Updated verdalo.conf" || fail "no trace of the write: $(log | tail -n 3)"

close_app
stop_tray
echo "PASS"
