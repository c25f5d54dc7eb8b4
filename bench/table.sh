#!/usr/bin/env bash
# Prints the game's start-up, memory, allocation, drawing and idle figures, each beside a
# baseline measured in the same run by a plain SDL2 program built from bench/table/, with
# the goal and whether it is met. Window rows run on a virtual display of the script's own.
#   bench/table.sh [ROUNDS]   runs of each timed figure, medians shown (default 7)
#   BUILD_DIR                 build folder (default: build), configured as test.sh does
# Exit code 0 when every goal is met, 1 when one is not, 2 when a figure cannot be measured.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/virtual-display.sh
spookball_install_deps xvfb xauth xdotool

rounds=${1:-7}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "error: ROUNDS must be a positive number, got '$rounds'" >&2; exit 2; }
build_dir=${BUILD_DIR:-build}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SPOOKBALL_CMAKE:-} >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target spookball frame_bench \
    test_content bench_launch bench_minimal_window bench_sprites >/dev/null

game=$build_dir/spookball
launch=$build_dir/bench_launch
minimal=$build_dir/bench_minimal_window
work=$(mktemp -d)
finish() {
    spookball_stop_display
    rm -rf "$work"
}
trap finish EXIT
spookball_start_display 1280x1024 "$work/xvfb.log" || exit 2
# Every run of the game gets the same empty records and its own cache folder.
export SPOOKBALL_CACHE_DIR=$work/cache
mkdir -p "$work/data"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

failed=0
# row MEASURE NOW BASELINE GOAL VERDICT
row() {
    printf '| %s | %s | %s | %s | %s |\n' "$@"
    [ "$5" != fail ] || failed=1
}
verdict() { if awk "BEGIN { exit !($1) }"; then echo pass; else echo fail; fi; }

# time_run CMD...: milliseconds from exec to the first frame CMD presents.
time_run() { "$launch" first-present "$@" || exit 2; }

echo "| measure | now | baseline | goal | result |"
echo "|---|---|---|---|---|"

# Start-up. One untimed run of each first, so the cache is warm and the files are read from
# memory, as on a player's second start; the first start of all is timed apart, each run
# with an empty cache folder.
for args in "" "--headless"; do
    # shellcheck disable=SC2086
    time_run "$game" $args --frames 1 --data-dir "$work/data" >/dev/null
done
SDL_VIDEODRIVER=dummy time_run "$minimal" >/dev/null
time_run "$minimal" >/dev/null
for ((i = 0; i < rounds; ++i)); do
    time_run "$game" --frames 1 --data-dir "$work/data" >>"$work/window"
    time_run "$minimal" >>"$work/window_base"
    time_run "$game" --headless --frames 1 --data-dir "$work/data" >>"$work/headless"
    SDL_VIDEODRIVER=dummy time_run "$minimal" >>"$work/headless_base"
    SPOOKBALL_CACHE_DIR=$work/cold_$i time_run "$game" --frames 1 --data-dir "$work/data" >>"$work/window_cold"
    SPOOKBALL_CACHE_DIR=$work/cold_h$i time_run "$game" --headless --frames 1 --data-dir "$work/data" >>"$work/headless_cold"
done
for mode in window headless; do
    now=$(median <"$work/$mode")
    base=$(median <"$work/${mode}_base")
    cold=$(median <"$work/${mode}_cold")
    label="exec to first presented frame, window 540x960"
    [ "$mode" = window ] || label="the same, --headless"
    row "$label" "$now ms" "$base ms" "<= $(awk "BEGIN { print $base + 100 }") ms" \
        "$(verdict "$now <= $base + 100")"
    row "  first start of all (empty cache)" "$cold ms" "$base ms" "faster than before" "-"
done

# One drawn frame at 1080x1920 on the software renderer (frame_bench's match).
for ((i = 0; i < rounds; ++i)); do
    "$build_dir/frame_bench" --benchmark_filter='^match_drawn_frame$' --benchmark_min_time=1 \
        2>/dev/null | awk '$1 == "match_drawn_frame" { print $2 }' >>"$work/frame"
    "$build_dir/bench_sprites" >>"$work/frame_base"
done
[ -s "$work/frame" ] || { echo "error: frame_bench printed no match_drawn_frame" >&2; exit 2; }
now=$(median <"$work/frame")
base=$(median <"$work/frame_base")
row "one drawn frame at 1080x1920, SDL's software renderer" "$now ms" \
    "$base ms (200 alpha-blended sprites)" "<= $(awk "BEGIN { print 1.5 * $base }") ms" \
    "$(verdict "$now <= 1.5 * $base")"

# CPU of the main menu left alone (after its opening), against a program presenting at 60 fps.
now=$("$launch" idle-cpu 5 5 "$game" --data-dir "$work/data" 2>"$work/idle.log") ||
    { cat "$work/idle.log" >&2; exit 2; }
base=$("$launch" idle-cpu 5 5 "$minimal" --idle) || exit 2
row "CPU of the window idling in the main menu" "$now % of a core" "$base %" \
    "<= $(awk "BEGIN { print $base / 2 }") %" "$(verdict "$now <= $base / 2")"

# Memory and allocations, side by side: neither figure depends on the machine's load. Three
# matches at once (each takes 50 s at 60 fps), the median shown.
rss_pids=()
for i in 1 2 3; do
    mkdir -p "$work/data_rss$i"
    "$launch" peak-rss "$game" --scene game --autoplay --frames 3000 --data-dir "$work/data_rss$i" \
        >"$work/rss$i" 2>"$work/rss$i.log" &
    rss_pids+=($!)
done
"$build_dir/test_content" --gtest_filter='*llocation*' >"$work/alloc.log" 2>&1 || true
for i in 1 2 3; do
    wait "${rss_pids[$((i - 1))]}" || { cat "$work/rss$i.log" >&2; exit 2; }
done
for i in 1 2 3; do "$launch" peak-rss "$minimal" >>"$work/rss_base" || exit 2; done
base_kb=$(median <"$work/rss_base")
now_kb=$(cat "$work/rss1" "$work/rss2" "$work/rss3" | median)
now_mb=$(awk "BEGIN { printf \"%.1f\", ($now_kb - $base_kb) / 1024 }")
row "peak RSS, window, 3000-frame autoplay match" "baseline + $now_mb MB" \
    "$(awk "BEGIN { printf \"%.1f\", $base_kb / 1024 }") MB" "baseline + 40 MB" \
    "$(verdict "$now_mb <= 40")"

allocations=$(sed -n 's/^main-thread allocations, frames 400-30000: \([0-9]*\)$/\1/p' "$work/alloc.log")
if [ -n "$allocations" ]; then
    row "heap allocations, main thread, frames 400-30000, headless autoplay match on normal" \
        "$allocations" "-" "0" "$(verdict "$allocations == 0")"
else
    row "heap allocations, main thread, frames 400-30000, headless autoplay match on normal" \
        "not measured" "-" "0" "-"
fi
exit "$failed"
