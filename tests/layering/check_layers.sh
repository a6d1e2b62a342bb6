#!/usr/bin/env bash
# Fails when a file under src/<module>/ includes a header of a module above it. The modules, bottom up:
#
#   store  <  timing, maintenance  <  report  <  ui  <  app
#
# (timing and maintenance stand side by side: neither uses the other). Also fails on an include of a
# module that is not in the list, so a new folder has to be given its place here; and on an include in the
# command line's files of a header outside the command line's libraries.
#
#   tests/layering/check_layers.sh <src folder>
set -euo pipefail

src=${1:?usage: check_layers.sh <src folder>}

# What each module may include besides itself.
declare -A allowed=(
    [store]=""
    [timing]="store"
    [maintenance]="store"
    [report]="store timing maintenance"
    [ui]="store timing maintenance report"
    [app]="store timing maintenance report ui"
)

status=0
for module in "${!allowed[@]}"; do
    [[ -d $src/$module ]] || continue
    while IFS=: read -r file line text; do
        used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [[ $used == "$module" ]] && continue
        if [[ -z ${allowed[$used]+known} ]]; then
            echo "$file:$line: includes \"$used/...\", a module this check does not know" >&2
            status=1
        elif [[ " ${allowed[$module]} " != *" $used "* ]]; then
            echo "$file:$line: $module may not include $used (it stands above $module)" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src/$module" || true)
done
# The command line (the verdalo executable and the <module>_cli libraries it links, as each module's
# CMakeLists.txt lists them) links QtCore and QtDBus alone: its files include only headers of those parts.
cli_files() {
    local list
    for list in "$src"/*/CMakeLists.txt; do
        awk -v module="$(basename "$(dirname "$list")")" '
            /^add_(library\([a-z]+_cli STATIC|executable\(verdalo )/ { inside = 1 }
            inside {
                for (i = 1; i <= NF; ++i)
                    if ($i ~ /\.(cpp|h)\)?$/) { name = $i; sub(/\)$/, "", name); print module "/" name }
            }
            inside && /\)/ { inside = 0 }
        ' "$list"
    done
}
mapfile -t command_line < <(cli_files | sort -u)
if ((${#command_line[@]} == 0)); then
    echo "no command-line files found in $src/*/CMakeLists.txt" >&2
    status=1
fi
for file in "${command_line[@]}"; do
    while IFS=: read -r line text; do
        used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
        if [[ " ${command_line[*]} " != *" $used "* ]]; then
            echo "$src/$file:$line: the command line may not include \"$used\" (it is in no _cli library)" >&2
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src/$file" || true)
done

if ((status == 0)); then
    echo "every include points down the layers; the command line includes only its own parts"
fi
exit "$status"
