#!/usr/bin/env bash
# Fails when a file under src/<module>/ includes a header of a module above it. The modules, bottom up:
#
#   store  <  timing, maintenance  <  report  <  ui  <  app
#
# (timing and maintenance stand side by side: neither uses the other). Also fails on an include of a
# module that is not in the list, so a new folder has to be given its place here.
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
if ((status == 0)); then
    echo "every include points down the layers"
fi
exit "$status"
