#!/usr/bin/env bash
# Builds the benchmarks and the program (Release) and runs every benchmark, printing their figures and
# collecting them in <build-dir>/bench-figures.txt. Figures never fail the run; only a benchmark that
# cannot run does.
#
#   bench/run.sh [build-dir]      build-bench/ at the top of the tree unless given
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-bench}

# A folder that is already configured keeps its build type and options.
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$(nproc)" --target verdalo verdalo_window bench_refill bench_report bench_rowformat bench_listing \
    bench_pdfwindow bench_pdfwriter bench_startup bench_bare_window bench_timer_display bench_summary bench_shared

figures=$build/bench-figures.txt
: >"$figures"
run() {
    echo "== $*" | tee -a "$figures"
    "$@" 2>&1 | tee -a "$figures"
}

run "$build/bench/bench_refill"
run "$build/bench/bench_listing"
run "$build/bench/bench_listing" --reports
run "$build/bench/bench_pdfwindow"
run "$build/bench/bench_report"
run "$build/bench/bench_pdfwriter"
run "$build/bench/bench_startup"
run "$build/bench/bench_timer_display"
run "$build/bench/bench_rowformat"
run "$build/bench/bench_summary"
if ls /usr/lib/postgresql/*/bin/pg_ctl >/dev/null 2>&1 || [[ -n ${VERDALO_PG_BIN:-} ]]; then
    run "$build/bench/bench_shared"
else
    echo "bench_shared skipped: no PostgreSQL server is installed (apt-get install postgresql-15)" | tee -a "$figures"
fi
if command -v Xvfb >/dev/null; then
    run "$root/bench/timer_cost.sh" "$build/verdalo"
else
    echo "timer_cost.sh skipped: Xvfb is not installed (scripts/deps.sh --test)" | tee -a "$figures"
fi
if command -v gdbus >/dev/null && command -v dbus-run-session >/dev/null; then
    run "$root/bench/cli_status.sh" "$build/verdalo"
else
    echo "cli_status.sh skipped: gdbus or dbus-run-session is not installed" | tee -a "$figures"
fi
echo "figures in $figures"
