#!/usr/bin/env bash
# Prints a digest of what seeded headless runs show and log: a match on each difficulty,
# the guided match, the fresh-install walk through every screen, and each scene that can be
# started. A change meant to keep behaviour (a rename, a refactoring) must print the same
# lines before and after. Needs a built game (./test.sh builds it).
#   scripts/fingerprint.sh [OUT]   keeps the runs' files in OUT (default: a temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=${GAME:-build/spookball}
[ -x "$GAME" ] || { echo "error: $GAME not built; run ./test.sh first" >&2; exit 2; }
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"

# run NAME FRAMES ARGS...: a headless run in a fresh data folder with screenshots every
# 997 frames (an odd step, so the shots fall on different phases of every animation).
run() {
    local name=$1 frames=$2
    shift 2
    local dir="$OUT/$name" shots=()
    rm -rf "$dir" && mkdir -p "$dir/data"
    for ((f = 1; f <= frames; f += 997)); do shots+=(--screenshot "$f:$dir/shot_$f.png"); done
    "$GAME" --headless --seed 7 --frames "$frames" --data-dir "$dir/data" \
        --events "$dir/events.jsonl" "${shots[@]}" "$@" >"$dir/log.txt" 2>&1
    (cd "$dir" && shopt -s nullglob && sha256sum events.jsonl shot_*.png data/* | sed "s|  |  $name/|")
}

{
    run match_easy 9000 --scene game --difficulty 0 --autoplay
    run match_normal 30000 --scene game --difficulty 1 --autoplay
    run match_hard 9000 --scene game --difficulty 2 --autoplay
    run tutorial 6000 --scene game --tutorial --autoplay
    run walk 23400 --autoplay --input tests/walks/fresh_install.txt
    for scene in menu chest closet chest_window figures widgets sandbox effects hud arena \
        settings_sample; do
        run "scene_$scene" 1200 --scene "$scene"
    done
} | tee "$OUT/digest.txt"
echo "digest of all: $(sha256sum <"$OUT/digest.txt" | cut -c1-16)"
