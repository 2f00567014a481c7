#!/bin/sh
# Runs a test binary on a private D-Bus session bus, so the services it registers (a stand-in for
# the desktop's notification service) and the calls it makes never reach the developer's desktop.
set -eu
if [ "$#" -lt 1 ]; then
    echo "usage: $0 <test binary> [args...]" >&2
    exit 2
fi
if ! command -v dbus-run-session >/dev/null 2>&1; then
    echo "with-session-bus: dbus-run-session is not installed" >&2
    exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/run"
export XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CONFIG_HOME="$scratch/home/.config"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
# Offscreen, unless with-xvfb.sh handed over a display of the test's own.
if [ -n "${TARVELLO_TEST_DISPLAY:-}" ]; then
    export DISPLAY="$TARVELLO_TEST_DISPLAY"
    export QT_QPA_PLATFORM=xcb
else
    unset DISPLAY
    export QT_QPA_PLATFORM=offscreen
fi
# A bus that starts no services of its own: whatever notification daemon the machine has installed
# stays out of it, so "no notification service" really means none.
. "$(dirname "$0")/private-session-bus.sh"
write_bus_config "$scratch/bus.conf" "$scratch/run"
dbus-run-session --config-file="$scratch/bus.conf" -- "$@"
