#!/usr/bin/env bash
# Records what the game sounds like and prints its figures: 20 s of the menu, then two minutes
# of the match it starts (easy, as on a fresh install, played by the built-in player), one
# seeded run in a window on a virtual display with OpenAL Soft's wave writer as the sound
# device (a headless run opens no sound device). A short headless run first plays the guided
# first match, so the recorded one is an ordinary match. Volumes are a fresh install's: both
# at their maximum. Needs a built game (./test.sh builds it).
#   bench/sound_mix.sh [OUT]     keeps the recording (mix.wav) and the runs' files in OUT
#   BUILD_DIR                    where the game and sound_mix are (default: build)
#   MENU_FRAMES, MATCH_FRAMES    frames of menu and of match at 60 a second (1200, 7200)
#   OUTPUT_LIMITER=0             records with OpenAL Soft's output limiter off, as a device
#                                without one (the browser's) plays: the mix's own headroom
# Prints, for the menu and the match (the events log tells where the match starts), the
# whole recording and the synthesised music track alone: peak in dBFS, samples at or above
# -0.1 dBFS and how many times the output got there, RMS in dBFS, the left/right correlation
# and the share of the energy below 250 Hz; then the match's loudness against the menu's.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
GAME=$BUILD_DIR/spookball
METER=$BUILD_DIR/sound_mix
for tool in "$GAME" "$METER"; do
    [ -x "$tool" ] || { echo "error: $tool not built; run ./test.sh first" >&2; exit 2; }
done

out=${1:-}
if [ -z "$out" ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

menu_frames=${MENU_FRAMES:-1200}
match_frames=${MATCH_FRAMES:-7200}

# The runs happen in a second call of this script, on a virtual display of its own.
if [ -n "${SOUND_MIX_RECORD:-}" ]; then
    data="$out/data" input="$out/input.txt"
    rm -rf "$data" "$out/mix.wav" && mkdir -p "$data"
    # Play opens the difficulty choice, Play there starts the match.
    printf '%s touch_down 1 0.5 0.76\n%s touch_up 1\n' 200 204 300 304 >"$input"
    "$GAME" --headless --seed 7 --frames 400 --no-ads --data-dir "$data" --input "$input" \
        >"$out/first-log.txt" 2>&1 ||
        { cat "$out/first-log.txt" >&2; echo "error: the guided first match failed" >&2; exit 1; }
    printf '%s touch_down 1 0.5 0.76\n%s touch_up 1\n' "$menu_frames" $((menu_frames + 4)) \
        $((menu_frames + 100)) $((menu_frames + 104)) >"$input"
    printf '[wave]\nfile = %s\n' "$out/mix.wav" >"$out/alsoft.conf"
    [ "${OUTPUT_LIMITER:-1}" = 0 ] && printf '[general]\noutput-limiter = false\n' >>"$out/alsoft.conf"
    # A small window: the software renderer keeps up with 60 frames a second on a busy machine.
    ALSOFT_DRIVERS=wave ALSOFT_CONF="$out/alsoft.conf" SDL_RENDER_DRIVER=software \
        "$GAME" --seed 7 --frames $((menu_frames + 100 + match_frames)) --no-ads --autoplay \
        --window 270x480 \
        --data-dir "$data" --input "$input" --events "$out/events.jsonl" >"$out/log.txt" 2>&1 ||
        { cat "$out/log.txt" >&2; echo "error: the recorded run failed" >&2; exit 1; }
    exit 0
fi
out=$(cd "$out" && pwd)
SOUND_MIX_RECORD=1 scripts/with-display.sh "$0" "$out" >/dev/null
[ -s "$out/mix.wav" ] || { echo "error: nothing was recorded ($out/mix.wav)" >&2; exit 1; }
# The match's section starts with the frame its scene loads.
match_frame=$(grep -m1 '"event":"scene","name":"game"' "$out/events.jsonl" |
    sed -E 's/.*"frame":([0-9]+).*/\1/') ||
    { echo "error: the recorded run never reached the match ($out/events.jsonl)" >&2; exit 1; }
"$METER" "$out/mix.wav" --run-frames $((menu_frames + 100 + match_frames)) menu@1 \
    "match@$match_frame"
