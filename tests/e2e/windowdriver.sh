# shellcheck shell=bash
# Sourced by the end-to-end scripts that drive the window itself, after x11session.sh: finding the
# timer display to learn where the pages sit, clicking controls by their place on a page, keys, page
# changes, message boxes and file dialogs. Set main_window to the Verdalo window's id first.
#
# Driving the window. Controls are placed relative to their tab page; the page's offset inside the
# window depends on the tab bar's height (the desktop's font), so it is measured, not assumed.

main_window=
page_x=
page_y=
current_page=

# Prints "x y" of Timer 1's or Timer 2's elapsed-time display, found as the 106x30 black box it is;
# prints nothing when no timer page is shown.
find_timer_display() {
    import -window "$main_window" png:- 2>/dev/null |
        convert png:- -fill white +opaque '#000000' \
            -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
        awk '$2 ~ /^106x30\+/ && /(srgb\(0,0,0\)|gray\(0\))/ { split($2, at, "+"); print at[2], at[3]; exit }'
}

found_display=
display_found() {
    found_display=$(find_timer_display)
    [[ -n $found_display ]]
}

# The display sits at 10,10 on its page.
measure_page_offset() {
    wait_until "a timer page shows its elapsed-time display" display_found
    read -r page_x page_y <<<"$found_display"
    page_x=$((page_x - 10))
    page_y=$((page_y - 10))
}

focus_main_window() {
    timeout "$wait_seconds" xdotool windowactivate --sync "$main_window" >/dev/null ||
        fail "could not focus the Verdalo window"
}

# Clicks the point x,y of the current page.
click_page() {
    xdotool mousemove --window "$main_window" $((page_x + $1)) $((page_y + $2)) click 1
}

press() {
    xdotool key --clearmodifiers "$@"
}

type_text() {
    xdotool type --delay 20 "$1"
}

# Ctrl+Tab moves one tab page to the right, from the last back to the first (not while the focus is in a
# plain drop-down list, which keeps the key).
show_page() {
    local steps=$((($1 - current_page + 6) % 6))
    while ((steps-- > 0)); do
        press ctrl+Tab
    done
    current_page=$1
}

window_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# A Yes/No message box: Y is the Yes button's key.
answer_yes() {
    local box=$1
    timeout "$wait_seconds" xdotool windowactivate --sync "$box" >/dev/null || fail "could not focus a message box"
    press y
    wait_until "the message box closes" window_gone "$box"
}

# Answers a file dialog by typing a full path into its file-name field, which has the focus.
choose_file_in() {
    local dialog=$1 path=$2
    timeout "$wait_seconds" xdotool windowactivate --sync "$dialog" >/dev/null || fail "could not focus a file dialog"
    press ctrl+a
    type_text "$path"
    press Return
}

# The signature of the pixels where a timer page has its display, after a 1 when they are one (a black
# background), so a page that has no display never passes for a changed display.
display_picture() {
    import -window "$main_window" png:- 2>/dev/null |
        convert png:- -crop "106x30+$((page_x + 10))+$((page_y + 10))" +repage \
            -format '%[fx:p{1,1}.r + p{1,1}.g + p{1,1}.b == 0] %#' info:
}

shows_display_other_than() {
    local picture
    picture=$(display_picture)
    [[ $picture == 1\ * && $picture != "$1" ]]
}

# Pages and the centres of their controls (page coordinates of the window's layout).
timer1_page=0 timer2_page=1 reports_page=2 data_page=3 setup_page=4
start_xy=(165 25)     # Start, and Stop and Clear in the same place
save_xy=(255 25)      # Pause and Save
reference_xy=(120 60) # the editable part of the reference list
notes_xy=(158 145)
listing_xy=(158 137)
pdf_xy=(260 20)
csv_xy=(295 20)
all_records_xy=(110 42)
delete_all_xy=(129 190)
before_xy=(194 190)
restore_xy=(85 30)
hourly_rate_xy=(265 32)

# One timing on the shown timer page: Start, at least one whole second, Stop, Save. The second is seen
# on the display, which leaves the idle picture (taken while the program was known to be idle) only once
# Start has been handled and a second has passed, however slowly the program handles input.
time_one_job() {
    local what=$1 idle=$2
    click_page "${start_xy[@]}"
    wait_until "the $what timer has counted a second" shows_display_other_than "$idle"
    click_page "${start_xy[@]}"
    click_page "${save_xy[@]}"
}
