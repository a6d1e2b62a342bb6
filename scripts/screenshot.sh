#!/usr/bin/env bash
# Takes a picture of each page of the real window under Xvfb, with a few references and jobs in place,
# for the README:
#
#   scripts/screenshot.sh <path-to-verdalo> <folder> [theme]
#
# writes <folder>/page-1.png ... page-6.png. theme: "default" (the desktop's own style, the default),
# "fusion", "qt6ct-light" or "qt6ct-dark" (the qt6ct platform theme, Debian package qt6ct, over Fusion
# with its "airy" or "darker" colours). LANGUAGE=de (or fr) in the environment takes them in that language;
# QT_SCALE_FACTOR=1.5 (or another scale) takes them as a screen of that many pixels to the point shows them.
set -euo pipefail

app=${1:?usage: screenshot.sh <path-to-verdalo> <folder>}
out=${2:?usage: screenshot.sh <path-to-verdalo> <folder>}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

theme=${3:-default}

source "$root/tests/e2e/x11session.sh"
require_tools import sqlite3
start_x11_session

qt6ct_theme() {
    [[ -f /usr/share/qt6ct/colors/$1.conf ]] || fail "qt6ct is not installed (apt-get install qt6ct)"
    mkdir -p "$session_dir/home/.config/qt6ct"
    printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=/usr/share/qt6ct/colors/%s.conf\nstyle=Fusion\n' \
        "$1" >"$session_dir/home/.config/qt6ct/qt6ct.conf"
    session_vars+=(QT_QPA_PLATFORMTHEME=qt6ct)
}
case $theme in
default) ;;
fusion) session_vars+=(QT_STYLE_OVERRIDE=Fusion) ;;
qt6ct-light) qt6ct_theme airy ;;
qt6ct-dark) qt6ct_theme darker ;;
*) fail "unknown theme: $theme" ;;
esac
if [[ -n ${QT_SCALE_FACTOR:-} ]]; then
    session_vars+=("QT_SCALE_FACTOR=$QT_SCALE_FACTOR")
fi

# The first start creates the database; the welcome is dismissed and the program closed again.
start_app "$app"
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box appeared"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
wait_for_window '^Verdalo$' >/dev/null || fail "no Verdalo window"
close_app

today=$(date +%Y%m%d)
sqlite3 "$session_dir/data/timer/timer.dat" <<SQL
INSERT INTO refs VALUES ('Acme Ltd', 45);
INSERT INTO refs VALUES ('Harbour Café', 60);
INSERT INTO refs VALUES ('Website redesign', 55);
INSERT INTO jobs VALUES (1, '$today', 5400000, 0, 'Design review with the client');
INSERT INTO jobs VALUES (1, '$today', 1200000, 0, 'Phone call about the invoice');
INSERT INTO jobs VALUES (2, '$today', 2700000, 0, 'Menu layout');
SQL

if [[ -n ${LANGUAGE:-} ]]; then
    session_vars+=("LANGUAGE=$LANGUAGE")
    backup_dialog_title='timer\.dat'
fi
start_app "$app"
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
timeout "$wait_seconds" xdotool windowactivate --sync "$main_window" >/dev/null
sleep 1
# The first tab is clicked (in the window's own coordinates; the tab panel starts at 8,8), then Ctrl+Tab
# moves on one tab at a time: the tabs' widths follow their captions, which differ between languages.
xdotool mousemove --window "$main_window" 34 20 click 1
for page in 1 2 3 4 5 6; do
    ((page == 1)) || xdotool key --window "$main_window" ctrl+Tab
    sleep 0.5
    import -frame -window "$main_window" "$out/page-$page.png"
done
close_app
echo "wrote $out/page-1.png ... page-6.png"
