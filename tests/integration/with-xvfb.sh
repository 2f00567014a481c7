#!/bin/sh
# Runs a test binary on an X display of its own (Xvfb, on the first free display number) and a
# private D-Bus session bus: for what only a real window system has, such as a tray icon, without
# reaching the developer's desktop. Never for the secret service: with a display, a locked keyring
# opens a password prompt that nobody answers.
set -eu
if [ "$#" -lt 1 ]; then
    echo "usage: $0 <test binary> [args...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb: Xvfb is not installed" >&2
    exit 1
fi
scratch=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1366x768x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT INT TERM
# Xvfb writes the display number it took once it accepts clients.
tries=0
while [ ! -s "$scratch/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start" >&2
        cat "$scratch/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
status=0
TARVELLO_TEST_DISPLAY=":$(head -n1 "$scratch/display")" "$(dirname "$0")/with-session-bus.sh" "$@" || status=$?
exit "$status"
