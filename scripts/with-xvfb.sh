#!/usr/bin/env bash
# Runs a command on a real X server: an Xvfb of its own on a free display (2560x1600, 24 bits,
# no TCP), with DISPLAY and QT_QPA_PLATFORM=xcb set for the command, stopped afterwards whatever
# way the command ends. The command's exit status is the script's.
#   scripts/with-xvfb.sh build/test/bin/test_app --gtest_filter='WindowBuffers*'
set -euo pipefail

command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks the display itself (-displayfd), so two runs side by side never take the same one.
fdfile=$(mktemp)
exec 3>"$fdfile"
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
display=
for _ in $(seq 100); do
    display=$(tr -d '[:space:]' <"$fdfile")
    [ -n "$display" ] && [ -e "/tmp/.X11-unix/X${display}" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
rm -f "$fdfile"
[ -n "$display" ] && [ -e "/tmp/.X11-unix/X${display}" ] ||
    { echo "Xvfb did not start" >&2; exit 1; }

status=0
env DISPLAY=":${display}" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
