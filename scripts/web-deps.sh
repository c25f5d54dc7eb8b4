#!/usr/bin/env bash
# The browser build's toolchain and libraries. Sourced by web.sh.
#
# spookball_web_deps installs emscripten (and what the page tests need) from the
# distribution, fetches the distribution's source packages of SDL2, SDL2_image, SDL2_ttf,
# FreeType and Box2D with apt-get source, and builds them for wasm into a prefix in the
# cache folder. The prefix is keyed by the compiler, the source versions and this file, so
# a later build (or another clone on the same machine) reuses it. GLM and toml++ are
# header-only: the prefix gets copies of just their headers. OpenAL comes with emscripten.
#
# Sets SPOOKBALL_WEB_PREFIX to the finished prefix.
#   SPOOKBALL_WEB_CACHE  cache folder (default: ~/.cache/spookball-web)
set -euo pipefail

SPOOKBALL_WEB_PACKAGES=(emscripten chromium librsvg2-bin libglm-dev libtomlplusplus-dev cmake ninja-build
    dpkg-dev)
SPOOKBALL_WEB_SOURCES=(libsdl2 libsdl2-image libsdl2-ttf freetype box2d)
# Every object of the game and the libraries is built with the same exception model.
SPOOKBALL_WEB_CFLAGS="-O2"
SPOOKBALL_WEB_CXXFLAGS="-O2 -fwasm-exceptions"
# How each library is configured (CMake options). These, the flags, the compiler and the
# source versions make the cache key: a change to any of them builds the libraries anew.
SPOOKBALL_WEB_SDL2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
    -DSDL_THREADS=OFF)
SPOOKBALL_WEB_FREETYPE=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
SPOOKBALL_WEB_BOX2D=(-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
    -DBOX2D_BUILD_DOCS=OFF)
SPOOKBALL_WEB_SDL2_TTF=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)
# SVG through its own nanosvg copy, PNG through stb_image; nothing else is needed.
SPOOKBALL_WEB_SDL2_IMAGE=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF)
# The options every library gets (see spookball_web_cmake).
SPOOKBALL_WEB_COMMON="Release STATIC_LIBRARY BUILD_SHARED_LIBS=OFF"

spookball_web_log() {
    echo "web: $*" >&2
}

spookball_web_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        spookball_web_log "needs root for: $* (install it or get sudo)"
        return 2
    fi
}

# apt-get source needs deb-src entries; when none is configured, add them for the
# machine's own Debian sources (same mirrors and suites).
spookball_web_add_deb_src() {
    if apt-get source --print-uris "${SPOOKBALL_WEB_SOURCES[0]}" >/dev/null 2>&1 &&
        [ -n "$(apt-get source --print-uris "${SPOOKBALL_WEB_SOURCES[0]}" 2>/dev/null |
            grep '\.dsc')" ]; then
        return 0
    fi
    local out=/etc/apt/sources.list.d/spookball-deb-src
    local stanzas="" file
    # deb822 files: copy each Debian stanza with its type turned into deb-src.
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        stanzas+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
            /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
                sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file")
        stanzas+=$'\n'
    done
    local lines=""
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        lines+=$(sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$file")
        lines+=$'\n'
    done
    if [ -z "${stanzas//[$'\n ']/}" ] && [ -z "${lines//[$'\n ']/}" ]; then
        spookball_web_log "no Debian apt sources found to add deb-src entries for"
        return 2
    fi
    spookball_web_log "adding deb-src entries for the machine's Debian sources"
    if [ -n "${stanzas//[$'\n ']/}" ]; then
        printf '%s\n' "$stanzas" | spookball_web_root tee "$out.sources" >/dev/null
    fi
    if [ -n "${lines//[$'\n ']/}" ]; then
        printf '%s\n' "$lines" | spookball_web_root tee "$out.list" >/dev/null
    fi
    spookball_web_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Names of the source packages' .dsc files: they carry the versions that go into the key.
spookball_web_source_ids() {
    apt-get source --print-uris "${SPOOKBALL_WEB_SOURCES[@]}" 2>/dev/null |
        grep -o "[^/' ]*\.dsc" | sort
}

spookball_web_cmake() {
    local name=$1 src=$2 prefix=$3
    shift 3
    local build="$SPOOKBALL_WEB_WORK/build-$name"
    rm -rf "$build"
    spookball_web_log "building $name"
    NODE_PATH=/usr/share/nodejs emcmake cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_FLAGS="$SPOOKBALL_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$SPOOKBALL_WEB_CXXFLAGS" \
        -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DBUILD_SHARED_LIBS=OFF \
        "$@" >"$build.log" 2>&1 || {
        tail -30 "$build.log" >&2
        spookball_web_log "configuring $name failed (log: $build.log)"
        return 1
    }
    NODE_PATH=/usr/share/nodejs cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
        --target install >>"$build.log" 2>&1 || {
        tail -30 "$build.log" >&2
        spookball_web_log "building $name failed (log: $build.log)"
        return 1
    }
}

spookball_web_deps() {
    source "$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
    spookball_install_deps "${SPOOKBALL_WEB_PACKAGES[@]}"
    # npm fetches puppeteer-core for the page tests. Only when there is none: a nodejs that
    # bundles its own npm conflicts with the distribution's npm package.
    command -v npm >/dev/null 2>&1 || spookball_install_deps npm
    spookball_web_add_deb_src

    local cache=${SPOOKBALL_WEB_CACHE:-$HOME/.cache/spookball-web}
    mkdir -p "$cache"
    local ids key lock_fd
    ids=$(spookball_web_source_ids)
    if [ -z "$ids" ]; then
        spookball_web_log "apt-get source finds no sources for ${SPOOKBALL_WEB_SOURCES[*]}"
        return 2
    fi
    key=$( (
        emcc --version 2>/dev/null | head -1
        echo "$ids"
        dpkg-query -W -f='${Version}\n' libglm-dev libtomlplusplus-dev
        echo "$SPOOKBALL_WEB_CFLAGS | $SPOOKBALL_WEB_CXXFLAGS | $SPOOKBALL_WEB_COMMON"
        echo "${SPOOKBALL_WEB_SDL2[*]} | ${SPOOKBALL_WEB_FREETYPE[*]} | ${SPOOKBALL_WEB_BOX2D[*]}"
        echo "${SPOOKBALL_WEB_SDL2_TTF[*]} | ${SPOOKBALL_WEB_SDL2_IMAGE[*]}"
    ) | sha256sum | cut -c1-16)
    SPOOKBALL_WEB_PREFIX="$cache/prefix-$key"
    if [ -f "$SPOOKBALL_WEB_PREFIX/.complete" ]; then
        return 0
    fi
    # Two builds at once (a developer and CI on one machine) take turns; the second then
    # finds the prefix done.
    exec {lock_fd}>"$cache/.lock"
    flock "$lock_fd"
    if [ -f "$SPOOKBALL_WEB_PREFIX/.complete" ]; then
        exec {lock_fd}>&-
        return 0
    fi

    local started=$SECONDS
    SPOOKBALL_WEB_WORK="$cache/work-$key"
    rm -rf "$SPOOKBALL_WEB_WORK" "$SPOOKBALL_WEB_PREFIX"
    mkdir -p "$SPOOKBALL_WEB_WORK"
    spookball_web_log "fetching sources: ${SPOOKBALL_WEB_SOURCES[*]}"
    (cd "$SPOOKBALL_WEB_WORK" && apt-get source -qq "${SPOOKBALL_WEB_SOURCES[@]}" \
        >"$SPOOKBALL_WEB_WORK/source.log" 2>&1) || {
        tail -20 "$SPOOKBALL_WEB_WORK/source.log" >&2
        return 1
    }
    dir_of() { find "$SPOOKBALL_WEB_WORK" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

    local prefix="$SPOOKBALL_WEB_PREFIX.partial"
    rm -rf "$prefix"
    mkdir -p "$prefix/include"
    # Header-only libraries: copies of just their headers, never the host's /usr/include.
    cp -r /usr/include/glm /usr/include/toml++ "$prefix/include/"

    # SDL2's configure is slow (try-compiles); the two small ones build meanwhile.
    spookball_web_cmake sdl2 "$(dir_of libsdl2)" "$prefix" "${SPOOKBALL_WEB_SDL2[@]}" &
    local sdl_job=$!
    spookball_web_cmake freetype "$(dir_of freetype)" "$prefix" "${SPOOKBALL_WEB_FREETYPE[@]}" &
    local ft_job=$!
    spookball_web_cmake box2d "$(dir_of box2d)" "$prefix" "${SPOOKBALL_WEB_BOX2D[@]}"
    wait "$ft_job"
    wait "$sdl_job"
    spookball_web_cmake sdl2_ttf "$(dir_of libsdl2-ttf)" "$prefix" "${SPOOKBALL_WEB_SDL2_TTF[@]}" &
    local ttf_job=$!
    spookball_web_cmake sdl2_image "$(dir_of libsdl2-image)" "$prefix" \
        "${SPOOKBALL_WEB_SDL2_IMAGE[@]}"
    wait "$ttf_job"

    touch "$prefix/.complete"
    mv "$prefix" "$SPOOKBALL_WEB_PREFIX"
    rm -rf "$SPOOKBALL_WEB_WORK"
    exec {lock_fd}>&-
    spookball_web_log "libraries built in $((SECONDS - started)) s into $SPOOKBALL_WEB_PREFIX"
}
