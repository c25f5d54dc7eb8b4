#!/usr/bin/env bash
# Walks a fresh install through every screen in a real window under a virtual display,
# pressing with the mouse as a player would: menu, the guided first match (played by the
# built-in player for about five minutes, then given up), its result screen, the chest
# screen with the chest it earned opened, the closet with the new racket chosen, and a match
# played with it. Screenshots of each step land in OUT (default /tmp/spookball-walk).
# The virtual display takes a free number (SPOOKBALL_DISPLAY=N asks for :N, and fails if
# that is taken). Needs a built game (./test.sh or ./play.sh builds it). It then checks what
# it walked: the game still running at the end, every screenshot taken and no two alike, the
# screens in order, the guided match recorded as played and a new racket chosen; exit code 1
# if not.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/virtual-display.sh
spookball_install_deps xvfb xdotool x11-apps imagemagick

OUT=${1:-/tmp/spookball-walk}
GAME=${SPOOKBALL_GAME:-build/spookball}
[ -x "$GAME" ] || { echo "error: $GAME not built; run ./test.sh first" >&2; exit 2; }
rm -rf "$OUT" && mkdir -p "$OUT/data"

# Only what this script started is stopped, by its pid.
game_pid=
trap '[ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true; spookball_stop_display' EXIT
spookball_start_display 800x1100 "$OUT/xvfb.log"
echo "virtual display $DISPLAY"
# Ten minutes of frames at most: the walk takes about seven.
"$GAME" --autoplay --seed 11 --frames 36000 --data-dir "$OUT/data" --events "$OUT/events.jsonl" \
    --no-ads >"$OUT/game.log" 2>&1 &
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
# What the walk must have done, checked before the game is stopped.
failures=0
fail() { echo "walk check failed: $*" >&2; failures=$((failures + 1)); }
kill -0 "$game_pid" 2>/dev/null || fail "the game was no longer running at the end of the walk"
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
game_pid=

shots=(01_menu 02_difficulty 03_tutorial 04_play 05_pause 06_end 07_unlock 08_chests
    09_chest_screen 10_opened 11_closet 12_closet_end 13_match)
for shot in "${shots[@]}"; do
    [ -s "$OUT/$shot.png" ] || fail "no screenshot $shot"
done
for ((i = 1; i < ${#shots[@]}; i++)); do
    if cmp -s "$OUT/${shots[i - 1]}.png" "$OUT/${shots[i]}.png"; then
        fail "${shots[i]} shows the same as ${shots[i - 1]}: the press changed nothing"
    fi
done
scenes=$(grep -o '"scene","name":"[a-z_]*"' "$OUT/events.jsonl" | grep -v '"music"' |
    sed 's/.*"name":"\([a-z_]*\)"/\1/' | tr '\n' ' ')
echo "scenes: $scenes"
[ "$scenes" = "menu game chest closet game " ] || fail "the screens were not menu, game, chest, closet, game"
grep -q '"key":"tutorial_played","value":1' "$OUT/events.jsonl" ||
    fail "the guided match was not recorded as played"
racket=$(grep -o '"key":"selected_racket","value":[0-9]*' "$OUT/events.jsonl" | tail -1 |
    sed 's/.*://')
echo "selected racket: ${racket:-none}"
[ -n "$racket" ] && [ "$racket" != 0 ] || fail "no new racket was chosen in the closet"
echo "screenshots in $OUT"
if [ "$failures" -gt 0 ]; then
    echo "window walk: $failures check(s) failed" >&2
    exit 1
fi
echo "window walk: every check passed"
