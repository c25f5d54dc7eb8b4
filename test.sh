#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test through CTest.
#   BUILD_DIR        build folder (default: build)
#   SPOOKBALL_CMAKE  extra CMake arguments (the CI adds sanitizers with these)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
# librsvg2-bin: rsvg-convert, the reference renderer the art's tests compare the sprites with.
# libxtst-dev: the window tests drive the window through the X server's test extension.
# xdotool: the display script's test asks the X servers it starts for their screens.
# desktop-file-utils, appstream: the install test validates the menu entry and metainfo;
# dpkg-dev: CPack reads the .deb's dependencies off the program with dpkg-shlibdeps.
spookball_install_deps librsvg2-bin libxtst-dev xdotool desktop-file-utils appstream dpkg-dev

build_dir=${BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SPOOKBALL_CMAKE:-} >/dev/null
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs"
