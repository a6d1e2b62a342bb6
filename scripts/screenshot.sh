#!/usr/bin/env bash
# Takes a picture of the main window, with its window-manager frame, as it looks on a first start
# (fresh data folder, welcome box dismissed), in a private X server.
#
#   scripts/screenshot.sh <path-to-verdalo> <out.png>      e.g. scripts/screenshot.sh build/verdalo docs/window.png
set -euo pipefail

app=${1:?usage: screenshot.sh <path-to-verdalo> <out.png>}
out=${2:?usage: screenshot.sh <path-to-verdalo> <out.png>}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source-path=SCRIPTDIR source=../tests/e2e/x11session.sh
source "$root/tests/e2e/x11session.sh"
require_tools import
start_x11_session

start_app "$app"
welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "no welcome box appeared"
press_return_in "$welcome"
wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
main_window=$(wait_for_window '^Verdalo$') || fail "no Verdalo window"
# Let the window finish painting after the box above it went away.
sleep 1
# -frame: include the frame openbox drew around the window.
import -frame -window "$main_window" "$out"
close_app
echo "wrote $out"
