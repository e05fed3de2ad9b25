#!/usr/bin/env bash
# Runs the benchmark program twice: on the offscreen platform, then on a real X server (an Xvfb
# of its own, on a free display, stopped afterwards). A benchmark that reports an error (a
# window step that painted nothing) fails the run. Arguments go to the benchmark program, e.g.
#   scripts/run-bench.sh build/release/bin/velquin_bench --benchmark_filter=FractionEdit
set -euo pipefail

bench=$1
shift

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

command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }
display=
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "no free X display for Xvfb" >&2; exit 1; }
Xvfb ":${display}" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X${display}" ] || { echo "Xvfb did not start on :${display}" >&2; exit 1; }
run "X (Xvfb :${display})" env QT_QPA_PLATFORM=xcb DISPLAY=":${display}"
