#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running Verdalo need and this machine lacks.
#
#   scripts/deps.sh             build and run packages
#   scripts/deps.sh --test      the same, plus the tools the tests use
#   scripts/deps.sh --bench     the same, plus what the benchmarks run beside the program (combines with --test)
#   scripts/deps.sh --dry-run   only show what apt-get would do (apt-get install -s, lists as they are);
#                               combines with --test and --bench
#
# Only missing packages are installed. Runs apt-get as root, or through sudo for other users.
set -euo pipefail

# The xcb platform plugin ships in libqt6gui6 (a dependency of qt6-base-dev); without any font Qt draws
# no text at all, so a font is listed even though a desktop normally has one.
# libxss-dev: the X11 session's idle time, for time away from the desk; libwayland-dev (libwayland-client
# for the program, libwayland-server for the tests' stand-in compositor), libwayland-bin (wayland-scanner),
# wayland-protocols (ext-idle-notify-v1's XML) and pkg-config, which finds them: the same on Wayland
# compositors; libdeflate-dev: the PDF's compressed pages, also found through pkg-config (it has no CMake
# package). qt6-l10n-tools (lupdate, lrelease) and qt6-tools-dev (their CMake package) compile the
# translations; qt6-translations-l10n has Qt's own, for dialog buttons in the user's language. libpq-dev: the
# client of a shared PostgreSQL database, built as a module the program opens only when one is set.
build_packages=(build-essential cmake qt6-base-dev qt6-svg-dev libdeflate-dev libsqlite3-dev libxss-dev fonts-dejavu-core
    libwayland-dev libwayland-bin wayland-protocols pkg-config qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    libpq-dev)
# xauth: Xvfb recommends it; listed so a machine that skips recommends still gets the same X server setup.
# desktop-file-utils, appstream: validate the desktop entry and the AppStream file that are installed;
# appstream-compose: builds a software centre's catalogue from the install tree; man-db: reads the manual
# page as man does; lintian: checks the Debian package; dbus-daemon, dbus-bin: a private session bus
# (dbus-run-session) and dbus-send, for the D-Bus tests. postgresql-15: the shared database's tests start a
# server of their own (tests/support/pgserver.sh); postgresql-client-15: psql, to check what they wrote.
test_packages=(xvfb xauth xdotool x11-utils poppler-utils qpdf imagemagick libpoppler-cpp-dev sqlite3 clang-format
    desktop-file-utils appstream appstream-compose man-db lintian dbus-daemon dbus-bin postgresql-15
    postgresql-client-15)
# A window manager, so a close request reaches the program as a user's would. Its recommends (themes,
# menus, a session manager) are not needed for that. trayer: a plain XEmbed tray for the tray's test.
# clang: a second compiler, whose warnings differ from GCC's; it recommends LLVM's development files
# (some 300 MB), which building with it does not need.
test_packages_without_recommends=(openbox wmctrl trayer clang)
# The PDF benchmarks' peer, FPDF in PHP, and the tools that check and compare the output.
bench_packages=(php-cli php-fpdf qpdf sqlite3)

with_tests=false
with_bench=false
dry_run=false
for arg in "$@"; do
    case $arg in
    --test) with_tests=true ;;
    --bench) with_bench=true ;;
    --dry-run) dry_run=true ;;
    *)
        echo "usage: $0 [--test] [--bench] [--dry-run]" >&2
        exit 2
        ;;
    esac
done

# Prints those of the given packages that are not installed.
missing_of() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [[ $status == installed ]] || echo "$package"
    done
}

as_root=()
if ((EUID != 0)) && ! $dry_run; then
    if ! command -v sudo >/dev/null; then
        echo "deps.sh: packages are missing; run this as root or install sudo" >&2
        exit 1
    fi
    as_root=(sudo)
fi

apt_get() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

lists_updated=false
update_lists() {
    $lists_updated && return 0
    echo "deps.sh: apt-get update"
    apt_get update -q
    lists_updated=true
}

# install [apt-get options...] -- packages...
install() {
    local options=()
    while [[ $1 != -- ]]; do
        options+=("$1")
        shift
    done
    shift
    local packages
    mapfile -t packages < <(missing_of "$@")
    ((${#packages[@]} > 0)) || return 0
    echo "deps.sh: installing ${packages[*]}"
    if $dry_run; then
        apt_get install -s "${options[@]}" "${packages[@]}"
        return
    fi
    # A fresh machine (or container image) often has no package lists at all.
    if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        update_lists
    fi
    # Lists that are merely old can name versions the mirror no longer has: refresh them once and retry.
    if ! apt_get install -y -q "${options[@]}" "${packages[@]}"; then
        $lists_updated && return 1
        update_lists
        apt_get install -y -q "${options[@]}" "${packages[@]}"
    fi
}

install -- "${build_packages[@]}"
if $with_tests; then
    install -- "${test_packages[@]}"
    install --no-install-recommends -- "${test_packages_without_recommends[@]}"
fi
if $with_bench; then
    install -- "${bench_packages[@]}"
fi
