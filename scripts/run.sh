#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: starting offscreen." >&2
    export QT_QPA_PLATFORM=offscreen
fi
exec build/tarvello --demo "$@"
