#!/usr/bin/env bash
# The real binary in its own X server with a window manager: the first start on an empty data folder shows
# the welcome box, and closing the window like a user would writes timer.dat and timer.ini; the second start
# on the same folder shows no welcome box and closes cleanly again; a third, with a FIFO where the timers are
# kept, sets the FIFO aside unopened and starts all the same.
#
#   tests/e2e/start_close.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: start_close.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb

require_tools sqlite3
start_x11_session

data=$session_dir/data/timer

check_ini() {
    local ini=$data/timer.ini lines last_two
    [[ -f $ini ]] || fail "timer.ini was not written"
    last_two=$(tail -c 2 "$ini" | od -An -tx1 | tr -d ' \n')
    [[ $last_two == 0d0a ]] || fail "timer.ini does not end in CR LF"
    mapfile -t lines <"$ini"
    ((${#lines[@]} == 4)) || fail "timer.ini has ${#lines[@]} lines, not 4: $(cat -A "$ini")"
    # mapfile splits at LF only, so each line must still end in its CR.
    local cr=$'\r' number='-?[0-9]+\.[0-9]{6}'
    [[ ${lines[0]} =~ ^WinX\ =\ ${number}${cr}$ ]] || fail "bad WinX line: $(cat -A <<<"${lines[0]}")"
    [[ ${lines[1]} =~ ^WinY\ =\ ${number}${cr}$ ]] || fail "bad WinY line: $(cat -A <<<"${lines[1]}")"
    [[ ${lines[2]} =~ ^Backup\ =\ [^$cr]*${cr}$ ]] || fail "bad Backup line: $(cat -A <<<"${lines[2]}")"
    [[ ${lines[3]} =~ ^CSVPath\ =\ [^$cr]*${cr}$ ]] || fail "bad CSVPath line: $(cat -A <<<"${lines[3]}")"
}

check_database() {
    local db=$data/timer.dat tables system
    [[ -f $db ]] || fail "timer.dat was not written"
    tables=$(sqlite3 -readonly "$db" \
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('refs', 'jobs', 'system') ORDER BY name")
    [[ $tables == $'jobs\nrefs\nsystem' ]] || fail "timer.dat has the tables: ${tables//$'\n'/ }"
    system=$(sqlite3 -readonly "$db" 'SELECT rate, rnding FROM system WHERE rowid = 1')
    [[ $system == '60|10' ]] || fail "system row holds '$system', not '60|10'"
}

echo "first start on an empty data folder"
start_app "$app"
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box appeared"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
xwininfo -id "$main_window" | grep -q 'Map State: IsViewable' || fail "the Verdalo window is not shown"
close_app
check_database
check_ini

echo "second start on the same data folder"
start_app "$app"
wait_for_window '^Verdalo$' >/dev/null || fail "no Verdalo window on the second start"
# The welcome box would open right after the window is shown; give it a moment to (wrongly) appear.
sleep 2
window_absent '^Welcome to Verdalo$' || fail "the welcome box appeared on the second start"
close_app
check_ini

echo "a FIFO in place of timers.state is set aside, and the program starts"
# The runs before kept their timers there.
rm -f "$data/timers.state"
mkfifo "$data/timers.state"
start_app "$app"
wait_for_window '^Verdalo$' >/dev/null || fail "no Verdalo window with a FIFO as timers.state"
[[ -p $data/timers.state.bad ]] || fail "the FIFO was not set aside as timers.state.bad"
wait_until "the timers are kept in a new timers.state" test -f "$data/timers.state"
close_app

echo "PASS"
