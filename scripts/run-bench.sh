#!/usr/bin/env bash
# Runs the benchmark program twice: on the offscreen platform, then on a real X server (an Xvfb
# of its own, on a free display, stopped afterwards). The patient database benchmarks on a server
# get a throwaway loopback PostgreSQL cluster of their own (scripts/test-servers.sh), stopped and
# removed afterwards, unless VELQUIN_BENCH_PG_ENV already names a server's description. A
# benchmark that reports an error (a window step that painted nothing, a server it could not
# reach) fails the run. Arguments go to the benchmark program, e.g.
#   scripts/run-bench.sh build/release/bin/velquin_bench --benchmark_filter=FractionEdit
set -euo pipefail

bench=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

# Everything this run started, stopped whatever way it ends.
servers=
cleanup() {
    if [ -n "$servers" ]; then
        bash "$here/test-servers.sh" stop "$servers" >/dev/null 2>&1 || true
        rm -rf "$servers"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${VELQUIN_BENCH_PG_ENV:-}" ]; then
    servers=$(mktemp -d /tmp/velquin-bench-servers.XXXXXX)
    bash "$here/test-servers.sh" pg-start "$servers" ||
        { echo "could not start the PostgreSQL server the benchmarks use" >&2; exit 1; }
    export VELQUIN_BENCH_PG_ENV="$servers/pg.env"
fi

run() {
    local platform=$1
    shift
    local log
    log=$(mktemp)
    echo "== velquin_bench on the ${platform} platform"
    if ! "$@" "$bench" "${BENCH_ARGS[@]}" 2>&1 | tee "$log"; then
        rm -f "$log"
        echo "velquin_bench failed on the ${platform} platform" >&2
        return 1
    fi
    if grep -q "ERROR OCCURRED" "$log"; then
        rm -f "$log"
        echo "a benchmark reported an error on the ${platform} platform" >&2
        return 1
    fi
    rm -f "$log"
}

BENCH_ARGS=("$@")
run offscreen env QT_QPA_PLATFORM=offscreen

run "X (an Xvfb of its own)" bash "$here/with-xvfb.sh"
