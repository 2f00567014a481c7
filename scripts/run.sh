#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on the saved state. No "--demo": the
# first start without a state file opens the demo data anyway, and later starts keep the seller's work.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: starting offscreen." >&2
    export QT_QPA_PLATFORM=offscreen
fi
exec build/tarvello "$@"
