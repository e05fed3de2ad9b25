#!/usr/bin/env bash
# Runs a command with a screen reader's bus: a private D-Bus session (dbus-run-session) with the
# accessibility bus started in it, and Qt told to serve it (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1).
# Run it inside scripts/with-xvfb.sh, which gives the display:
#   scripts/with-xvfb.sh scripts/with-atspi.sh /usr/bin/python3 tests/app/ScreenReaderOverAtSpi.py build/test/bin/velquin
set -euo pipefail

launcher=/usr/libexec/at-spi-bus-launcher
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is not installed (dbus-daemon)" >&2; exit 1; }
[ -x "$launcher" ] || { echo "$launcher is not installed (at-spi2-core)" >&2; exit 1; }

if [ -z "${VELQUIN_IN_ATSPI_SESSION:-}" ]; then
    exec env VELQUIN_IN_ATSPI_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

"$launcher" --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null || true; wait "$bus" 2>/dev/null || true' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"
