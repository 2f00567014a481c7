#!/bin/sh
# Runs a test binary where a screen reader would meet the program: a private D-Bus session with
# the accessibility bus of at-spi2-core (at-spi-bus-launcher, which starts the registry), and a
# virtual X display of its own, since the toolkit speaks to the accessibility bus only from a real
# window system. Nothing reaches the developer's desktop or their screen reader.
set -eu
if [ "$#" -lt 1 ]; then
    echo "usage: $0 <test binary> [args...]" >&2
    exit 2
fi
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session Xvfb "$launcher"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-accessibility-bus: $tool is not installed (at-spi2-core, xvfb, dbus-daemon)" >&2
        exit 1
    fi
done
scratch=$(mktemp -d)
mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/run"
export XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CONFIG_HOME="$scratch/home/.config"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# A display number Xvfb picks itself, so parallel runs never meet.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1366x768x24 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT INT TERM
for _ in $(seq 1 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
    echo "with-accessibility-bus: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(cat "$scratch/display")"

# A session bus that starts no services of its own: the accessibility bus is the one started here,
# and no secret service gets started under the display (a locked keyring would open a prompt).
. "$(dirname "$0")/private-session-bus.sh"
write_bus_config "$scratch/bus.conf" "$scratch/run"
dbus-run-session --config-file="$scratch/bus.conf" -- sh -c '
    "$0" --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    "$@"
    status=$?
    kill "$launcher" 2>/dev/null
    exit "$status"
' "$launcher" "$@"
