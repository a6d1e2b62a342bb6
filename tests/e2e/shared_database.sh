#!/usr/bin/env bash
# A shared database on a PostgreSQL server of the test's own, the real binary in its own X server: a
# timer.dat copied into it with --copy-to; the window on it from the command line and from verdalo.conf (a
# service name), the title saying the data is shared, the trace naming the database with its password
# masked, the exit leaving the default rate and rounding a colleague stored meanwhile and offering the team's
# data as a timer.dat backup; --copy-from writing it back as a file equal to the original; --database "" is
# timer.dat for one run; a --database without its value ends at once, with status 1 and no window.
#
#   tests/e2e/shared_database.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: shared_database.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb
require_tools sqlite3 psql
start_x11_session
start_shared_server

data=$session_dir/data/timer
config=$session_dir/home/.config/verdalo/verdalo.conf
shared_title='^Verdalo — shared$'
# The URI with a password in it, which the server (trusting local users) does not need: it must never be
# traced or shown.
uri_with_password="$shared_uri&password=s3cret"
masked_uri="$shared_uri&password=****"

shared() {
    psql "$shared_uri" -XAtqc "$1"
}

file_rows() {
    sqlite3 -readonly "$1" 'SELECT rowid, * FROM refs ORDER BY rowid; SELECT rowid, * FROM jobs ORDER BY rowid;
                            SELECT rate, rnding, datefmt FROM system'
}

# Closes the shared window like a user would: the exit offers the team's data as a backup, saved to the
# file given or cancelled; the program must then end by itself, with status 0.
close_shared() {
    local backup_to=${1:-}
    wmctrl -F -c 'Verdalo — shared' || fail "wmctrl found no window titled 'Verdalo — shared'"
    local dialog
    dialog=$(wait_for_window '^Please choose location to save your data backup') || fail "no backup dialog at exit"
    timeout "$wait_seconds" xdotool windowactivate --sync "$dialog" >/dev/null || fail "could not focus the backup dialog"
    if [[ -n $backup_to ]]; then
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 5 "$backup_to"
        xdotool key --clearmodifiers Return
    else
        xdotool key --clearmodifiers Escape
    fi
    wait_until "the program ends after its window is closed" process_ended "$app_pid"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "the program exited with status $status (log: app-$app_runs.log)"
}

log_of_run() {
    cat "$session_dir/app-$app_runs.log"
}

run_command() {
    env -i "${session_vars[@]}" "$app" "$@" >"$session_dir/command.log" 2>&1
}

echo "first start on timer.dat, then jobs in it"
start_first_run "$app"
close_app
sqlite3 "$data/timer.dat" "INSERT INTO refs VALUES ('Acme', 80), ('Zeta', 45);
    INSERT INTO jobs VALUES (1, '20240105', 3600000, 1, 'reported'), (2, '20240106', 5400000, 0, 'two
lines'), (1, '20240107', 60000, 0, 'Grüße');"

echo "--copy-to: the file into the empty shared database"
run_command --copy-to "$shared_uri" || fail "--copy-to failed: $(cat "$session_dir/command.log")"
[[ $(cat "$session_dir/command.log") == 'Copied 2 references and 3 jobs to the shared database.' ]] ||
    fail "--copy-to said: $(cat "$session_dir/command.log")"
[[ $(shared 'SELECT count(*), sum(duration), sum(checked) FROM jobs') == '3|9060000|1' ]] ||
    fail "the shared database holds $(shared 'SELECT count(*), sum(duration), sum(checked) FROM jobs')"
run_command --copy-to "$shared_uri" && fail "a second --copy-to into a database in use succeeded"
grep -q 'already holds' "$session_dir/command.log" || fail "a second --copy-to said: $(cat "$session_dir/command.log")"

echo "the database of verdalo.conf, another one for this run on the command line"
printf '[team]\nhost=%s\nuser=verdalo\ndbname=verdalo\n' "$shared_server_dir" >"$session_dir/pg_service.conf"
set_session_var PGSERVICEFILE "$session_dir/pg_service.conf"
mkdir -p "$(dirname "$config")"
printf '[General]\nDatabase=service=nosuchteam\n' >"$config"
start_app "$app" - DEBUG --database "$uri_with_password"
wait_for_window "$shared_title" >/dev/null || fail "no window titled 'Verdalo — shared'"
shared 'UPDATE system SET rate = 80, rnding = 30'
close_shared
log_of_run | grep -qxF "Shared database: $masked_uri" || fail "the trace does not name the command line's database, masked"
log_of_run | grep -qxF 'system not written: the shared settings are unchanged in this run' ||
    fail "the exit did not leave the team's settings alone"
! log_of_run | grep -q 's3cret' || fail "the password was traced"
[[ $(shared 'SELECT rate, rnding FROM system') == '80|30' ]] ||
    fail "the exit overwrote the colleague's settings: $(shared 'SELECT rate, rnding FROM system')"
[[ $(cat "$config") == $'[General]\nDatabase=service=nosuchteam' ]] || fail "--database changed verdalo.conf: $(cat "$config")"

echo "verdalo.conf's database alone, a service name; the backup at exit is the team's data as a timer.dat"
printf '[General]\nDatabase=service=team\n' >"$config"
start_app "$app" - DEBUG
wait_for_window "$shared_title" >/dev/null || fail "no window titled 'Verdalo — shared'"
close_shared "$session_dir/team-backup.dat"
log_of_run | grep -qxF 'Shared database: service=team' || fail "the trace does not name verdalo.conf's database"
[[ -f $session_dir/team-backup.dat ]] || fail "no backup written"
[[ $(sqlite3 -readonly "$session_dir/team-backup.dat" 'SELECT count(*), sum(duration) FROM jobs') == '3|9060000' ]] ||
    fail "the backup holds $(sqlite3 -readonly "$session_dir/team-backup.dat" 'SELECT count(*), sum(duration) FROM jobs')"

echo "--copy-from: the shared data as a new timer.dat, equal to the original but for the team's settings"
shared 'UPDATE system SET rate = 60, rnding = 10'
run_command --copy-from "$shared_uri" "$session_dir/copy.dat" || fail "--copy-from failed: $(cat "$session_dir/command.log")"
[[ $(file_rows "$session_dir/copy.dat") == "$(file_rows "$data/timer.dat")" ]] ||
    fail "the copy differs from the original:
$(diff <(file_rows "$data/timer.dat") <(file_rows "$session_dir/copy.dat") || true)"
run_command --copy-from "$shared_uri" "$session_dir/copy.dat" && fail "--copy-from wrote over a file"
grep -q 'is there already' "$session_dir/command.log" || fail "--copy-from over a file said: $(cat "$session_dir/command.log")"

echo "--database \"\": this computer's timer.dat for one run, the backup offered at exit"
start_app "$app" --database ''
wait_for_window '^Verdalo$' >/dev/null || fail "no window titled Verdalo"
sqlite3 -cmd '.timeout 10000' "$data/timer.dat" 'UPDATE system SET rate = 95, rnding = 5 WHERE rowid = 1'
close_app
[[ $(sqlite3 -readonly "$data/timer.dat" 'SELECT rate, rnding FROM system') == '60|10' ]] ||
    fail "timer.dat's exit did not store the page as always"

echo "--database without its value"
status=0
env -i "${session_vars[@]}" "$app" --database >"$session_dir/missing.log" 2>&1 || status=$?
((status == 1)) || fail "--database without its value ended with status $status"
[[ $(cat "$session_dir/missing.log") == 'verdalo: --database needs a value.' ]] ||
    fail "--database without its value said: $(cat "$session_dir/missing.log")"
window_absent '^Verdalo' || fail "a window opened for --database without its value"
echo "PASS"
