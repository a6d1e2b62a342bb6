# shellcheck shell=bash
# Sourced by the end-to-end scripts: a private X server (Xvfb) with a window manager (openbox), a temporary
# HOME and data folder, and helpers to start the program, find its windows and close it like a user would.
# Everything started here is stopped, and the temporary folder removed, when the sourcing script exits.
#
#   skip_without_xvfb      exits 77 (skipped) when Xvfb is not installed
#   start_x11_session      Xvfb on a free display, openbox in it, $session_dir with home/ and data/
#   prepend_session_path <dir>   puts <dir> first on the PATH of the programs started from then on
#   set_session_var <name> <value>   sets a variable for the programs started from then on
#   start_app <binary>     starts it in the session ($app_pid; its output goes to $session_dir/app-N.log)
#   adopt_app <pid>        makes a program that started itself (not a child of this shell) the one that
#                          close_app closes
#   start_first_run <binary>   starts it on the empty data folder, answers the welcome box and sets
#                          $main_window to the id of the Verdalo window
#   close_app [backup]     asks the window manager to close the "Verdalo" window, answers the backup
#                          dialog (cancels it, or saves to the given path), fails unless the program
#                          then exits with status 0 (an adopted program: unless it exits at all)
#   wait_for_window <re>   prints the id of the first shown window whose title matches <re>, fails after
#                          $wait_seconds
#   wait_for_window_other_than <id> <re>   the same, for a window other than <id> (a message box can
#                          carry the main window's title)
#   wait_for_window_of_other_process <pid> <re>   the same, for a window of a process other than <pid>
#                          (a restarted instance, whose window may have the old one's id)
#   window_exists <re>     whether a shown window's title matches <re> (window_absent: the opposite)
#   press_return_in <id>   focuses the window and presses Return in it
#   wait_until <what> <command...>   runs the command until it succeeds, fails after $wait_seconds

# Generous: a sanitizer build starts several times slower, and a loaded machine slower still.
wait_seconds=${VERDALO_E2E_WAIT:-60}

session_dir=
xvfb_pid=
wm_pid=
app_pid=
app_adopted=false
app_runs=0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A test without an X server to run in is skipped (status 77, which ctest counts as skipped), not failed.
skip_without_xvfb() {
    if ! command -v Xvfb >/dev/null; then
        echo "SKIP: Xvfb is not installed"
        exit 77
    fi
}

require_tools() {
    local tool
    for tool in Xvfb openbox wmctrl xdotool xwininfo "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh --test installs it)"
    done
}

# Stops a process we started, if it still runs, and reaps it.
stop_process() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

end_x11_session() {
    local status=$?
    stop_process "$app_pid"
    stop_process "$wm_pid"
    stop_process "$xvfb_pid"
    if [[ -n $shared_server_dir ]]; then
        ((status == 0)) || cp "$shared_server_dir/server.log" "$session_dir/postgresql.log" 2>/dev/null || true
        "$x11session_dir/../support/pgserver.sh" stop "$shared_server_dir" >/dev/null 2>&1 || true
        rm -rf "$shared_server_dir"
    fi
    if [[ -n $session_dir ]]; then
        if ((status != 0)); then
            local log
            for log in "$session_dir"/*.log; do
                [[ -s $log ]] || continue
                echo "--- ${log##*/}" >&2
                cat "$log" >&2
            done
        fi
        rm -rf "$session_dir"
    fi
    exit "$status"
}

wait_until() {
    local what=$1 tries=$((wait_seconds * 5))
    shift
    until "$@"; do
        ((--tries > 0)) || fail "timed out waiting until $what"
        sleep 0.2
    done
}

# A process that has exited but is not yet reaped still answers kill -0, so look at its state instead.
process_running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

process_ended() {
    ! process_running "$1"
}

window_exists() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

window_absent() {
    ! window_exists "$1"
}

xvfb_ready() {
    process_running "$xvfb_pid" || fail "Xvfb did not start"
    [[ $(cat "$session_dir/display") == *[0-9]* ]]
}

window_manager_ready() {
    process_running "$wm_pid" || fail "openbox did not start"
    wmctrl -m >/dev/null 2>&1
}

# Searched again and again rather than with xdotool's --sync: a window that goes while xdotool looks at it
# (a menu, a dialog just closed) ends that search at once with an X error, which is no answer.
wait_for_window() {
    local id tries=$((wait_seconds * 10))
    while ((tries-- > 0)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A window of another process than <pid>: after a restart the new instance's first window may be given the
# very id the old one had, since the X server hands the ended client's ids out again.
wait_for_window_of_other_process() {
    local old_pid=$1 pattern=$2 tries=$((wait_seconds * 5)) id pid
    while ((tries-- > 0)); do
        for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            pid=$(xdotool getwindowpid "$id" 2>/dev/null) || continue
            if [[ -n $pid && $pid != "$old_pid" ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

wait_for_window_other_than() {
    local except=$1 pattern=$2 tries=$((wait_seconds * 5)) id
    while ((tries-- > 0)); do
        for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            if [[ $id != "$except" ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

press_return_in() {
    # Keys typed with XTEST go to the focused window, so make sure it is that one.
    timeout "$wait_seconds" xdotool windowactivate --sync "$1" >/dev/null || fail "could not focus window $1"
    xdotool key --clearmodifiers Return
}

# The program and the window manager get a small, known environment rather than the caller's desktop
# session (its D-Bus, theme and XDG folders); sanitizer settings pass through. The session bus address points
# nowhere: without it libdbus would start a bus of its own through dbus-launch where dbus-x11 is installed,
# so the program would run with a bus on one machine and without on another. Used as
# `env -i "${session_vars[@]}" command &`, so $! is the command itself (env execs it).
session_vars=()
set_session_vars() {
    session_vars=(
        PATH="$PATH" DISPLAY="$DISPLAY" HOME="$session_dir/home"
        XDG_DATA_HOME="$session_dir/data" XDG_CONFIG_HOME="$session_dir/home/.config"
        XDG_CACHE_HOME="$session_dir/home/.cache" XDG_RUNTIME_DIR="$session_dir/runtime"
        LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=xcb
        DBUS_SESSION_BUS_ADDRESS="unix:path=$session_dir/no-bus"
    )
    local name
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        if [[ -n ${!name:-} ]]; then session_vars+=("$name=${!name}"); fi
    done
}

prepend_session_path() {
    local i
    for i in "${!session_vars[@]}"; do
        if [[ ${session_vars[i]} == PATH=* ]]; then session_vars[i]="PATH=$1:${session_vars[i]#PATH=}"; fi
    done
}

set_session_var() {
    local i
    for i in "${!session_vars[@]}"; do
        if [[ ${session_vars[i]} == "$1="* ]]; then
            session_vars[i]="$1=$2"
            return 0
        fi
    done
    session_vars+=("$1=$2")
}

# run_on_own_bus "$@": runs the calling script again inside a D-Bus session bus of its own (dbus-run-session with
# a configuration that lets it own any name) and exits with its status; inside it, returns at once. After
# start_x11_session the script gives the programs it starts that bus with
# `set_session_var DBUS_SESSION_BUS_ADDRESS "$DBUS_SESSION_BUS_ADDRESS"`.
run_on_own_bus() {
    [[ -z ${VERDALO_E2E_BUS_DIR:-} ]] || return 0
    local bus_dir status=0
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
    VERDALO_E2E_BUS_DIR=$bus_dir dbus-run-session --config-file="$bus_dir/session.conf" -- \
        "$BASH" "${BASH_SOURCE[1]}" "$@" || status=$?
    rm -rf "$bus_dir"
    exit "$status"
}

# start_shared_server: a PostgreSQL server of the session's own (tests/support/pgserver.sh), on a Unix socket
# in a folder outside the session's (the server runs as nobody under root and must reach it), stopped when the
# session ends; shared_uri is its database's connection URI.
x11session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
shared_server_dir=
shared_uri=
start_shared_server() {
    shared_server_dir=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-pg.XXXXXX")
    shared_uri=$("$x11session_dir/../support/pgserver.sh" start "$shared_server_dir") ||
        fail "the PostgreSQL server did not start"
}

start_x11_session() {
    session_dir=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-e2e.XXXXXX")
    trap end_x11_session EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    mkdir -p "$session_dir/home" "$session_dir/data" "$session_dir/runtime"
    chmod 700 "$session_dir/runtime"

    # -displayfd: Xvfb picks a free display number itself and writes it to that descriptor once it accepts
    # connections, so parallel runs never collide and there is no start-up race.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 \
        3>"$session_dir/display" >"$session_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_until "Xvfb is ready" xvfb_ready
    DISPLAY=":$(head -n 1 "$session_dir/display")"
    export DISPLAY
    set_session_vars

    # Without a window manager there is no close request to send (xdotool windowclose destroys the window
    # behind the program's back) and no frame around the window.
    env -i "${session_vars[@]}" openbox >"$session_dir/openbox.log" 2>&1 &
    wm_pid=$!
    wait_until "openbox manages the screen" window_manager_ready
    echo "X session on $DISPLAY"
}

start_app() {
    app_runs=$((app_runs + 1))
    env -i "${session_vars[@]}" "$@" >"$session_dir/app-$app_runs.log" 2>&1 &
    app_pid=$!
    app_adopted=false
}

start_first_run() {
    start_app "$1"
    local welcome
    welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box on the first start"
    main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
    press_return_in "$welcome"
    wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
}

# Its output still goes to the log of the program that started it.
adopt_app() {
    app_pid=$1
    app_adopted=true
}

# Every normal exit offers a backup first: cancelled here unless a path to save it to is given. A session
# in another language sets backup_dialog_title to a pattern for the dialog's title in it.
close_app() {
    local backup_to=${1:-}
    wmctrl -F -c Verdalo || fail "wmctrl found no window titled Verdalo"
    local dialog
    dialog=$(wait_for_window "${backup_dialog_title:-^Please choose location to save your data backup}") ||
        fail "no backup dialog at exit"
    timeout "$wait_seconds" xdotool windowactivate --sync "$dialog" >/dev/null || fail "could not focus the backup dialog"
    if [[ -n $backup_to ]]; then
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 5 "$backup_to"
        xdotool key --clearmodifiers Return
    else
        xdotool key --clearmodifiers Escape
    fi
    wait_until "the program exits after its window is closed" process_ended "$app_pid"
    if $app_adopted; then
        # Not our child, so its exit status cannot be had; that it ended is all there is to check.
        app_pid=
        app_adopted=false
        return 0
    fi
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "the program exited with status $status (log: app-$app_runs.log)"
}
