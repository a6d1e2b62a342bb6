#!/usr/bin/env bash
# The summary across references from the command line and over D-Bus, with the real binary in its own X
# server and a private session bus (as dbus_commands.sh sets it up):
#
#   1. jobs added with verdalo add are summed per reference and bucket by verdalo summary: the buckets that
#      suit the period, or those --by chooses, a header line with their names and a Total line;
#   2. org.verdalo.Jobs.Summary gives the same table; a bad date, a period backwards and another bucket
#      are refused with their reasons, and a bad option of the command ends with status 1 and its usage;
#   3. summary with nothing running starts Verdalo.
#
#   tests/e2e/summary_commands.sh <path-to-verdalo>
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: summary_commands.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
# shellcheck source-path=SCRIPTDIR source=jobsdriver.sh
source "$here/jobsdriver.sh"
skip_without_xvfb
require_tools sqlite3 dbus-run-session dbus-send gdbus

run_on_own_bus "$@"

start_x11_session
set_session_var DBUS_SESSION_BUS_ADDRESS "$DBUS_SESSION_BUS_ADDRESS"
database=$session_dir/data/timer/timer.dat
tab=$'\t'

echo "summary of jobs added"
start_first_run "$app"
wait_until "Verdalo is on the bus" test -n "$(bus_owner_pid)"
run 0 add Acme 1:30 "first" --date 2025-01-15
run 0 add Acme 1h "second" --date 2025-01-20
run 0 add "Bolt, Inc." 2h "third" --date 2025-02-03
rate=$(sqlite3 "$database" "SELECT rate FROM refs WHERE name = 'Acme';")
# 59 days: weeks from the locale's first day (Monday in C), the first and last cut to the period.
run 0 summary --from 2025-01-01 --to 2025-02-28
header=$(head -n 1 <<<"$out")
[[ $header == "Reference${tab}2025-01-01${tab}2025-01-06${tab}2025-01-13${tab}2025-01-20"* ]] ||
    fail "the header by weeks is '$header'"
[[ $header == *"${tab}2025-02-24${tab}Total${tab}Amount${tab}Unreported" ]] || fail "the header ends '$header'"
(($(wc -l <<<"$out") == 4)) || fail "the summary has not a header, two references and a total: '$out'"
acme=$(sed -n 2p <<<"$out")
IFS=$tab read -r -a fields <<<"$acme"
[[ ${fields[0]} == Acme && ${fields[3]} == 01:30:00 && ${fields[4]} == 01:00:00 ]] || fail "Acme's weeks are '$acme'"
run 0 summary --from 2025-01-01 --to 2025-02-28 --by month
[[ $out == "Reference${tab}2025-01${tab}2025-02${tab}Total${tab}Amount${tab}Unreported
Acme${tab}02:30:00${tab}00:00:00${tab}02:30:00${tab}$((rate * 5 / 2))${tab}02:30:00
Bolt, Inc.${tab}00:00:00${tab}02:00:00${tab}02:00:00${tab}$((rate * 2))${tab}02:00:00
Total${tab}02:30:00${tab}02:00:00${tab}04:30:00${tab}$((rate * 9 / 2))${tab}04:30:00" ]] ||
    fail "the summary by month is '$out'"
# A Date Range report of Acme over the same days totals the same.
[[ $(sqlite3 "$database" "SELECT sum(duration) FROM jobs WHERE refid = 1 AND datetime BETWEEN '20250101' AND '20250228';") == 9000000 ]] ||
    fail "Acme's jobs are not 2:30"
# The year in months by default; a week with no jobs has a header and a zero Total line only.
run 0 summary --year
[[ $(head -n 1 <<<"$out") == "Reference${tab}"*"-01${tab}"*"-12${tab}Total${tab}Amount${tab}Unreported" ]] ||
    fail "the year's header is '$(head -n 1 <<<"$out")'"

echo "over D-Bus"
call 0 Summary 20250101 20250228 month
[[ $out == *"Acme\\t02:30:00\\t00:00:00\\t02:30:00"* ]] || fail "Summary answered '$out'"
call 1 Summary 20250230 20250301 ""
refused_with '"20250230" is no date: give a real day as eight digits, yyyymmdd.'
call 1 Summary 20250201 20250101 ""
refused_with "The period ends on 20250101, before it begins on 20250201."
call 1 Summary 20250101 20250131 year
refused_with 'There are no buckets "year"; they are day, week or month.'
run 1 summary --by year
[[ $err == 'verdalo: --by takes day, week or month, not "year".'* ]] || fail "summary --by year said '$err'"
run 1 summary --from 2025-01-01
[[ $err == "verdalo: --from and --to go together."* ]] || fail "summary --from alone said '$err'"
close_app

echo "summary with nothing running starts Verdalo"
run 0 summary --from 2025-01-01 --to 2025-01-31
[[ $(sed -n 2p <<<"$out") == "Acme${tab}"* ]] || fail "the summary the start answered is '$out'"
pid=$(bus_owner_pid)
[[ -n $pid ]] || fail "no Verdalo on the bus"
adopt_app "$pid"
wait_for_window '^Verdalo$' >/dev/null || fail "the started Verdalo shows no window"
close_app

echo "PASS"
