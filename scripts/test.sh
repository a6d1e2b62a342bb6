#!/usr/bin/env bash
# Everything CI checks, in order; stops at the first failure with a non-zero status.
#   1. the test tools are installed
#   2. the C++ sources are formatted as .clang-format says
#   3. build/: warnings as errors, all tests
#   4. the Debian package of build/: built, checked by lintian, installed with apt-get, asked its version
#      without a display, started under Xvfb, removed again
#   5. build-asan/: the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

started=$SECONDS
current_stage=
stage() {
    current_stage=$1
    printf '\n==> [%s] %s\n\n' "$(date +%H:%M:%S)" "$current_stage"
}
report_failure() {
    local status=$?
    if ((status != 0)); then
        printf '\n==> FAILED (status %d) in stage: %s\n' "$status" "$current_stage" >&2
    fi
}
trap report_failure EXIT

# shellcheck source=buildjobs.sh
source "$root/scripts/buildjobs.sh"
jobs=$(build_jobs)

# build_and_test <build folder> <cmake options...>
build_and_test() {
    local dir=$1
    shift
    stage "configure $dir ($*)"
    cmake -S . -B "$dir" -DVERDALO_WERROR=ON "$@"
    stage "build $dir (-j $jobs)"
    cmake --build "$dir" -j "$jobs"
    stage "test $dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

stage "install missing packages (scripts/deps.sh --test)"
scripts/deps.sh --test

stage "check formatting ($(clang-format --version))"
mapfile -t sources < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if ((${#sources[@]} > 0)); then
    clang-format --dry-run --Werror "${sources[@]}"
fi
echo "${#sources[@]} files formatted correctly"

build_and_test build

# A stage of its own rather than a ctest, so that running ctest never installs anything into the system.
stage "package build/ as a .deb, lintian, install it, run it, remove it"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb=build/verdalo_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd build && cpack -G DEB)
# Every error and warning fails; info tags are shown, and those that remain are overridden with a reason in
# packaging/verdalo.lintian-overrides.
lintian --fail-on error,warning --display-info "$deb"
tests/packaging/installed_package.sh "$deb" "$version"

build_and_test build-asan -DVERDALO_SANITIZE=ON

current_stage=
printf '\n==> all checks passed in %d s\n' "$((SECONDS - started))"
