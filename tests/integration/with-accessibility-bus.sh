#!/bin/sh
# Runs a test binary where a screen reader would meet the program: the display and private session
# bus of with-xvfb.sh (the toolkit speaks to the accessibility bus only from a real window system),
# with the accessibility bus of at-spi2-core (at-spi-bus-launcher, which starts the registry)
# started on it. Nothing reaches the developer's desktop or their screen reader.
set -eu
if [ "$#" -lt 1 ]; then
    echo "usage: $0 <test binary> [args...]" >&2
    exit 2
fi
launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$launcher" ]; then
    echo "with-accessibility-bus: $launcher is not installed (at-spi2-core)" >&2
    exit 1
fi
# The accessibility bus is the one the launcher starts here, never the desktop's.
unset AT_SPI_BUS_ADDRESS
exec "$(dirname "$0")/with-xvfb.sh" sh -c '
    "$0" --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    status=0
    "$@" || status=$?
    kill "$launcher" 2>/dev/null
    exit "$status"
' "$launcher" "$@"
