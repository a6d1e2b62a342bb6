#!/usr/bin/env bash
# A shared database chosen in verdalo.conf and on the command line, the real binary in its own X server.
# With one the title says the data is shared, the trace names the database with its password masked, the
# exit asks nothing (no backup of timer.dat is offered) and leaves the default rate and rounding a colleague
# stored meanwhile; --database "" is timer.dat for one run, whose exit stores the Setup page as always and
# offers the backup; --database
# never writes verdalo.conf; a --database without its value ends at once, with status 1 and no window.
#
#   tests/e2e/shared_database.sh <path-to-verdalo>
#
# The program is on timer.dat underneath until a shared backend takes the connection: these runs check what
# the program does around it. Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: shared_database.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb
require_tools sqlite3
start_x11_session

data=$session_dir/data/timer
config=$session_dir/home/.config/verdalo/verdalo.conf
shared_title='^Verdalo — shared$'

system_row() {
    sqlite3 -readonly -cmd '.timeout 10000' "$data/timer.dat" 'SELECT rate, rnding FROM system WHERE rowid = 1'
}

# Closes the shared window like a user would: the program must end by itself, with status 0, asking nothing.
close_shared() {
    wmctrl -F -c 'Verdalo — shared' || fail "wmctrl found no window titled 'Verdalo — shared'"
    wait_until "the program ends after its window is closed" process_ended "$app_pid"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "the program exited with status $status (log: app-$app_runs.log)"
}

log_of_run() {
    cat "$session_dir/app-$app_runs.log"
}

echo "first start on timer.dat"
start_first_run "$app"
close_app
[[ $(system_row) == '60|10' ]] || fail "the first start left the system row $(system_row)"

echo "the database of verdalo.conf, another one for this run on the command line"
mkdir -p "$(dirname "$config")"
printf '[General]\nDatabase=service=team\n' >"$config"
start_app "$app" - DEBUG --database 'postgresql://alice:s3cret@db.example/billing'
wait_for_window "$shared_title" >/dev/null || fail "no window titled 'Verdalo — shared'"
sqlite3 -cmd '.timeout 10000' "$data/timer.dat" 'UPDATE system SET rate = 80, rnding = 30 WHERE rowid = 1'
close_shared
log_of_run | grep -qxF 'Shared database: postgresql://alice:****@db.example/billing' ||
    fail "the trace does not name the command line's database, masked"
log_of_run | grep -qxF 'system not written: the shared settings are unchanged in this run' ||
    fail "the exit did not leave the team's settings alone"
log_of_run | grep -qxF 'Backup not offered: the data is in the shared database postgresql://alice:****@db.example/billing' ||
    fail "the exit did not say why no backup was offered"
! log_of_run | grep -q 's3cret' || fail "the password was traced"
[[ $(system_row) == '80|30' ]] || fail "the exit overwrote the colleague's settings: $(system_row)"
[[ $(cat "$config") == $'[General]\nDatabase=service=team' ]] || fail "--database changed verdalo.conf: $(cat "$config")"

echo "verdalo.conf's database alone"
start_app "$app" - DEBUG
wait_for_window "$shared_title" >/dev/null || fail "no window titled 'Verdalo — shared'"
close_shared
log_of_run | grep -qxF 'Shared database: service=team' || fail "the trace does not name verdalo.conf's database"

echo "--database \"\": this computer's timer.dat for one run, the backup offered at exit"
start_app "$app" --database ''
wait_for_window '^Verdalo$' >/dev/null || fail "no window titled Verdalo"
sqlite3 -cmd '.timeout 10000' "$data/timer.dat" 'UPDATE system SET rate = 95, rnding = 5 WHERE rowid = 1'
close_app
[[ $(system_row) == '80|30' ]] || fail "timer.dat's exit did not store the page as always: $(system_row)"

echo "--database without its value"
status=0
env -i "${session_vars[@]}" "$app" --database >"$session_dir/missing.log" 2>&1 || status=$?
((status == 1)) || fail "--database without its value ended with status $status"
[[ $(cat "$session_dir/missing.log") == 'verdalo: --database needs a value.' ]] ||
    fail "--database without its value said: $(cat "$session_dir/missing.log")"
window_absent '^Verdalo' || fail "a window opened for --database without its value"
echo "PASS"
