# Sourced by the build scripts. build_jobs prints how many compilers to run at once: one per core, but at
# most one per 2 GiB of memory (a Qt source can take more than 1 GiB, more under the sanitizers) and never
# more than 8.
build_jobs() {
    local jobs mem_gib
    jobs=$(nproc)
    mem_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
    if ((mem_gib / 2 < jobs)); then jobs=$((mem_gib / 2)); fi
    if ((jobs > 8)); then jobs=8; fi
    if ((jobs < 1)); then jobs=1; fi
    echo "$jobs"
}
