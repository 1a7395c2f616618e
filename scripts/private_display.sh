# Sourced: starts an X server of our own, points DISPLAY at it, and stops it
# when the calling script exits (a script with a trap of its own calls
# stop_private_display there).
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
    trap stop_private_display EXIT
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
    export DISPLAY="$display"
}

# A window manager on the display, as on every desktop: the office's GTK look
# sizes its windows, and waits for them, through one. Returns once it
# manages windows; stop_private_display stops it too.
start_window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    window_manager_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}

stop_private_display() {
    kill ${window_manager_pid:+"$window_manager_pid"} "$private_display_pid" 2>/dev/null &&
        wait "$private_display_pid" 2>/dev/null
    true
}
