#!/usr/bin/env bash
# Installs what the build needs, builds an optimised game and starts it in a window.
# Arguments are passed to the game (see ./build-release/spookball --help).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
spookball_install_deps

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "spookball: no display to open a window on; run ./build-release/spookball --headless instead" >&2
    exit 2
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPOOKBALL_TESTS=OFF -DSPOOKBALL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)" --target spookball
exec ./build-release/spookball "$@"
