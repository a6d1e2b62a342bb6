# shellcheck shell=bash
# Sourced by the end-to-end scripts that use a real XEmbed tray (trayer), after x11session.sh and
# windowdriver.sh: starting and stopping the tray, finding the program's icon in it, telling whether the
# icon carries the running mark, and choosing in its menu.
#
#   skip_without_trayer    exits 77 (skipped) when trayer is not installed
#   end_tray_session       the EXIT trap: ends trayer, then the X session, keeping the script's status
#   start_tray             trayer at the top right of the screen ($tray_pid, $tray_window)
#   stop_tray              ends it and waits until its window has gone
#   icon_embedded          whether the icon is in the tray (sets $icon_x, $icon_y, $icon_w)
#   icon_marked, icon_plain    whether the icon shows the running mark
#   choose_in_tray_menu <n>    opens the icon's menu and chooses its nth enabled entry

skip_without_trayer() {
    if ! command -v trayer >/dev/null; then
        echo "SKIP: trayer is not installed"
        exit 77
    fi
}

tray_pid=
tray_window=

end_tray_session() {
    local status=$?
    # Under set -e the (exit) below would end the handler itself on a failure, leaving the X server running.
    set +e
    stop_process "$tray_pid"
    # end_x11_session exits with the status it finds, which must be the script's own.
    (exit "$status")
    end_x11_session
}

tray_shown() {
    tray_window=$(xdotool search --onlyvisible --class trayer 2>/dev/null | head -n 1)
    [[ -n $tray_window ]]
}

# A tray at the top right of the screen, its icons 32 pixels high.
start_tray() {
    env -i "${session_vars[@]}" trayer --edge top --align right --widthtype request --height 32 \
        --SetDockType false --SetPartialStrut false --transparent false --tint 0x808080 \
        >>"$session_dir/trayer.log" 2>&1 &
    tray_pid=$!
    wait_until "trayer shows" tray_shown
}

stop_tray() {
    stop_process "$tray_pid"
    tray_pid=
    wait_until "trayer goes" window_gone "$tray_window"
}

# The program's icon in the tray: its window embedded (deep down) in trayer's, with its place on the
# screen.
icon_x=0 icon_y=0 icon_w=0
icon_embedded() {
    local child geometry
    child=$(xwininfo -tree -id "$tray_window" 2>/dev/null | awk '/"verdalo": \("verdalo"/ { print $1; exit }')
    [[ -n $child ]] || return 1
    geometry=$(xwininfo -id "$child" 2>/dev/null) || return 1
    icon_x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    icon_y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    icon_w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    ((icon_w > 4))
}
# How many clearly red pixels the icon's lower right quarter holds: the running mark is red.
red_in_icon() {
    local half=$((icon_w / 2))
    import -window root -crop "${half}x${half}+$((icon_x + half))+$((icon_y + half))" png:- 2>/dev/null |
        convert png:- -fx '(r > 0.6 && g < 0.3 && b < 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}
icon_marked() { (($(red_in_icon) > 3)); }
icon_plain() { (($(red_in_icon) == 0)); }
# Opens the tray icon's menu and chooses the nth enabled entry (the keyboard skips the others).
verdalo_windows() { xdotool search --onlyvisible --class verdalo 2>/dev/null | sort; }
a_window_opened() { [[ $(verdalo_windows) != "$1" ]]; }
choose_in_tray_menu() {
    local n=$1 before
    before=$(verdalo_windows)
    xdotool mousemove "$((icon_x + icon_w / 2))" "$((icon_y + icon_w / 2))" click 3
    wait_until "the tray menu opens" a_window_opened "$before"
    sleep 0.3
    while ((n-- > 0)); do
        press Down
    done
    press Return
}
