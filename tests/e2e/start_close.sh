#!/usr/bin/env bash
# The real binary in its own X server with a window manager: the first start on an empty data folder shows
# the welcome box, with the window's frame (title bar included) centred on the screen, and closing the
# window like a user would writes timer.dat and timer.ini with the frame's top-left corner; the second start
# on the same folder shows no welcome box, puts the frame where it was and closes cleanly again; a start
# without timer.ini centres the frame again; a start with a FIFO where the timers are kept sets the FIFO
# aside unopened and starts all the same.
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

require_tools sqlite3 xprop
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

# The frame the window manager draws around a window, title bar and borders included: "x y width height".
frame_geometry() {
    local info x y width height extents left right top bottom
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X:/ { print $NF }' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ { print $NF }' <<<"$info")
    width=$(awk '/Width:/ { print $NF }' <<<"$info")
    height=$(awk '/Height:/ { print $NF }' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] || return 1
    left=${BASH_REMATCH[1]} right=${BASH_REMATCH[2]} top=${BASH_REMATCH[3]} bottom=${BASH_REMATCH[4]}
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# The frame once it has stopped moving (the same in three readings in a row).
settled_frame() {
    local readings=() frame tries=$((wait_seconds * 4))
    while ((tries-- > 0)); do
        frame=$(frame_geometry "$1") || frame=
        readings+=("$frame")
        local n=${#readings[@]}
        if ((n >= 3)) && [[ -n $frame && ${readings[n - 2]} == "$frame" && ${readings[n - 3]} == "$frame" ]]; then
            echo "$frame"
            return 0
        fi
        sleep 0.25
    done
    return 1
}

# The work area the window manager leaves to windows, as Qt's available geometry: "x y width height".
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA)
    [[ $area =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] || fail "no work area: $area"
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}

# The frame's centre within 2 pixels of the work area's, both ways (in doubled pixels, so no halves).
check_centred() {
    local frame x y width height ax ay aw ah dx dy
    frame=$(settled_frame "$1") || fail "the Verdalo window's frame could not be measured"
    read -r x y width height <<<"$frame"
    read -r ax ay aw ah <<<"$(work_area)"
    dx=$((2 * x + width - 2 * ax - aw))
    dy=$((2 * y + height - 2 * ay - ah))
    ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)) ||
        fail "the frame ${width}x${height}+${x}+${y} is not centred in the work area ${aw}x${ah}+${ax}+${ay}"
    echo "$x $y"
}

# timer.ini's WinX and WinY as whole pixels.
ini_position() {
    local x y
    x=$(sed -n 's/^WinX = \(-\?[0-9]*\)\..*/\1/p' "$data/timer.ini")
    y=$(sed -n 's/^WinY = \(-\?[0-9]*\)\..*/\1/p' "$data/timer.ini")
    echo "$x $y"
}

echo "first start on an empty data folder"
start_app "$app"
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box appeared"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
xwininfo -id "$main_window" | grep -q 'Map State: IsViewable' || fail "the Verdalo window is not shown"
centred_at=$(check_centred "$main_window")
close_app
check_database
check_ini
# What is remembered is the frame's top-left corner.
[[ $(ini_position) == "$centred_at" ]] || fail "timer.ini holds $(ini_position), the frame was at $centred_at"

echo "second start on the same data folder"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window on the second start"
# The welcome box would open right after the window is shown; give it a moment to (wrongly) appear.
sleep 2
window_absent '^Welcome to Verdalo$' || fail "the welcome box appeared on the second start"
frame=$(settled_frame "$main_window") || fail "the Verdalo window's frame could not be measured"
read -r x y _ <<<"$frame"
[[ "$x $y" == "$centred_at" ]] || fail "the frame is at $x $y, not where it was remembered ($centred_at)"
close_app
check_ini

echo "a start without timer.ini"
rm "$data/timer.ini"
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window without timer.ini"
check_centred "$main_window" >/dev/null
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
