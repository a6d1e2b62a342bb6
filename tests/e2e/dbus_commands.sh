#!/usr/bin/env bash
# The timers over D-Bus and from the command line, with the real binary in its own X server and a private
# session bus (dbus-run-session with a configuration of its own, so the bus starts only what this test puts
# in its service folder):
#
#   1. --help and --version print without a display; a start without a display, or with one that points
#      nowhere, prints one line and ends with status 1; a command without a session bus says so;
#   2. a start with DEBUG second traces as before, D-Bus calls included; a command while the welcome box is
#      open is refused; start 1 Acme, status, stop 1, save 1 x write the job to timer.dat; a D-Bus Save
#      without a reference answers with the window's message and opens no box; every change is signalled;
#      a second start raises the first over the bus alone; SetElapsed and set change the stopped Timer 2's
#      reading and are refused for an idle timer, a bad timer or duration, with the reason;
#   3. start with nothing running starts the window program beside the binary (its output going nowhere, so
#      the command returns);
#   4. with the service file installed beside the binary, start brings Verdalo up by bus activation, the
#      window program started by the bus itself, with the timers as kept;
#      switch 1 Other "notes" saves the job and runs Timer 1 on Other; a stopped timer is not switched;
#   5. a command other than start with nothing running says Verdalo is not running (status too, though the
#      bus could start it); set with a duration it refuses says why and starts nothing, a good one starts
#      Verdalo and sets the timing it kept;
#   6. without a session bus the window runs as before and the trace says so once.
#
#   tests/e2e/dbus_commands.sh <path-to-verdalo>    bin/verdalo of an installed tree (cmake --install)
#
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail

app=${1:?usage: dbus_commands.sh <path-to-verdalo>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source-path=SCRIPTDIR source=x11session.sh
source "$here/x11session.sh"
skip_without_xvfb
require_tools sqlite3 dbus-run-session dbus-send dbus-monitor dbus-update-activation-environment

# The rest of the script runs on a private bus whose service folder is ours.
if [[ -z ${VERDALO_E2E_BUS_DIR:-} ]]; then
    bus_dir=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-bus.XXXXXX")
    mkdir "$bus_dir/services"
    cat >"$bus_dir/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$bus_dir</listen>
  <servicedir>$bus_dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    status=0
    VERDALO_E2E_BUS_DIR=$bus_dir dbus-run-session --config-file="$bus_dir/session.conf" -- \
        "$BASH" "${BASH_SOURCE[0]}" "$@" || status=$?
    rm -rf "$bus_dir"
    exit "$status"
fi

start_x11_session
no_bus=$(printf '%s\n' "${session_vars[@]}" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
set_session_var DBUS_SESSION_BUS_ADDRESS "$DBUS_SESSION_BUS_ADDRESS"
# What the bus starts gets the session's environment too.
env "${session_vars[@]}" dbus-update-activation-environment \
    DISPLAY HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR LANG LC_ALL TZ QT_QPA_PLATFORM \
    ${ASAN_OPTIONS:+ASAN_OPTIONS} ${LSAN_OPTIONS:+LSAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS}
database=$session_dir/data/timer/timer.dat

monitor_pid=
end_all() {
    local status=$?
    # Everything is stopped whatever fails on the way; a failure here must not cut the clean-up short.
    set +e
    stop_process "$monitor_pid"
    (exit "$status")
    end_x11_session
}
trap end_all EXIT

# run <expected status> <command...>: runs the binary with the session's environment; its standard output
# goes to $out, its standard error to $err. A command that outlives its timeout fails the test.
out=
err=
run() {
    local expected=$1 status=0
    shift
    timeout "$wait_seconds" env -i "${session_vars[@]}" "$app" "$@" >"$session_dir/out" 2>"$session_dir/err" ||
        status=$?
    out=$(cat "$session_dir/out")
    err=$(cat "$session_dir/err")
    ((status == expected)) || fail "verdalo $* ended with $status, not $expected (out: '$out', err: '$err')"
}

# run_bare <expected status> <env...> -- <arguments...>: the binary with nothing but the given environment.
run_bare() {
    local expected=$1 status=0 vars=()
    shift
    while [[ $1 != -- ]]; do
        vars+=("$1")
        shift
    done
    shift
    timeout "$wait_seconds" env -i PATH="$PATH" HOME="$session_dir/home" XDG_DATA_HOME="$session_dir/data" \
        XDG_RUNTIME_DIR="$session_dir/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 "${vars[@]}" "$app" "$@" \
        >"$session_dir/out" 2>"$session_dir/err" || status=$?
    out=$(cat "$session_dir/out")
    err=$(cat "$session_dir/err")
    ((status == expected)) || fail "verdalo $* ended with $status, not $expected (out: '$out', err: '$err')"
}

# The window program of the installed layout, and the service file installed with it.
window_program=$(cd "$(dirname "$app")/.." && pwd)/libexec/verdalo/verdalo-window
installed_service=$(dirname "$app")/../share/dbus-1/services/org.verdalo.Verdalo.service
[[ -x $window_program && -f $installed_service ]] ||
    fail "$app is not in an installed layout (no $window_program or $installed_service)"
# The name a process was started by (its first argument): the command line keeps the one it was given when
# it execs the window program, so only a start of the window program itself names it.
started_as() {
    tr '\0' '\n' <"/proc/$1/cmdline" | head -n 1
}
started_directly() {
    [[ $(started_as "$1") == "$window_program" && $(readlink "/proc/$1/exe") == "$window_program" ]]
}

bus_owner_pid() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.verdalo.Verdalo 2>/dev/null | awk '{print $2}'
}

main_windows() {
    xdotool search --onlyvisible --name '^Verdalo$' 2>/dev/null | wc -l
}

echo "without a display"
run_bare 0 -- --help
[[ $out == Usage:* && $out == *"verdalo start <1|2> [reference]"* && $out == *"verdalo switch <1|2> <reference>"* &&
    $out == *"verdalo status"* ]] ||
    fail "--help does not list the commands: $out"
[[ -z $err ]] || fail "--help wrote to standard error: $err"
run_bare 0 -- -v
[[ $out =~ ^verdalo\ [0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"
no_display="verdalo: cannot open a display; start it from a desktop session"
run_bare 1 --
[[ $err == "$no_display" && -z $out ]] || fail "without DISPLAY: out '$out', err '$err'"
nowhere=99
while [[ -e /tmp/.X11-unix/X$nowhere ]]; do nowhere=$((nowhere + 1)); done
run_bare 1 DISPLAY=":$nowhere" -- x DEBUG
[[ $err == "$no_display" && -z $out ]] || fail "with a DISPLAY that points nowhere: out '$out', err '$err'"
[[ ! -e $session_dir/data/timer ]] || fail "a start without a display made the data folder"
run_bare 1 -- status
[[ $err == "verdalo: There is no D-Bus session bus; the commands need one." ]] || fail "without a bus: '$err'"
run_bare 2 -- stauts
[[ $err == "verdalo: unknown command 'stauts' (see verdalo --help)" && -z $out ]] || fail "stauts: '$err'"

echo "a start with DEBUG second, driven from the command line"
dbus-monitor --session "type='signal',interface='org.verdalo.Timers'" >"$session_dir/signals.log" 2>&1 &
monitor_pid=$!
start_app "$app" x DEBUG
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box on the first start"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
wait_until "Verdalo is on the bus" test -n "$(bus_owner_pid)"
run 1 start 1 Acme
[[ $err == "verdalo: Verdalo is waiting for an answer in its window; answer it first." ]] ||
    fail "a start while the welcome box is open: '$err'"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
run 0 start 1 Acme
[[ $out =~ ^Timer\ 1:\ running\ 00:00:0[0-9],\ Acme$ ]] || fail "start 1 Acme printed '$out'"
grep -qx "Debug On" "$session_dir/app-$app_runs.log" || fail "no Debug On in the trace"
grep -qx "You pressed Start1" "$session_dir/app-$app_runs.log" || fail "the started timer left no trace line"
run 0 status
[[ $out =~ ^Timer\ 1:\ running\ 00:00:0[0-9],\ Acme\;\ Timer\ 2:\ idle$ ]] || fail "status printed '$out'"
run 1 start 1
[[ $err == "verdalo: Timer 1 is already running." ]] || fail "a second start 1: '$err'"
sleep 1.2
run 0 stop 1
[[ $out =~ ^Timer\ 1:\ stopped\ 00:00:0[1-9],\ Acme$ ]] || fail "stop 1 printed '$out'"
run 0 save 1 x
[[ $out == "Timer 1: job saved" ]] || fail "save 1 x printed '$out'"
rows=$(sqlite3 "$database" "SELECT refs.name, jobs.desc, jobs.duration >= 1000, jobs.checked FROM jobs JOIN refs ON refs.rowid = jobs.refid;")
[[ $rows == "Acme|x|1|0" ]] || fail "timer.dat holds the jobs '$rows'"

echo "a D-Bus Save without a reference answers with the window's message"
run 0 start 2
run 0 stop 2
status=0
dbus-send --session --print-reply --dest=org.verdalo.Verdalo /Timers org.verdalo.Timers.Save int32:2 string:notes \
    >"$session_dir/out" 2>"$session_dir/err" || status=$?
((status != 0)) || fail "a Save without a reference succeeded"
grep -q "org.verdalo.Timers.Error.Refused: To Save you MUST have a reference!" "$session_dir/err" ||
    fail "the Save without a reference answered: $(cat "$session_dir/err")"
sleep 0.5
(($(main_windows) == 1)) || fail "a box opened beside the window"
run 0 status
[[ $out == *"Timer 2: stopped"* ]] || fail "the refused Save changed Timer 2: $out"
[[ $(sqlite3 "$database" "SELECT count(*) FROM jobs;") == 1 ]] || fail "the refused Save wrote a job"

echo "a timer's reading set over D-Bus and with verdalo set"
# refused_call <reason> <method> <arguments...>: a call on /Timers that must be refused with that reason.
refused_call() {
    local reason=$1 method=$2 status=0
    shift 2
    dbus-send --session --print-reply --dest=org.verdalo.Verdalo /Timers "org.verdalo.Timers.$method" "$@" \
        >"$session_dir/out" 2>"$session_dir/err" || status=$?
    ((status != 0)) || fail "$method $* was not refused"
    grep -qF "org.verdalo.Timers.Error.Refused: $reason" "$session_dir/err" ||
        fail "$method $* answered: $(cat "$session_dir/err")"
}
dbus-send --session --print-reply --dest=org.verdalo.Verdalo /Timers org.verdalo.Timers.SetElapsed int32:2 \
    int64:5400000 >/dev/null || fail "SetElapsed on the stopped Timer 2 failed"
run 0 status
[[ $out == *"; Timer 2: stopped 01:30:00" ]] || fail "after SetElapsed 2 5400000, status printed '$out'"
grep -qx "Timer 2 set to 01:30:00" "$session_dir/app-$app_runs.log" || fail "the set left no trace line"
refused_call "Timer 1 has no timing to set: start it first." SetElapsed int32:1 int64:60000
refused_call "A duration must be more than 0" SetElapsed int32:2 int64:0
refused_call "A duration must be at most 10,000 hours" SetElapsed int32:2 int64:36000000001
refused_call "There is no timer 3; the timers are 1 and 2." SetElapsed int32:3 int64:60000
run 1 set 1 1:30
[[ $err == "verdalo: Timer 1 has no timing to set: start it first." ]] || fail "set 1 on the idle Timer 1: '$err'"
run 1 set 2 1.5h
[[ $err == "verdalo: Type whole numbers, such as 1h30m for an hour and a half" && -z $out ]] ||
    fail "set 2 1.5h: out '$out', err '$err'"
run 0 set 2 "0h 0m 3s"
[[ $out == "Timer 2: stopped 00:00:03" ]] || fail "set 2 '0h 0m 3s' printed '$out'"
stop_process "$monitor_pid"
monitor_pid=
for state in running stopped idle; do
    grep -A2 'member=StateChanged' "$session_dir/signals.log" | grep -q "string \"$state\"" ||
        fail "no StateChanged signal for $state"
done

echo "a second start raises the first over the bus alone"
rm -f "$session_dir"/runtime/verdalo-*
xdotool windowminimize --sync "$main_window"
run 0
wait_until "the window is shown again" window_exists '^Verdalo$'
(($(main_windows) == 1)) || fail "$(main_windows) Verdalo windows are shown"
close_app

echo "start with nothing running starts Verdalo"
run 0 start 1 Acme
[[ $out =~ ^Timer\ 1:\ running\ 00:00:0[0-9],\ Acme$ ]] || fail "start 1 Acme printed '$out'"
pid=$(bus_owner_pid)
[[ -n $pid ]] || fail "no Verdalo on the bus"
# The window program itself, in the environment the command was given: nothing of the command's own.
started_directly "$pid" || fail "the command started $(started_as "$pid"), not the window program"
! tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^QT_NO_GLIB=' || fail "the started window has QT_NO_GLIB set"
run 0 stop 1
run 0 save 1 "started by the command"
[[ $(sqlite3 "$database" "SELECT count(*) FROM jobs;") == 2 ]] || fail "the second job is not in timer.dat"
adopt_app "$pid"
wait_for_window '^Verdalo$' >/dev/null || fail "the started Verdalo shows no window"
close_app

echo "with the service file, the bus starts Verdalo"
# The service file as installed beside the binary: it names the window program, which the bus starts itself.
cp "$installed_service" "$VERDALO_E2E_BUS_DIR/services/org.verdalo.Verdalo.service"
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ReloadConfig >/dev/null
run 0 start 1 Bolt
[[ $out =~ ^Timer\ 1:\ running\ 00:00:0[0-9],\ Bolt$ ]] || fail "start 1 Bolt printed '$out'"
pid=$(bus_owner_pid)
# The bus names itself in the environment of what it starts.
tr '\0' '\n' <"/proc/$pid/environ" | grep -qx 'DBUS_STARTER_BUS_TYPE=session' || fail "Verdalo was not started by the bus"
started_directly "$pid" || fail "the bus started $(started_as "$pid"), not the window program"
run 0 status
# Timer 2 comes back as it was kept: stopped, without a reference.
[[ $out =~ ^Timer\ 1:\ running\ 00:00:0[0-9],\ Bolt\;\ Timer\ 2:\ stopped\ 00:00:0[0-9]$ ]] ||
    fail "status printed '$out'"
sleep 1.2
run 0 switch 1 Other "notes"
[[ $out =~ ^Timer\ 1:\ running\ 00:00:0[0-9],\ Other$ ]] || fail "switch 1 Other printed '$out'"
rows=$(sqlite3 "$database" "SELECT refs.name, jobs.desc, jobs.duration >= 1000 FROM jobs JOIN refs ON refs.rowid = jobs.refid ORDER BY jobs.rowid DESC LIMIT 1;")
[[ $rows == "Bolt|notes|1" ]] || fail "the switched job in timer.dat is '$rows'"
run 1 switch 2 Other
[[ $err == "verdalo: Timer 2 holds a stopped timing: save it or clear it first." ]] || fail "switch 2 Other: '$err'"
adopt_app "$pid"
wait_for_window '^Verdalo$' >/dev/null || fail "the started Verdalo shows no window"
close_app

echo "a command with nothing running"
run 1 pause 1
[[ $err == "verdalo: Verdalo is not running." ]] || fail "pause with nothing running: '$err'"
# The bus could start Verdalo now (its service file is there), but status asks the running one alone.
run 1 status
[[ $err == "verdalo: Verdalo is not running." && -z $out ]] || fail "status with nothing running: '$err'"
[[ -z $(bus_owner_pid) ]] || fail "status started Verdalo"
# A duration the program would refuse is refused before anything is called: nothing is started for it.
run 1 set 2 1:75
[[ $err == "verdalo: Minutes and seconds after a colon take two digits, 00 to 59" ]] || fail "set 2 1:75: '$err'"
[[ -z $(bus_owner_pid) ]] || fail "a refused set started Verdalo"

echo "set with nothing running starts Verdalo, which sets the timing it kept"
run 0 set 2 9:15-11:40
[[ $out == "Timer 2: stopped 02:25:00" ]] || fail "set 2 9:15-11:40 printed '$out'"
pid=$(bus_owner_pid)
[[ -n $pid ]] || fail "no Verdalo on the bus after set"
adopt_app "$pid"
wait_for_window '^Verdalo$' >/dev/null || fail "the started Verdalo shows no window"
close_app

echo "without a session bus the window runs as before and says so once"
set_session_var DBUS_SESSION_BUS_ADDRESS "$no_bus"
start_app "$app" - debug
wait_for_window '^Verdalo$' >/dev/null || fail "no Verdalo window without a session bus"
wait_until "the trace says there is no bus" grep -qx "No D-Bus session bus: the timers cannot be reached over D-Bus" \
    "$session_dir/app-$app_runs.log"
[[ $(grep -c "D-Bus" "$session_dir/app-$app_runs.log") == 1 ]] || fail "the trace speaks of D-Bus more than once"
run 1 status
[[ $err == "verdalo: There is no D-Bus session bus; the commands need one." ]] || fail "status without a bus: '$err'"
close_app

echo "PASS"
