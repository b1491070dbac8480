# Private desktops for the window tests: an X server, a window manager, a
# Wayland compositor, each started here and stopped when the script ends.
# Source it from a test script; it sources the prerequisite helper too.
. "$(dirname "${BASH_SOURCE[0]}")/../support/prerequisite.sh"

session_pids=()
session_dir=$(mktemp -d)
chmod 700 "$session_dir" # weston wants its XDG_RUNTIME_DIR private
end_session() {
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$session_dir"
}
trap end_session EXIT

require_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null ||
            skip_or_fail_without_prerequisite "$command (tools/setup-machine test installs it)"
    done
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on a free display and exports DISPLAY.
start_x_server() {
    local size=${1:-1024x768x24} fifo=$session_dir/display
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    session_pids+=($!)
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=:$number
}

# Starts openbox with a configuration that maximizes on a double-click on the
# title bar and on Super+Up, as desktops do.
start_window_manager() {
    cat >"$session_dir/openbox.xml" <<'XML'
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="W-Up"><action name="Maximize"/></keybind>
    <keybind key="W-f"><action name="ToggleFullscreen"/></keybind>
  </keyboard>
  <mouse>
    <context name="Titlebar">
      <mousebind button="Left" action="DoubleClick"><action name="ToggleMaximize"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
  </mouse>
</openbox_config>
XML
    openbox --config-file "$session_dir/openbox.xml" >/dev/null 2>&1 &
    session_pids+=($!)
    local _
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "openbox did not start"
}

# Starts weston inside the X server (its output is an X window, so xdotool
# drives its keyboard and pointer), or with "headless" without any, and
# exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR. A plain background, no panel
# and no on-screen keyboard leave only the window to see.
start_wayland_compositor() {
    local backend=(--backend=x11-backend.so --use-pixman --width=1000 --height=700)
    [ "${1:-}" = headless ] && backend=(--backend=headless-backend.so)
    cat >"$session_dir/weston.ini" <<'INI'
[core]
modules=
[shell]
panel-position=none
background-color=0xff204060
INI
    export XDG_RUNTIME_DIR=$session_dir
    export WAYLAND_DISPLAY=zarvel-test
    weston "${backend[@]}" \
        --socket="$WAYLAND_DISPLAY" --idle-time=0 --config="$session_dir/weston.ini" \
        >"$session_dir/weston.log" 2>&1 &
    session_pids+=($!)
    local _
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
        sleep 0.1
    done
    cat "$session_dir/weston.log" >&2
    fail "weston did not start"
}
