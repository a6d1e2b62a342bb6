#!/usr/bin/env bash
# The Debian package as a user gets it: its control fields and files are checked, it is installed with
# apt-get, the installed /usr/bin/verdalo is started in its own X server on an empty data folder and closed,
# and the package is removed again together with whatever its installation pulled in, so the machine is
# left as it was. (If verdalo was installed before, it is replaced by this package and stays installed.)
#
#   tests/packaging/installed_package.sh <verdalo_VERSION_ARCH.deb> <version>
#
# Needs root, or sudo for apt-get; exits 77 (skipped) where dpkg and apt-get are not usable.
set -euo pipefail

deb=${1:?usage: installed_package.sh <deb> <version>}
version=${2:?usage: installed_package.sh <deb> <version>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
id=org.verdalo.Verdalo

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in dpkg dpkg-deb dpkg-query apt-get; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed; this check needs a Debian system"
        exit 77
    fi
done
as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "SKIP: installing a package needs root or sudo"
        exit 77
    fi
    as_root=(sudo)
fi
command -v appstreamcli >/dev/null || fail "appstreamcli is not installed (scripts/deps.sh --test installs it)"
[[ -f $deb ]] || fail "no package at $deb"

installed_packages() {
    dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' | awk '$1 == "installed" { print $2 }' | sort
}

work=$(mktemp -d "${TMPDIR:-/tmp}/verdalo-deb.XXXXXX")
was_installed=false
# Worked out again at exit, so that an installation that failed half-way is undone as well.
cleanup() {
    local status=$? remove=()
    if [[ -f $work/before ]]; then
        mapfile -t remove < <(installed_packages | comm -13 "$work/before" -)
        local state
        state=$(dpkg-query -W -f='${db:Status-Status}' verdalo 2>/dev/null || true)
        if ! $was_installed && [[ -n $state && $state != not-installed && " ${remove[*]} " != *" verdalo "* ]]; then
            remove+=(verdalo)
        fi
    fi
    if ((${#remove[@]} > 0)); then
        echo "removing ${remove[*]}"
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 \
            "${remove[@]}" || echo "WARNING: could not remove ${remove[*]}" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

field() {
    dpkg-deb -f "$deb" "$1"
}
[[ $(field Package) == verdalo ]] || fail "the package is named '$(field Package)', not verdalo"
[[ $(field Version) == "$version" ]] || fail "the package's version is '$(field Version)', not $version"
depends=$(field Depends)
for needed in fonts-dejavu-core libqt6widgets6 libqt6svg6 libqt6dbus6 libdeflate0 libxss1 libsqlite3-0 libwayland-client0 libpq5; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "the package does not depend on $needed (Depends: $depends)"
done

# Exactly the installed tree, under /usr, as files a package may own.
# The shared database's module, in a folder of its own in the architecture's library folder.
module_file=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep '^\./usr/lib/[^/]*/verdalo/verdalo-postgres\.so$' || true)
[[ -n $module_file ]] || fail "the package holds no verdalo-postgres.so in /usr/lib/<arch>/verdalo/"
expected=$(
    {
        echo ./usr/bin/verdalo
        echo "$module_file"
        echo ./usr/libexec/verdalo/verdalo-window
        echo ./usr/share/applications/$id.desktop
        echo ./usr/share/dbus-1/interfaces/org.verdalo.Jobs.xml
        echo ./usr/share/dbus-1/interfaces/org.verdalo.Timers.xml
        echo ./usr/share/dbus-1/interfaces/org.verdalo.Window.xml
        echo ./usr/share/dbus-1/services/$id.service
        echo ./usr/share/doc/verdalo/changelog.gz
        echo ./usr/share/doc/verdalo/copyright
        for size in 16 22 24 32 48 64 128 256; do
            echo "./usr/share/icons/hicolor/${size}x$size/apps/$id.png"
        done
        echo ./usr/share/icons/hicolor/scalable/apps/$id.svg
        echo ./usr/share/lintian/overrides/verdalo
        echo ./usr/share/man/man1/verdalo.1.gz
        echo ./usr/share/metainfo/$id.metainfo.xml
    } | sort
)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[[ $files == "$expected" ]] || fail "the package holds other files than expected:
$(diff <(echo "$expected") <(echo "$files") || true)"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
# The files themselves are checked in detail on the install tree (install_tree.sh); here only that the
# package's copies are the same as a desktop reads them.
appstreamcli validate-tree --no-net "$work/unpacked" || fail "appstreamcli rejects the packaged files"
# The session bus and the desktop entry start the packaged window program, not the one of the prefix the
# package was built with.
grep -qx 'Exec=/usr/libexec/verdalo/verdalo-window' "$work/unpacked/usr/share/dbus-1/services/$id.service" ||
    fail "the bus's service file does not start /usr/libexec/verdalo/verdalo-window"
grep -qx 'Exec=/usr/libexec/verdalo/verdalo-window' "$work/unpacked/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not start /usr/libexec/verdalo/verdalo-window"

# apt-get takes a local package only as a path; copied where its unprivileged download user can read it,
# rather than having it fall back to reading the file as root with a notice.
cp "$deb" "$work/verdalo.deb"
chmod 755 "$work"
chmod 644 "$work/verdalo.deb"
installed_packages >"$work/before.now"
grep -qx 'verdalo' "$work/before.now" && was_installed=true
mv "$work/before.now" "$work/before"
# --reinstall: the same version already installed would otherwise be kept rather than replaced.
# --no-install-recommends: xdg-utils would bring some fifty packages (perl, a terminal) and may upgrade
# installed ones, which removing them again does not undo; the program starts without it.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall --no-install-recommends \
    -o DPkg::Lock::Timeout=120 "$work/verdalo.deb"
if $was_installed; then
    echo "NOTE: verdalo was installed before this check; it is now version $version and stays installed"
fi
echo "newly installed: $(installed_packages | comm -13 "$work/before" - | tr '\n' ' ')"

[[ $(dpkg-query -W -f='${Version}' verdalo) == "$version" ]] || fail "dpkg does not list verdalo $version"
[[ -x /usr/bin/verdalo ]] || fail "/usr/bin/verdalo is not installed"
missing=$(ldd /usr/bin/verdalo /usr/libexec/verdalo/verdalo-window | grep 'not found' || true)
[[ -z $missing ]] || fail "the installed program misses libraries: $missing"
module=$(dpkg -L verdalo | grep '/verdalo/verdalo-postgres\.so$' || true)
[[ -n $module ]] || fail "the package holds no verdalo-postgres.so"
missing=$(ldd "$module" | grep 'not found' || true)
[[ -z $missing ]] || fail "the PostgreSQL module misses libraries: $missing"

# Asked for its version with no display at all, the program answers without one.
status=0
answer=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" timeout 30 /usr/bin/verdalo --version 2>&1 </dev/null) || status=$?
((status == 0)) && [[ $answer == *"$version"* ]] ||
    fail "verdalo --version without a display ended with status $status and said: $answer"
echo "verdalo --version without a display: $answer"

# The X session runs in a subshell: x11session.sh sets its own exit trap, and the package must still be
# removed by this script's trap afterwards.
(
    # shellcheck source-path=SCRIPTDIR source=../e2e/x11session.sh
    source "$here/../e2e/x11session.sh"
    require_tools xprop
    start_x11_session
    start_app /usr/bin/verdalo
    welcome=$(wait_for_window '^Welcome to Verdalo$') || fail "the installed program showed no welcome box"
    press_return_in "$welcome"
    wait_until "the welcome box closes" window_absent '^Welcome to Verdalo$'
    main_window=$(wait_for_window '^Verdalo$') || fail "the installed program showed no Verdalo window"
    # Desktops group a window under its desktop entry by the class half of WM_CLASS.
    wm_class=$(xprop -id "$main_window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
    startup_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")
    [[ -n $wm_class && $wm_class == "$startup_class" ]] ||
        fail "the window's class is '$wm_class', the desktop entry expects '$startup_class'"
    close_app
    [[ -f $session_dir/data/timer/timer.dat ]] || fail "the installed program wrote no timer.dat in its data folder"
)

echo "PASS"
