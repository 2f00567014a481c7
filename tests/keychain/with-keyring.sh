#!/bin/sh
# Runs a test binary against a real gnome-keyring in a private D-Bus session, so the secret
# service it talks to is a throwaway one. Never under Xvfb: with a display, a locked keyring
# would open a password prompt and the test would hang.
set -eu
if [ "$#" -lt 1 ]; then
    echo "usage: $0 <test binary> [args...]" >&2
    exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-keyring: $tool is not installed" >&2
        exit 1
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/run"
export XDG_DATA_HOME="$scratch/home/.local/share"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=offscreen
dbus-run-session -- sh -c '
    printf %s throwaway-password | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$@"
' sh "$@"
