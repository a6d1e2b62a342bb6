#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: exactly the program, its desktop entry, its icons, its AppStream
# file and its D-Bus files, all under one id, valid as desktops and software centres read them, the newest
# release in the AppStream file is the version being built, and the bus starts the binary of this prefix.
#
#   tests/packaging/install_tree.sh <build folder> <project version>
#
# Exits 77 (skipped) when desktop-file-validate or appstreamcli is not installed.
set -euo pipefail

build=${1:?usage: install_tree.sh <build folder> <project version>}
version=${2:?usage: install_tree.sh <build folder> <project version>}
id=org.verdalo.Verdalo

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/deps.sh --test installs it)"
        exit 77
    fi
done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=$(
    cat <<LIST
bin/verdalo
share/applications/$id.desktop
share/dbus-1/interfaces/org.verdalo.Timers.xml
share/dbus-1/interfaces/org.verdalo.Window.xml
share/dbus-1/services/$id.service
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/metainfo/$id.metainfo.xml
LIST
)
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[[ $installed == "$expected" ]] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"
[[ -x $prefix/bin/verdalo ]] || fail "bin/verdalo is not executable"

# A PNG's width and height are the big-endian 32-bit numbers at bytes 16 and 20.
for size in 16 32 48; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    read -r width height < <(od -An -j16 -N8 --endian=big -tu4 "$icon")
    [[ "$width $height" == "$size $size" ]] || fail "the ${size}x$size icon is ${width}x$height"
done

# The session bus starts the binary installed under this prefix, by the name the file is called.
service=$prefix/share/dbus-1/services/$id.service
[[ $(sed -n 's/^Name=//p' "$service") == "$id" ]] || fail "$id.service names another bus name"
[[ $(sed -n 's/^Exec=//p' "$service") == "$prefix/bin/verdalo" ]] || fail "$id.service does not start $prefix/bin/verdalo"

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
desktop_value() {
    sed -n "s/^$1=//p" "$desktop"
}
[[ $(desktop_value Exec) == verdalo ]] || fail "the desktop entry does not start bin/verdalo"
[[ $(desktop_value Icon) == "$id" ]] || fail "the desktop entry's icon is not named $id"

# validate-tree also checks that the AppStream file's launchable names an installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1)
[[ $newest == "$version" ]] || fail "the newest release in the AppStream file is '$newest', not $version"

echo "PASS"
