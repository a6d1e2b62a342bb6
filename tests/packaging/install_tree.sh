#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: exactly the program (the command line, which links QtCore and
# QtDBus alone, and the window program it execs), its desktop entry, its icons, its AppStream file, its
# manual page, its package documents and its D-Bus files, all under one id, valid as desktops, software
# centres and man read them; a software centre's catalogue made from the tree lists the program with an
# icon; the newest release in the AppStream file is the version being built; and the bus and the desktop
# entry start the window program of this prefix.
#
#   tests/packaging/install_tree.sh <build folder> <project version> <product web page, host and path>
#
# Exits 77 (skipped) when desktop-file-validate, appstreamcli (with its compose command) or man is not
# installed.
set -euo pipefail

usage="usage: install_tree.sh <build folder> <project version> <web page>"
build=${1:?$usage}
version=${2:?$usage}
web_page=${3:?$usage}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_root=$(cd "$here/../.." && pwd)
id=org.verdalo.Verdalo
icon_sizes=(16 22 24 32 48 64 128 256)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/deps.sh --test installs it)"
        exit 77
    fi
done
if ! appstreamcli compose --help >/dev/null 2>&1; then
    echo "SKIP: appstreamcli has no compose command (scripts/deps.sh --test installs appstream-compose)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

# The shared database's module, where the program looks for it beside bin/: a folder of its own in the
# (architecture's) library folder.
module_file=$(cd "$prefix" && find . -name verdalo-postgres.so -printf '%P\n')
[[ $module_file =~ ^lib/([a-z0-9_]+-[a-z0-9_]+-[a-z0-9_]+/)?verdalo/verdalo-postgres\.so$ ]] ||
    fail "the PostgreSQL module is installed as '$module_file', not in lib/verdalo/ or lib/<arch>/verdalo/"
expected=$(
    {
        echo bin/verdalo
        echo "$module_file"
        echo libexec/verdalo/verdalo-window
        echo share/applications/$id.desktop
        echo share/dbus-1/interfaces/org.verdalo.Jobs.xml
        echo share/dbus-1/interfaces/org.verdalo.Timers.xml
        echo share/dbus-1/interfaces/org.verdalo.Window.xml
        echo share/dbus-1/services/$id.service
        echo share/doc/verdalo/changelog.gz
        echo share/doc/verdalo/copyright
        for size in "${icon_sizes[@]}"; do
            echo "share/icons/hicolor/${size}x$size/apps/$id.png"
        done
        echo share/icons/hicolor/scalable/apps/$id.svg
        echo share/lintian/overrides/verdalo
        echo share/man/man1/verdalo.1.gz
        echo share/metainfo/$id.metainfo.xml
    } | sort
)
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[[ $installed == "$expected" ]] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"
[[ -x $prefix/bin/verdalo ]] || fail "bin/verdalo is not executable"
window=$prefix/libexec/verdalo/verdalo-window
[[ -x $window ]] || fail "libexec/verdalo/verdalo-window is not executable"

# The command line maps QtCore and QtDBus and what they need, nothing of the window's (QtGui, QtWidgets,
# SQLite, fonts, X11, Wayland): the libraries it names itself are exactly these.
needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | sort | tr '\n' ' '
}
# Of Qt, exactly QtCore and QtDBus; beside them only the C and C++ runtime (libm too, as clang links it) and, in
# a sanitizer build, the sanitizers' own.
qt_needed=$(needed "$prefix/bin/verdalo" | tr ' ' '\n' |
    grep -v -E '^(libc|libm|libgcc_s|libstdc\+\+|libasan|libubsan|libtsan|liblsan)\.so\.[0-9]+$' |
    tr '\n' ' ' || true)
[[ $qt_needed == "libQt6Core.so.6 libQt6DBus.so.6 " ]] || fail "bin/verdalo links $(needed "$prefix/bin/verdalo")"
loaded=$(ldd "$prefix/bin/verdalo")
for unwanted in libQt6Gui libQt6Widgets libsqlite3 libwayland libfontconfig libfreetype libX11 libxcb libdeflate; do
    [[ $loaded != *"$unwanted"* ]] || fail "bin/verdalo loads $unwanted:
$loaded"
done
[[ $(needed "$window") == *"libQt6Widgets.so.6"* ]] || fail "the window program does not link QtWidgets"
# What only later features use is opened when first used, not mapped before every start's main.
window_loads=$(ldd "$window")
for later in libQt6Svg libXss libXext libdeflate; do
    [[ $window_loads != *"$later"* ]] || fail "the window program loads $later at start:
$window_loads"
done

# From the installed layout the command line answers itself and finds the window program for the rest: a
# start without a display is the window program's answer.
run_installed() {
    env -i PATH="$PATH" HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 \
        LC_ALL=C.UTF-8 "$@" 2>&1
}
[[ $(run_installed "$prefix/bin/verdalo" --version) == "verdalo $version" ]] || fail "bin/verdalo --version"
answer=$(run_installed "$prefix/bin/verdalo" - debug) && fail "a start without a display succeeded: $answer"
[[ $answer == "verdalo: cannot open a display; start it from a desktop session" ]] ||
    fail "bin/verdalo without a display answered: $answer"
# Moved away from its window program, it says where that one belongs.
cp "$prefix/bin/verdalo" "$work/verdalo"
answer=$(run_installed "$work/verdalo") && fail "a start without the window program succeeded: $answer"
[[ $answer == "verdalo: the window program $(dirname "$work")/libexec/verdalo/verdalo-window cannot be started: "* ]] ||
    fail "bin/verdalo without its window program answered: $answer"
# libpq is the module's alone: the program loads it only when a shared database is set.
if readelf -d "$window" | grep -q 'libpq'; then
    fail "the window program links libpq itself"
fi
readelf -d "$prefix/$module_file" | grep -q 'libpq\.so' ||
    fail "verdalo-postgres.so does not link libpq"

# --strip installs the program stripped; a plain install leaves it as built, for a distribution's packaging
# to strip and keep the symbols its own way. The build keeps the symbols apart in verdalo.debug, which gdb
# finds for the stripped program by the build id the two share.
build_id() {
    readelf -n "$1" 2>/dev/null | sed -n 's/^ *Build ID: //p'
}
for installed in bin/verdalo libexec/verdalo/verdalo-window; do
    name=$(basename "$installed")
    if readelf -S "$prefix/$installed" | grep -Eq '\.(debug_info|symtab) '; then
        fail "cmake --install --strip installs $installed with its symbols"
    fi
    installed_id=$(build_id "$prefix/$installed")
    [[ -n $installed_id ]] || fail "$installed carries no build id"
    [[ $(build_id "$build/$name.debug") == "$installed_id" ]] ||
        fail "$build/$name.debug has not the build id of $installed"
    # A Release build has no debug symbols to keep; the others must keep them all.
    if readelf -S "$build/$name" | grep -q '\.debug_info'; then
        readelf -S "$build/$name.debug" 2>/dev/null | grep -q '\.debug_info' ||
            fail "$build/$name.debug holds no debug symbols"
        [[ -d $work/unstripped ]] || cmake --install "$build" --prefix "$work/unstripped" >/dev/null
        cmp -s "$build/$name" "$work/unstripped/$installed" ||
            fail "cmake --install without --strip does not install $installed as built"
    fi
done

# A PNG's width and height are the big-endian 32-bit numbers at bytes 16 and 20.
for size in "${icon_sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    read -r width height < <(od -An -j16 -N8 --endian=big -tu4 "$icon")
    [[ "$width $height" == "$size $size" ]] || fail "the ${size}x$size icon is ${width}x$height"
done
cmp -s "$source_root/resources/verdalo.svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ||
    fail "the scalable icon is not the program's artwork"

# The session bus starts the window program installed under this prefix itself, by the name the file is
# called; so does the desktop entry.
service=$prefix/share/dbus-1/services/$id.service
[[ $(sed -n 's/^Name=//p' "$service") == "$id" ]] || fail "$id.service names another bus name"
[[ $(sed -n 's/^Exec=//p' "$service") == "$window" ]] || fail "$id.service does not start $window"

# desktop-file-validate 0.26 (Debian 12) predates version 1.5 of the desktop entry format, which added
# SingleMainWindow; that one complaint is expected, anything else it says is a fault.
desktop=$prefix/share/applications/$id.desktop
known_desktop_note="$desktop: error: file contains key \"SingleMainWindow\" in group \"Desktop Entry\", but keys extending the format should start with \"X-\""
notes=$(desktop-file-validate "$desktop" 2>&1 | grep -vxF "$known_desktop_note" || true)
[[ -z $notes ]] || fail "desktop-file-validate finds fault with $id.desktop:
$notes"
desktop_value() {
    sed -n "s/^$1=//p" "$desktop"
}
[[ $(desktop_value Exec) == "$window" ]] || fail "the desktop entry does not start $window"
[[ $(desktop_value Icon) == "$id" ]] || fail "the desktop entry's icon is not named $id"

# validate-tree also checks that the AppStream file's launchable names an installed desktop entry. Two
# notes are expected from AppStream 0.16 (Debian 12): the <developer> element is AppStream 1.0's, which
# 0.16 does not know yet; and the id has capitals because it is also the D-Bus name and the desktop
# entry's name, which are written that way (org.verdalo.Verdalo), and the three must stay one.
validation=$(appstreamcli validate-tree --pedantic --no-net --format=yaml "$prefix") ||
    fail "appstreamcli rejects the installed tree:
$validation"
tags=$(echo "$validation" | sed -n 's/^- tag: //p' | sort | tr '\n' ' ')
[[ $tags == "cid-contains-uppercase-letter unknown-tag " ]] || fail "appstreamcli notes more than expected:
$validation"
[[ $(echo "$validation" | sed -n 's/^  hint: //p' | sort | tr '\n' ' ') == "developer $id " ]] ||
    fail "appstreamcli notes other things than expected:
$validation"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[[ $newest == "$version" ]] || fail "the newest release in the AppStream file is '$newest', not $version"
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[[ $homepage == "https://$web_page" ]] ||
    fail "the AppStream homepage is '$homepage', but the About page links to $web_page"

# One screenshot per page, each named with the size of the picture the README shows of that page.
for picture in "$source_root"/docs/page-*.png; do
    name=$(basename "$picture")
    read -r width height < <(od -An -j16 -N8 --endian=big -tu4 "$picture")
    grep -q "<image type=\"source\" width=\"$width\" height=\"$height\">https://[^<]*/$name</image>" "$metainfo" ||
        fail "the AppStream file has no screenshot $name of ${width}x$height"
done
[[ $(grep -c '<screenshot[ >]' "$metainfo") == $(find "$source_root/docs" -maxdepth 1 -name 'page-*.png' | wc -l) ]] ||
    fail "the AppStream file has other screenshots than one per page"

# A software centre lists only a component its catalogue has an icon of 64 pixels or more for.
appstreamcli compose --no-net --origin=verdalo --result-root="$work/catalogue" --hints-dir="$work/hints" \
    "$work" >"$work/compose.log" 2>&1 || fail "appstreamcli compose fails:
$(cat "$work/compose.log")"
catalogue=$work/catalogue/usr/share/swcatalog
component=$(zcat "$catalogue/xml/verdalo.xml.gz" 2>/dev/null) || fail "compose wrote no catalogue:
$(cat "$work/compose.log")"
[[ $component == *"<id>$id</id>"* ]] || fail "the catalogue lists no $id:
$(cat "$work/compose.log")"
largest=$(echo "$component" | sed -n 's/.*<icon type="cached" width="\([0-9]*\)".*/\1/p' | sort -n | tail -n 1)
[[ -n $largest ]] && ((largest >= 64)) || fail "the catalogue's largest icon is '${largest:-none}' pixels:
$(cat "$work/compose.log")"
[[ -f $catalogue/icons/verdalo/${largest}x$largest/$id.png ]] || fail "the catalogue's $largest pixel icon is missing"

# The manual page as man reads it: any complaint of groff's is a fault.
man_notes=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/verdalo.1.gz" 2>&1 >/dev/null)
[[ -z $man_notes ]] || fail "man finds fault with verdalo.1:
$man_notes"
gzip -t "$prefix/share/man/man1/verdalo.1.gz" "$prefix/share/doc/verdalo/changelog.gz" ||
    fail "the manual page or the changelog is no gzip file"

# The changelog's newest entry is this version; the copyright file is machine-readable and grants the
# licence of LICENSE word for word.
first=$(zcat "$prefix/share/doc/verdalo/changelog.gz" | head -n 1)
[[ $first == "verdalo ($version) "* ]] || fail "the changelog starts with '$first', not version $version"
released=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
signed=$(zcat "$prefix/share/doc/verdalo/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)
[[ $(date -u -d "$signed" +%F) == "$released" ]] ||
    fail "the changelog's newest entry is dated '$signed', the AppStream release $released"
copyright=$prefix/share/doc/verdalo/copyright
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright file is not in the machine-readable form"
granted=$(awk 'BEGIN { RS = "" } /^License: Expat\n/' "$copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//')
licence=$(sed -n '/^Permission is hereby granted/,$p' "$source_root/LICENSE")
[[ -n $granted && $granted == "$licence" ]] || fail "the copyright file's licence text differs from LICENSE:
$(diff <(echo "$licence") <(echo "$granted") || true)"

echo "PASS"
