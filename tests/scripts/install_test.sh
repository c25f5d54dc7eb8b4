#!/usr/bin/env bash
# The installed game, as a player gets it: installs the build into a temporary prefix (or
# unpacks the .deb CPack makes), checks what a desktop looks for there with the freedesktop
# validators, moves the installed folder elsewhere, and runs it headless from / with the
# build and source trees hidden (in a mount namespace of its own, where the system allows
# one). Its run must match the build tree's run move for move and pixel for pixel.
#   tests/scripts/install_test.sh BUILD_DIR SOURCE_DIR prefix|deb
# SPOOKBALL_SANITIZED=1 (a sanitizer build) skips the check for source paths in the
# program: the sanitizers' own tables name the source files.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
mode=${3:-prefix}
app=org.spookball.Spookball
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "error: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool missing (./test.sh installs it)"
done

case "$mode" in
    prefix)
        cmake --install "$build" --prefix "$work/root/usr" --strip >"$work/install.log" 2>&1 ||
            { cat "$work/install.log" >&2; fail "cmake --install failed"; }
        ;;
    deb)
        cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
            { cat "$work/cpack.log" >&2; fail "cpack failed"; }
        debs=("$work"/cpack/*.deb)
        [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
        for field in Package Version Architecture Depends Section; do
            [ -n "$(dpkg-deb -f "${debs[0]}" "$field")" ] || fail "the .deb has no $field"
        done
        [ "$(dpkg-deb -f "${debs[0]}" Version)" = "$("$build/spookball" --version | cut -d' ' -f2)" ] ||
            fail "the .deb's version is not the game's"
        dpkg-deb -x "${debs[0]}" "$work/root"
        ;;
    *) fail "unknown mode $mode" ;;
esac
# Relocatable: nothing points back at where it was put.
mv "$work/root" "$work/moved"
root=$work/moved
usr=$root/usr

expect_file() {
    [ -f "$usr/$1" ] || fail "not installed: $1"
}
expect_file bin/spookball
[ -x "$usr/bin/spookball" ] || fail "bin/spookball cannot be run"
for asset in sprites.toml tuning.toml credits.txt icon.svg fonts/Comfortaa-Bold.ttf fonts/OFL.txt; do
    expect_file "share/spookball/$asset"
done
[ "$(ls "$usr/share/spookball/sprites" | wc -l)" = "$(ls "$source/assets/sprites" | wc -l)" ] ||
    fail "not every sprite is installed"
expect_file "share/applications/$app.desktop"
expect_file "share/metainfo/$app.metainfo.xml"
expect_file "share/icons/hicolor/scalable/apps/$app.svg"
expect_file share/man/man6/spookball.6
expect_file share/doc/spookball/OFL.txt
expect_file share/doc/spookball/credits.txt

# Each icon is a PNG of its folder's size (width and height from its IHDR chunk).
for size in 16 22 24 32 48 64 128 256 512; do
    png=share/icons/hicolor/${size}x${size}/apps/$app.png
    expect_file "$png"
    read -r -a header < <(od -An -tu1 -w24 -N24 "$usr/$png")
    [ "${header[1]} ${header[2]} ${header[3]}" = "80 78 71" ] || fail "$png is not a PNG"
    width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
    height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x$height"
done

desktop-file-validate "$usr/share/applications/$app.desktop" || fail "desktop-file-validate"
grep -qx "Icon=$app" "$usr/share/applications/$app.desktop" || fail "the menu entry names another icon"
# --strict fails on warnings too; validate-tree also checks that the menu entry named as
# the launchable is installed.
appstreamcli validate --no-net --strict "$usr/share/metainfo/$app.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net --strict "$root" >"$work/tree.log" 2>&1 ||
    { cat "$work/tree.log" >&2; fail "appstreamcli validate-tree"; }
grep -q '<release version="'"$("$build/spookball" --version | cut -d' ' -f2)"'"' \
    "$usr/share/metainfo/$app.metainfo.xml" || fail "the metainfo's release is not the game's version"
if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$usr/share/man/man6/spookball.6" 2>&1)
    [ -z "$warnings" ] || fail "the man page: $warnings"
fi

if [ "${SPOOKBALL_SANITIZED:-0}" != 1 ] && grep -q -F "$source" "$usr/bin/spookball"; then
    fail "the installed program holds the source tree's path $source"
fi

# The same seeded match from the build tree and from the installed copy.
run=(--headless --scene game --difficulty 1 --autoplay --seed 11 --frames 240 --no-ads)
unset SPOOKBALL_ASSETS
"$build/spookball" "${run[@]}" --data-dir "$work/built-data" --events "$work/built.jsonl" \
    --screenshot 240:"$work/built.png"
mkdir -p "$work/empty"
hide=()
if unshare -rm true 2>/dev/null; then
    # Build folder first: it may sit inside the source tree the next mount hides.
    hide=(unshare -rm sh -c 'mount --bind "$0" "$1" && mount --bind "$0" "$2" && shift 2 && exec "$@"'
        "$work/empty" "$build" "$source")
else
    echo "note: no mount namespace here, the build and source trees stay in sight"
fi
(cd / && "${hide[@]}" "$usr/bin/spookball" "${run[@]}" --data-dir "$work/installed-data" \
    --events "$work/installed.jsonl" --screenshot 240:"$work/installed.png") ||
    fail "the installed game did not run (exit code $?)"
grep -q '"event":"state","name":"play"' "$work/installed.jsonl" || fail "the installed match never started"
cmp -s "$work/built.jsonl" "$work/installed.jsonl" || fail "the installed game played another match"
cmp -s "$work/built.png" "$work/installed.png" || fail "the installed game drew another picture"
echo "installed ($mode): $(find "$usr" -type f | wc -l) files, validators passed, ran from $root"
