# Sourced: starts an X server of our own, points DISPLAY at it, and stops it
# when the calling script exits.
start_private_display() {
    local display="" n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "No free X display number" >&2; return 1; }
    # -noreset: by default the server resets whenever its last client leaves
    # (between two tests, say), and a program connecting meanwhile, an office
    # starting, is refused the display.
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    private_display_pid=$!
    trap 'kill "$private_display_pid" 2>/dev/null && wait "$private_display_pid" 2>/dev/null; true' EXIT
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
    export DISPLAY="$display"
}
