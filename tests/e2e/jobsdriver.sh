# Sourced after x11session.sh by the scripts that drive the running program's commands and its
# org.verdalo.Jobs interface on a private session bus (jobs_commands.sh, summary_commands.sh). Needs $app.
#
#   run <status> <args...>          the binary with the session's environment; its output in $out, its
#                                   errors in $err; fails unless it ends with <status> within the wait
#   call <status> <method> <args...>  an org.verdalo.Jobs method through gdbus (0: must succeed, else must
#                                   fail); the answer in $out, the error in $err
#   bus_owner_pid                   the process that owns org.verdalo.Verdalo on the bus, empty when none
#   refused_with <reason>           fails unless the last call was refused with that reason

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

call() {
    local expected=$1 method=$2 status=0
    shift 2
    timeout "$wait_seconds" gdbus call --session --dest org.verdalo.Verdalo --object-path /Jobs \
        --method "org.verdalo.Jobs.$method" -- "$@" >"$session_dir/out" 2>"$session_dir/err" || status=$?
    out=$(cat "$session_dir/out")
    err=$(cat "$session_dir/err")
    if ((expected == 0)); then
        ((status == 0)) || fail "$method $* failed: $err"
    else
        ((status != 0)) || fail "$method $* succeeded: $out"
    fi
}

bus_owner_pid() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.verdalo.Verdalo 2>/dev/null | awk '{print $2}'
}

refused_with() {
    grep -qF "org.verdalo.Timers.Error.Refused: $1" "$session_dir/err" || fail "the refusal was not '$1': $err"
}
