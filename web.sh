#!/usr/bin/env bash
# The browser build. Installs what is missing (emscripten, Chromium for the tests), builds
# the libraries from the distribution's source packages once (cached), then the game into
# build-web/site/: plain static files that any static web host can serve.
#
#   ./web.sh                 build
#   ./web.sh serve [PORT]    build, then serve build-web/site on http://127.0.0.1:PORT (8080)
#   ./web.sh test            build, then run the browser tests (tests/web) in headless Chromium
#   ./web.sh budget          build, then measure download size, first frame and frame times
#
#   SPOOKBALL_WEB_CACHE  where the built libraries are kept (default ~/.cache/spookball-web)
#   SPOOKBALL_NATIVE     the native game the tests compare a seeded run with (default
#                        build/spookball, skipped when missing; when set, it must exist)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/web-deps.sh

command=${1:-build}
case "$command" in
    build | serve | test | budget) ;;
    -h | --help)
        sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "web.sh: unknown command '$command' (build, serve, test, budget)" >&2
        exit 2
        ;;
esac

spookball_web_deps
export NODE_PATH=/usr/share/nodejs

out=build-web
site=$out/site
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$out"
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$SPOOKBALL_WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$SPOOKBALL_WEB_PREFIX" \
    -DSPOOKBALL_TESTS=OFF -DSPOOKBALL_BENCH=OFF >"$out/configure.log" 2>&1 || {
    cat "$out/configure.log" >&2
    exit 1
}
cmake --build "$out/cmake" -j "$jobs" --target spookball

# The site: the program, the page, its manifest, icons and offline worker.
rm -rf "$site.new"
mkdir -p "$site.new/icons"
cp "$out/cmake/spookball.js" "$out/cmake/spookball.wasm" "$out/cmake/spookball.data" "$site.new/"
node scripts/web-site.mjs web "$site.new"
rm -rf "$site"
mv "$site.new" "$site"
echo "web: $site ($(du -sh "$site" | cut -f1))"

case "$command" in
    serve)
        exec node scripts/web-serve.mjs "$site" "${2:-8080}"
        ;;
    test)
        exec bash tests/web/run.sh "$site"
        ;;
    budget)
        exec bash tests/web/run.sh "$site" --budget
        ;;
esac
