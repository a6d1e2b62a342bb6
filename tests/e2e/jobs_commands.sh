#!/usr/bin/env bash
# The saved jobs over D-Bus and from the command line, with the real binary in its own X server and a
# private session bus (as dbus_commands.sh sets it up):
#
#   1. verdalo add (a new reference made, notes with a tab, a line break and a backslash, --date) and a
#      D-Bus Add write the jobs to timer.dat; verdalo jobs lists them with the notes escaped, unreported by
#      default, --all and a range;
#   2. D-Bus Update, Move and Remove change timer.dat; an Update that would change a reported job without
#      saying so is refused with the window's question, a Move to no reference with the reason, and
#      nothing changes; no box opens for any of them;
#   3. a bad duration, a bad date and an unknown reference end with status 1 and their reasons;
#   4. add with nothing running starts Verdalo.
#
#   tests/e2e/jobs_commands.sh <path-to-verdalo>
#
# Undo of a command's change is not driven here: tests/e2e/jobs_window.sh takes back a `verdalo add` with the
# Jobs window's Ctrl+Z, and tests/ui/tst_jobscommands.cpp undoes each command's change through the run's
# history, the one the window's Undo and Redo run.
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: jobs_commands.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
# shellcheck source-path=SCRIPTDIR source=jobsdriver.sh
source "$here/jobsdriver.sh"
skip_without_xvfb
require_tools sqlite3 dbus-run-session dbus-send gdbus

# The rest of the script runs on a private bus of its own, which starts nothing by itself.
run_on_own_bus "$@"

start_x11_session
set_session_var DBUS_SESSION_BUS_ADDRESS "$DBUS_SESSION_BUS_ADDRESS"
database=$session_dir/data/timer/timer.dat

main_windows() {
    xdotool search --onlyvisible --name '^Verdalo$' 2>/dev/null | wc -l
}

job_row() {
    sqlite3 "$database" "SELECT refs.name, jobs.datetime, jobs.duration, jobs.checked, jobs.desc FROM jobs
        LEFT JOIN refs ON refs.rowid = jobs.refid WHERE jobs.rowid = $1;"
}

echo "add and list"
start_first_run "$app"
wait_until "Verdalo is on the bus" test -n "$(bus_owner_pid)"
notes=$'a tab\there, a line\nbreak and a \\ backslash'
run 0 add Acme 1:30 "$notes" --date 2025-01-15
[[ $out =~ ^[0-9]+$ ]] || fail "add printed '$out'"
first=$out
[[ $(job_row "$first") == "Acme|20250115|5400000|0|$notes" ]] || fail "the added job is '$(job_row "$first")'"
[[ $(sqlite3 "$database" "SELECT count(*) FROM refs WHERE name = 'Acme';") == 1 ]] || fail "Acme was not made"
call 0 Add Acme 20250116 3600000 "by gdbus"
[[ $out =~ ^\(int64\ ([0-9]+),\)$ ]] || fail "Add answered '$out'"
second=${BASH_REMATCH[1]}
((second > first)) || fail "the second job's row id $second is not after $first"
[[ $(job_row "$second") == "Acme|20250116|3600000|0|by gdbus" ]] || fail "the job added over D-Bus is '$(job_row "$second")'"
run 0 jobs Acme
expected=$(printf '%s\t2025-01-15\t1:30:00\t0\ta tab\\there, a line\\nbreak and a \\\\ backslash\n%s\t2025-01-16\t1:00:00\t0\tby gdbus' \
    "$first" "$second")
[[ $out == "$expected" ]] || fail "jobs Acme printed '$out', not '$expected'"

echo "update, move, remove"
call 0 Update "$second" 20250117 7200000 "changed" true
[[ $(job_row "$second") == "Acme|20250117|7200000|1|changed" ]] || fail "the updated job is '$(job_row "$second")'"
run 0 jobs Acme
[[ $out == "$first"$'\t'* && $out != *$'\n'* ]] || fail "the unreported jobs are '$out'"
run 0 jobs Acme --all
(($(wc -l <<<"$out") == 2)) || fail "all of Acme's jobs are '$out'"
run 0 jobs Acme --from 2025-01-17 --to 2025-01-31
[[ $out == "$second"$'\t2025-01-17\t2:00:00\t1\tchanged' ]] || fail "the range printed '$out'"
call 1 Update "$second" 20250117 1800000 "changed" false
refused_with "This job was already reported. Change it anyway?"
[[ $(job_row "$second") == "Acme|20250117|7200000|1|changed" ]] || fail "the refused update changed '$(job_row "$second")'"
call 1 Move "$first" Bolt
refused_with 'There is no reference "Bolt".'
[[ $(sqlite3 "$database" "SELECT count(*) FROM refs WHERE name = 'Bolt';") == 0 ]] || fail "a refused Move made Bolt"
run 0 add Bolt 10m
third=$out
call 0 Move "$first" Bolt
[[ $(job_row "$first") == "Bolt|20250115|5400000|0|$notes" ]] || fail "the moved job is '$(job_row "$first")'"
call 0 Remove "$third"
[[ -z $(job_row "$third") ]] || fail "the removed job is still there: '$(job_row "$third")'"
call 1 Remove "$third"
refused_with "There is no job with row id $third."
sleep 0.5
(($(main_windows) == 1)) || fail "a box opened beside the window"

echo "refusals"
jobs_before=$(sqlite3 "$database" "SELECT rowid, * FROM jobs;")
run 1 add Acme 0:00
[[ $err == "verdalo: "?* && $err != *$'\n'* ]] || fail "add with a duration of 0 said '$err'"
run 1 add Acme soon
[[ $err == "verdalo: "?* ]] || fail "add with no duration said '$err'"
run 1 add Acme 1h --date 2025-02-30
[[ $err == 'verdalo: "2025-02-30" is no date; give a day as YYYY-MM-DD.' ]] || fail "add on a bad day said '$err'"
call 1 Add Acme 20250230 3600000 ""
refused_with '"20250230" is no date: give a real day as eight digits, yyyymmdd.'
call 1 Add Acme 20250101 36000000001 ""
refused_with "A duration must be at most 10,000 hours"
run 1 jobs Nobody
[[ $err == 'verdalo: There is no reference "Nobody".' ]] || fail "jobs of an unknown reference said '$err'"
run 1 jobs Acme --from 2025-01-01
[[ $err == "verdalo: usage: verdalo jobs <reference> [--all | --from YYYY-MM-DD --to YYYY-MM-DD]" ]] ||
    fail "jobs with --from alone said '$err'"
[[ $(sqlite3 "$database" "SELECT rowid, * FROM jobs;") == "$jobs_before" ]] || fail "a refused command changed the jobs"
close_app

echo "add with nothing running starts Verdalo"
run 0 add Acme 45s "started by add"
[[ $(job_row "$out") == "Acme|"*"|45000|0|started by add" ]] || fail "the job add started Verdalo for is '$(job_row "$out")'"
pid=$(bus_owner_pid)
[[ -n $pid ]] || fail "no Verdalo on the bus"
adopt_app "$pid"
wait_for_window '^Verdalo$' >/dev/null || fail "the started Verdalo shows no window"
close_app

echo "PASS"
