#!/usr/bin/env bash
# A virtual X display of the script's own, for scripts that drive the game in a real window.
# Sourced (see scripts/window-walk.sh); needs Xvfb and xdotool.
#   spookball_start_display WxH LOG  starts Xvfb (its output in LOG) on a free display from
#       :100 up, or on :SPOOKBALL_DISPLAY when that is set, checks that the server answering
#       there is the one it started and exports DISPLAY; else prints why on stderr, stops
#       what it started and returns 2
#   spookball_stop_display           stops that Xvfb, by its pid, and nothing else

spookball_display_pid=
spookball_display_error=

# Whether display :N looks taken: a lock file, a socket, or a server answering.
spookball_display_taken() {
    [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] ||
        DISPLAY=:$1 xdotool getdisplaygeometry >/dev/null 2>&1
}

spookball_start_display() {
    local size=$1 log=$2 numbers number
    spookball_display_error="no free display from :100 to :299"
    if [ -n "${SPOOKBALL_DISPLAY:-}" ]; then
        numbers=("$SPOOKBALL_DISPLAY")
    else
        numbers=($(seq 100 299))
    fi
    for number in "${numbers[@]}"; do
        if spookball_display_taken "$number"; then
            [ -z "${SPOOKBALL_DISPLAY:-}" ] ||
                spookball_display_error="display :$number (SPOOKBALL_DISPLAY) is in use"
            continue
        fi
        Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp >"$log" 2>&1 &
        spookball_display_pid=$!
        if spookball_check_display "$number" "$size" "$log"; then
            export DISPLAY=:$number
            return 0
        fi
        # Taken between the look and the start, or not ours: on to the next number.
        spookball_stop_display
    done
    echo "error: no virtual display of our own: $spookball_display_error" >&2
    return 2
}

# spookball_check_display N WxH LOG: waits until the Xvfb just started answers on :N and
# checks that it is that server: it holds the display's lock file and shows the screen
# asked for. Else false, with the reason in spookball_display_error.
spookball_check_display() {
    local number=$1 size=$2 log=$3 i holder geometry
    for ((i = 0; i < 200; ++i)); do
        if ! kill -0 "$spookball_display_pid" 2>/dev/null; then
            spookball_display_error="Xvfb on :$number exited: $(tail -n 1 "$log")"
            return 1
        fi
        holder=$(tr -dc 0-9 2>/dev/null <"/tmp/.X$number-lock" || true)
        geometry=$(DISPLAY=:$number xdotool getdisplaygeometry 2>/dev/null || true)
        if [ -n "$geometry" ]; then
            if [ "$holder" != "$spookball_display_pid" ]; then
                spookball_display_error="display :$number is held by process ${holder:-unknown}, not by the Xvfb started here ($spookball_display_pid)"
                return 1
            fi
            if [ "$geometry" != "${size/x/ }" ]; then
                spookball_display_error="display :$number shows a ${geometry/ /x} screen, not the $size one started here"
                return 1
            fi
            return 0
        fi
        sleep 0.05
    done
    spookball_display_error="the Xvfb started on :$number did not answer"
    return 1
}

spookball_stop_display() {
    if [ -n "$spookball_display_pid" ]; then
        kill "$spookball_display_pid" 2>/dev/null || true
        wait "$spookball_display_pid" 2>/dev/null || true
        spookball_display_pid=
    fi
}
