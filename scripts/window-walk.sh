#!/usr/bin/env bash
# Walks a fresh install through every screen in a real window under a virtual display,
# pressing with the mouse as a player would: menu, the guided first match (played by the
# built-in player for about five minutes, then given up), its result screen, the chest
# screen with the chest it earned opened, the closet with the new racket chosen, and a match
# played with it. Screenshots of each step land in OUT (default /tmp/spookball-walk).
# The virtual display takes a free number (SPOOKBALL_DISPLAY=N asks for :N, and fails if
# that is taken). Needs a built game (./test.sh or ./play.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/virtual-display.sh
spookball_install_deps xvfb xdotool x11-apps imagemagick

OUT=${1:-/tmp/spookball-walk}
GAME=build/spookball
[ -x "$GAME" ] || { echo "error: $GAME not built; run ./test.sh first" >&2; exit 2; }
rm -rf "$OUT" && mkdir -p "$OUT/data"

# Only what this script started is stopped, by its pid.
game_pid=
trap '[ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true; spookball_stop_display' EXIT
spookball_start_display 800x1100 "$OUT/xvfb.log"
echo "virtual display $DISPLAY"
"$GAME" --autoplay --seed 11 --data-dir "$OUT/data" --events "$OUT/events.jsonl" --no-ads \
    >"$OUT/game.log" 2>&1 &
game_pid=$!

# The 540x960 window sits centred on the 800x1100 display.
ox=130 oy=70
click() {  # x and y as fractions of the window
    xdotool mousemove "$(awk "BEGIN{print int($ox + $1 * 540)}")" \
        "$(awk "BEGIN{print int($oy + $2 * 960)}")"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.08
    xdotool mouseup 1
}
shot() { xwd -root -silent | convert xwd:- -crop 540x960+$ox+$oy "$OUT/$1.png"; }

sleep 5; shot 01_menu
click 0.5 0.76; sleep 1.5; shot 02_difficulty
click 0.5 0.76; sleep 4; shot 03_tutorial
sleep 330; shot 04_play
click 0.907 0.048; sleep 1.5; shot 05_pause
click 0.328 0.406; sleep 9; shot 06_end
click 0.648 0.604; sleep 2.5; shot 07_unlock
click 0.5 0.498; sleep 9; shot 08_chests
click 0.694 0.625; sleep 4; shot 09_chest_screen
click 0.48 0.64; sleep 5; shot 10_opened
click 0.76 0.917; sleep 4; shot 11_closet
# Every tile of every view, left to right: the only owned racket not chosen yet is the new
# one, so it ends up chosen wherever the chest put it.
for view in 0 1 2 3 4 5 6; do
    for tile in "0.33 0.552" "0.67 0.552" "0.33 0.742" "0.67 0.742"; do
        click $tile
        sleep 0.4
    done
    click 0.917 0.648
    sleep 0.8
done
shot 12_closet_end
click 0.667 0.917; sleep 6; shot 13_match
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
game_pid=
grep -o '"scene","name":"[a-z]*"' "$OUT/events.jsonl" | tr '\n' ' '; echo
grep -o '"key":"selected_racket","value":[0-9]*' "$OUT/events.jsonl" | tail -1
echo "screenshots in $OUT"
