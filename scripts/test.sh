#!/usr/bin/env bash
# Everything CI checks, in order; stops at the first failure with a non-zero status.
#   1. the test tools are installed
#   2. the C++ sources are formatted as .clang-format says
#   3. build/: warnings as errors, all tests
#   4. the Debian package of build/: built, checked by lintian, installed with apt-get, asked its version
#      without a display, started under Xvfb, removed again
#   5. build-clang/: built by clang, warnings as errors (clang warns of things GCC does not), and its tests
#      without the end-to-end ones
#   6. build-asan/: the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   7. build-tsan/: the report and window tests under ThreadSanitizer (the references are read and the PDF
#      pages written on threads of their own)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

started=$SECONDS
current_stage=
stage_started=$SECONDS
stage_times=()
# Ends the stage before (noting how long it took) and starts the next.
stage() {
    [[ -z $current_stage ]] || stage_times+=("$(printf '%5d s  %s' "$((SECONDS - stage_started))" "$current_stage")")
    current_stage=$1
    stage_started=$SECONDS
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

# configure_and_build <build folder> <cmake options...>
configure_and_build() {
    local dir=$1
    shift
    stage "configure $dir ($*)"
    cmake -S . -B "$dir" -DVERDALO_WERROR=ON "$@"
    stage "build $dir (-j $jobs)"
    cmake --build "$dir" -j "$jobs"
}

# run_tests <build folder> <ctest options...>
run_tests() {
    local dir=$1
    shift
    stage "test $dir${*:+ ($*)}"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

stage "install missing packages (scripts/deps.sh --test)"
scripts/deps.sh --test

stage "check formatting ($(clang-format --version))"
mapfile -t sources < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if ((${#sources[@]} > 0)); then
    clang-format --dry-run --Werror "${sources[@]}"
fi
echo "${#sources[@]} files formatted correctly"

configure_and_build build
run_tests build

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

# The end-to-end tests are left out: they drive the same program, and take most of the time.
configure_and_build build-clang -DCMAKE_CXX_COMPILER=clang++
run_tests build-clang --exclude-regex '^e2e\.'

# The benchmarks are not built: nothing here runs them, and the first build has checked their warnings.
configure_and_build build-asan -DVERDALO_SANITIZE=ON -DVERDALO_BENCH=OFF
run_tests build-asan

# The threads are the reference read at start (ui) and the PDF writer (report); tests/CMakeLists.txt sets
# TSAN_OPTIONS with the suppressions file. The benchmarks are not built: nothing here runs them.
configure_and_build build-tsan -DVERDALO_SANITIZE=thread -DVERDALO_BENCH=OFF
run_tests build-tsan --tests-regex '^(report|ui)\.'

stage_times+=("$(printf '%5d s  %s' "$((SECONDS - stage_started))" "$current_stage")")
current_stage=
printf '\n==> all checks passed in %d s (%d build jobs):\n' "$((SECONDS - started))" "$jobs"
printf '%s\n' "${stage_times[@]}"
