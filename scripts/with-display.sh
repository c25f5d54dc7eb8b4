#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X display of its own: Xvfb on the first free
# display number from SPOOKBALL_DISPLAY (default 90), stopped (by its pid) when the command
# ends. The command's exit code is the script's. CI runs the test suite through it, so the
# window tests have a display.
#   scripts/with-display.sh ./test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
spookball_install_deps xvfb xauth

number=${SPOOKBALL_DISPLAY:-90}
xvfb_pid=
stop_display() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_display EXIT
for _ in $(seq 20); do
    if [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; then
        number=$((number + 1))
        continue
    fi
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # Ours once its socket is there and it is still running; another server that took the
    # number first makes ours exit, and the next number is tried.
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$number" ]; then
        break
    fi
    stop_display
    xvfb_pid=
    number=$((number + 1))
done
if [ -z "$xvfb_pid" ]; then
    echo "error: could not start a virtual display" >&2
    exit 2
fi
echo "virtual display :$number (Xvfb pid $xvfb_pid)"
DISPLAY=":$number" "$@"
