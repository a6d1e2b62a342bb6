#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests: its cluster, its socket and its log all live in one
# folder, it listens on that folder's Unix socket only (no TCP port) and trusts every local user.
#
#   pgserver.sh start DIR   makes DIR/data (once) and starts the server; prints its connection URI
#   pgserver.sh stop DIR    stops it fast (running clients are cut off)
#   pgserver.sh uri DIR     prints the URI again
#
# The server refuses to run as root, so under root (as in CI) it runs as "nobody" and DIR is handed over.
set -euo pipefail

command=${1:?usage: pgserver.sh start|stop|uri DIR}
dir=$(realpath -m "${2:?usage: pgserver.sh start|stop|uri DIR}")
bin=${VERDALO_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -x "$bin/pg_ctl" ] || { echo "pgserver.sh: no PostgreSQL server found (apt-get install postgresql-15)" >&2; exit 2; }

as_server() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

uri() { printf 'postgresql:///verdalo?host=%s&user=verdalo\n' "$dir"; }

case $command in
start)
    mkdir -p "$dir"
    [ "$(id -u)" = 0 ] && chown nobody:nogroup "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        as_server "$bin/initdb" -D "$dir/data" -U verdalo --auth=trust --no-sync -E UTF8 --locale=C.UTF-8 \
            >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    # fsync off: a test server's data need not outlive a power cut, and tests run many times faster.
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses= -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    if ! "$bin/psql" -h "$dir" -U verdalo -d postgres -XAtqc "SELECT 1 FROM pg_database WHERE datname='verdalo'" |
        grep -q 1; then
        "$bin/createdb" -h "$dir" -U verdalo verdalo
    fi
    uri
    ;;
stop)
    [ -f "$dir/data/postmaster.pid" ] || exit 0
    as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null
    ;;
uri)
    uri
    ;;
*)
    echo "pgserver.sh: unknown command $command" >&2
    exit 2
    ;;
esac
