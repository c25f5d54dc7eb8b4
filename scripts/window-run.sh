#!/usr/bin/env bash
# A short run in a real window under a virtual display: the menu, then a match played by the
# built-in player for a few seconds (tests/walks/menu_and_match.txt), ended by --frames as a
# player quitting would. CI runs it with the sanitizer build. Fails when the game does not
# exit cleanly or never reaches the match.
#   scripts/window-run.sh [GAME]    the game to run (default build/spookball)
# The window draws with SDL's software renderer, so no GL driver is loaded: one unloaded at
# exit leaves blocks LeakSanitizer can neither scan nor name. The only leak left to suppress
# is D-Bus's (.ci/lsan-suppressions.txt names the third-party libraries, nothing of ours).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
spookball_install_deps xvfb

GAME=${1:-build/spookball}
[ -x "$GAME" ] || { echo "error: $GAME not built" >&2; exit 2; }
out=$(mktemp -d)
display_pid=
trap '[ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null; rm -rf "$out"' EXIT

# A display number nothing uses: no socket or lock file, and a server of our own that comes
# up there (one that cannot listen because another answers on it exits, and the next is tried).
for n in $(seq 120 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 600x1000x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    display_pid=$!
    for _ in $(seq 50); do
        [ -S "/tmp/.X11-unix/X$n" ] || ! kill -0 "$display_pid" 2>/dev/null && break
        sleep 0.1
    done
    kill -0 "$display_pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ] && break
    kill "$display_pid" 2>/dev/null || true
    display_pid=
done
[ -n "$display_pid" ] || { echo "error: no free display for Xvfb" >&2; exit 2; }

status=0
DISPLAY=":$n" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ALSOFT_DRIVERS=null \
    LSAN_OPTIONS="suppressions=$PWD/.ci/lsan-suppressions.txt:print_suppressions=0" \
    "$GAME" --autoplay --seed 5 --frames 900 --no-ads --input tests/walks/menu_and_match.txt \
    --data-dir "$out/data" --events "$out/events.jsonl" >/dev/null 2>"$out/err" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '"event":"state","name":"play"' "$out/events.jsonl"; then
    cat "$out/err" >&2
    echo "error: the window run failed (exit code $status) or never reached the match" >&2
    exit 1
fi
echo "window run: menu and match on display :$n, exit code 0"
