#!/usr/bin/env bash
# The Jobs window with the real binary in its own X server, driven with the keyboard:
#
#   1. a reference with two jobs; the Reports page's Jobs (Alt+J) opens "Jobs — Acme Ltd";
#   2. the first job's duration typed anew in its cell (45m), kept in timer.dat;
#   3. Ctrl+Z puts the old duration back, Ctrl+Shift+Z the new one again;
#   4. the window's place is kept in verdalo.conf when it closes.
#
#   tests/e2e/jobs_window.sh <path-to-verdalo> [screenshot.png]
#
# With a second argument it also keeps a picture of the Jobs window, framed, after the redo. Exits 77 (skipped)
# when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: jobs_window.sh <path-to-verdalo> [screenshot.png]}
picture=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb

fail() {
    echo "FAIL: $*" >&2
    local shot
    if [[ -n ${DISPLAY:-} ]] && shot=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/verdalo-jobs-failure.XXXXXX"); then
        if import -window root "$shot" 2>/dev/null; then
            echo "the screen at the failure: $shot" >&2
        else
            rm -f "$shot"
        fi
    fi
    local log
    for log in "$session_dir"/app-*.log; do
        [[ -f $log ]] && sed 's/^/  | /' "$log" >&2
    done
    exit 1
}

require_tools sqlite3 import xdotool wmctrl
start_x11_session
# shellcheck source-path=SCRIPTDIR source=windowdriver.sh
source "$here/windowdriver.sh"

db=$session_dir/data/timer/timer.dat
config=$session_dir/home/.config/verdalo/verdalo.conf

query() {
    sqlite3 -readonly -cmd '.timeout 10000' "$db" "$1"
}

wait_for_query() {
    local what=$1 sql=$2 expected=$3 tries=$((wait_seconds * 5)) got
    while got=$(query "$sql" 2>&1); [[ $got != "$expected" ]]; do
        ((--tries > 0)) || fail "timed out waiting until $what; timer.dat gives: ${got//$'\n'/; }"
        sleep 0.2
    done
}

start_first_run "$app"
close_app
sqlite3 "$db" <<SQL
INSERT INTO refs VALUES ('Acme Ltd', 45);
INSERT INTO jobs VALUES (1, '20240315', 1200000, 0, 'Design review with the client');
INSERT INTO jobs VALUES (1, '20240316', 61000, 0, 'Phone call about the invoice');
INSERT INTO jobs VALUES (1, '20240318', 5400000, 0, 'Menu layout
and the price list');
SQL

start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
focus_main_window
measure_page_offset
# The Reports page, its reference list opened with a click and its first name chosen by the keyboard.
press ctrl+3
sleep 0.5
click_page 150 20
sleep 0.5
press Down Return
sleep 0.3
press alt+j
jobs_window=$(wait_for_window '^Jobs — Acme Ltd$') || fail "Jobs did not open the Jobs window"
timeout "$wait_seconds" xdotool windowactivate --sync "$jobs_window" >/dev/null || fail "could not focus the Jobs window"
sleep 0.5

# The first job's duration cell: the table has the focus on the first row's date.
press Right F2 ctrl+a
type_text 45m
press Return
wait_for_query "the new duration is kept" "SELECT duration FROM jobs WHERE rowid=1;" 2700000
[[ $(query "SELECT count(*) FROM jobs;") == 3 ]] || fail "an edit changed the number of jobs"

press ctrl+z
wait_for_query "Undo puts the old duration back" "SELECT duration FROM jobs WHERE rowid=1;" 1200000
press ctrl+shift+z
wait_for_query "Redo takes the new one again" "SELECT duration FROM jobs WHERE rowid=1;" 2700000
[[ $(query "SELECT refid, datetime, checked, desc FROM jobs WHERE rowid=1;") == "1|20240315|0|Design review with the client" ]] ||
    fail "the edit changed more than the duration"

if [[ -n $picture ]]; then
    sleep 0.5
    import -frame -window "$jobs_window" "$picture" || fail "no picture taken"
fi

wmctrl -F -c 'Jobs — Acme Ltd' || fail "wmctrl found no Jobs window"
wait_until "the Jobs window closes" window_absent '^Jobs — Acme Ltd$'
grep -q '^\[JobsWindow\]' "$config" || fail "verdalo.conf keeps no place for the Jobs window"
close_app
echo "PASS"
