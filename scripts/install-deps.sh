#!/usr/bin/env bash
# Installs the distribution packages the build needs, when any are missing.
# Sourced by test.sh and play.sh; does nothing when everything is present.
set -euo pipefail

SPOOKBALL_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
    libbox2d-dev libopenal-dev libglm-dev libtomlplusplus-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)

spookball_install_deps() {
    local missing=()
    local package
    for package in "${SPOOKBALL_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: packages missing (${missing[*]}) and not root; install them or get sudo" >&2
            return 2
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
