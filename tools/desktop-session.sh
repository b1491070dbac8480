# shellcheck shell=bash
# A private desktop session for tests, benchmarks and tools: an X server, a
# window manager, a Wayland compositor and a session bus, each started here,
# checked to be up by the event that says so, and stopped by pid when the
# script ends. Sourcing it gives XDG_RUNTIME_DIR a private directory (0700)
# and sets an EXIT trap; a script with an EXIT trap of its own calls
# desktop_session_stop from it.
#
#   desktop_session_x11 [WIDTHxHEIGHTxDEPTH]  Xvfb (1024x768x24); exports DISPLAY
#   desktop_session_wm openbox [CONFIG.xml]   a window manager on that X server
#   desktop_session_wm i3  i3 (no bar, title bars drawn), i3-msg talks to it
#   desktop_session_wayland weston [headless] weston as a window of that X
#                          server, or headless; exports WAYLAND_DISPLAY
#   desktop_session_wayland sway [scale=N] [xwayland]  sway headless, one
#                          1600x1000 output at scale N (1), with XWayland
#                          (exports its DISPLAY); exports SWAYSOCK for swaymsg
#   desktop_session_bus    a session bus; exports DBUS_SESSION_BUS_ADDRESS
#   desktop_session_browser [scale=N] [lang=LANGUAGES]  Debian's headless
#                          Chromium, at device pixel ratio N (1), with
#                          navigator.languages from LANGUAGES (de-DE,de);
#                          exports its DevTools endpoint as ZARVEL_BROWSER_WS
#                          (ws://127.0.0.1:PORT/devtools/browser/ID)
#   desktop_session_site DIR  a static server of DIR on 127.0.0.1 (.wasm as
#                          application/wasm); exports its address as
#                          ZARVEL_SITE_URL (http://127.0.0.1:PORT/)
#   desktop_session_spawn NAME COMMAND...  a process of the session, in the
#                          background, output in $desktop_session_dir/NAME.log,
#                          pid in desktop_session_pid, stopped at the end
#   desktop_session_await_exit PID SECONDS  waits until the session's process
#                          PID ends (1 if it still runs after SECONDS); its
#                          exit status goes into desktop_session_status
#   desktop_session_launch NAME COMMAND...  desktop_session_spawn for a program
#                          with windows: returns once it has drawn on the screen
#                          and the screen has settled (1 if it never drew)
#   desktop_session_settle [--changed] -- COMMAND...  runs COMMAND (xdotool,
#                          wmctrl) and returns once the screen has settled;
#                          with --changed, something must have been drawn
#   desktop_session_until CHECK... [-- COMMAND...]  runs COMMAND, then CHECK at
#                          once and again after each drawing on the screen,
#                          until CHECK succeeds (1 if it has not in time)
#   desktop_session_await_bus_name NAME  waits until NAME is on the bus
#   desktop_session_xsettings CONFIG  an XSETTINGS manager (xsettingsd) on the X
#                          server, publishing what CONFIG names (such as
#                          Net/ThemeName "Adwaita-dark"), as Xfce, MATE and
#                          Cinnamon publish theirs; returns once it owns the
#                          screen's settings; pid in desktop_session_pid
#                          (SIGHUP has it read CONFIG again)
#   desktop_session_speech speech-dispatcher whose only voice appends each
#                          utterance as a line to $desktop_session_speech_file;
#                          exports SPEECHD_ADDRESS
#   desktop_session_screen_reader  Orca, speaking through desktop_session_speech
#                          (started here when it is not), on the session bus;
#                          returns once it has said that it is on
#   desktop_session_await_speech REGEX  reads what was said after the lines read
#                          before, until a line matches REGEX (extended); 1 if
#                          none does in time; all lines read are in
#                          desktop_session_heard, those of this wait in
#                          desktop_session_heard_now
# A component that is missing is a missing prerequisite (skipped in CTest,
# failing under CI=true); one that does not come up within
# DESKTOP_SESSION_TIMEOUT seconds (20; desktop_session_timeout after
# sourcing) fails the script with its log. Waits bound by it too.
# tools/desktop-session runs a command in such a session.
#
# Another window manager is a function _desktop_session_wm_NAME that starts it
# with desktop_session_spawn; another compositor, _desktop_session_wayland_NAME,
# which the socket's appearance in XDG_RUNTIME_DIR then shows to be up.

desktop_session_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../tests/support/prerequisite.sh
. "$desktop_session_tools/../tests/support/prerequisite.sh"

desktop_session_timeout=${DESKTOP_SESSION_TIMEOUT:-20}
desktop_session_pids=()
desktop_session_pid=
desktop_session_screen=
desktop_session_dir=$(mktemp -d)
mkdir -m 700 "$desktop_session_dir/runtime"
export XDG_RUNTIME_DIR=$desktop_session_dir/runtime

# Stops what the session started, the latest first, and removes its files.
desktop_session_stop() {
    local i pid running watchdog
    # Only those still running: the pid of one that ended and was waited for
    # may belong to another process by now.
    running=" $(jobs -pr | tr '\n' ' ') "
    for ((i = ${#desktop_session_pids[@]} - 1; i >= 0; i--)); do
        pid=${desktop_session_pids[i]}
        [[ $running == *" $pid "* ]] || continue
        kill "$pid" 2>/dev/null || true
        # One that hangs in its own SIGTERM handler (Orca 47 can) is killed
        # after 5 s, so that the wait below ends.
        # Its output goes nowhere: a test runner waits for whatever holds the
        # test's output open.
        (timeout 5 tail --pid="$pid" -f /dev/null || kill -KILL "$pid") >/dev/null 2>&1 &
        watchdog=$!
        wait "$pid" 2>/dev/null || true
        kill "$watchdog" 2>/dev/null || true
    done
    desktop_session_pids=()
    rm -rf "$desktop_session_dir"
}
trap desktop_session_stop EXIT
# The EXIT trap runs on these signals too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

_desktop_session_fail() {
    echo "desktop-session: $*" >&2
    exit 1
}

_desktop_session_require() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null ||
            skip_or_fail_without_prerequisite "$command (tools/setup-machine test installs it)"
    done
}

# The last lines of a component's log, for a failure message.
_desktop_session_log() {
    [ -s "$desktop_session_dir/$1.log" ] && tail -n 20 "$desktop_session_dir/$1.log"
    true
}

desktop_session_spawn() {
    local name=$1
    shift
    "$@" >>"$desktop_session_dir/$name.log" 2>&1 &
    desktop_session_pid=$!
    desktop_session_pids+=("$desktop_session_pid")
}

# Reads lines from file descriptor $1 until one matches the extended regular
# expression $2; 1 at the end of the input.
_desktop_session_read_until() {
    local line
    while IFS= read -r line <&"$1"; do
        [[ $line =~ $2 ]] && return 0
    done
    return 1
}

# Starts a watcher, `timeout`-bound, whose output file descriptor goes into
# _desktop_session_watch_fd and pid into _desktop_session_watch_pid.
_desktop_session_watch() {
    exec {_desktop_session_watch_fd}< <(exec timeout "$desktop_session_timeout" "$@" 2>&1)
    _desktop_session_watch_pid=$!
}

_desktop_session_unwatch() {
    kill "$_desktop_session_watch_pid" 2>/dev/null || true
    exec {_desktop_session_watch_fd}<&-
    wait "$_desktop_session_watch_pid" 2>/dev/null || true
}

desktop_session_x11() {
    local size=${1:-1024x768x24} number
    _desktop_session_require Xvfb xprop
    _desktop_session_require /usr/bin/python3
    [ -z "${DISPLAY:-}" ] || [ -z "$desktop_session_screen" ] ||
        _desktop_session_fail "an X server is running already"
    # Xvfb writes its display number, once it takes connections, into this
    # pipe; the pipe ends without one when it fails.
    # (The pipe is opened by the new process: opening it here would block.)
    mkfifo "$desktop_session_dir/display"
    # -noreset: the server stays as it is when its last client leaves, rather
    # than resetting while the next one (a benchmark's next run) connects.
    # shellcheck disable=SC2016 # expanded by that bash
    desktop_session_spawn Xvfb bash -c 'exec Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$2"' \
        _ "$size" "$desktop_session_dir/display"
    read -r -t "$desktop_session_timeout" number <"$desktop_session_dir/display" ||
        _desktop_session_fail "Xvfb did not start: $(_desktop_session_log Xvfb)"
    export DISPLAY=:$number
    desktop_session_screen=$size
}

desktop_session_wm() {
    local name=$1
    shift
    [ -n "$desktop_session_screen" ] || desktop_session_x11 1024x768x24
    declare -F "_desktop_session_wm_$name" >/dev/null || _desktop_session_fail "no window manager $name here"
    _desktop_session_require "$name"
    # A window manager that follows the desktop conventions names its check
    # window on the root window once it manages the screen.
    # xprop watches every property of the root window (a named one must
    # exist first), and holds back what it writes into a pipe without stdbuf.
    _desktop_session_watch stdbuf -oL xprop -root -spy
    "_desktop_session_wm_$name" "$@"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^_NET_SUPPORTING_WM_CHECK\(WINDOW\): window id' ||
        _desktop_session_fail "$name did not start within $desktop_session_timeout s: $(_desktop_session_log "$name")"
    _desktop_session_unwatch
}

_desktop_session_wm_openbox() {
    local config=()
    [ $# -eq 0 ] || config=(--config-file "$1")
    desktop_session_spawn openbox openbox --sm-disable "${config[@]}"
}

# i3 reads no configuration of the user's; it names its check window like the
# others once it manages the screen.
_desktop_session_wm_i3() {
    _desktop_session_require i3-msg
    cat >"$desktop_session_dir/i3.config" <<'CONFIG'
font pango:DejaVu Sans 8
default_border normal
CONFIG
    desktop_session_spawn i3 i3 -c "$desktop_session_dir/i3.config"
}

desktop_session_wayland() {
    local name=$1
    shift
    declare -F "_desktop_session_wayland_$name" >/dev/null || _desktop_session_fail "no compositor $name here"
    _desktop_session_require "$name" inotifywait
    export WAYLAND_DISPLAY=wayland-0
    # Watched before the compositor starts, so that the socket's creation is
    # not missed.
    _desktop_session_watch inotifywait -m -e create -e moved_to --format '%f' "$XDG_RUNTIME_DIR"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^Watches established' ||
        _desktop_session_fail "inotifywait did not start"
    "_desktop_session_wayland_$name" "$@"
    _desktop_session_read_until "$_desktop_session_watch_fd" "^$WAYLAND_DISPLAY\$" ||
        _desktop_session_fail "$name did not start within $desktop_session_timeout s: $(_desktop_session_log "$name")"
    _desktop_session_unwatch
}

# weston as a window of the X server, so that xdotool drives its keyboard and
# pointer and screenshots show it; or headless. A plain background, no panel
# and no on-screen keyboard leave only the windows to see.
_desktop_session_wayland_weston() {
    local backend
    if [ "${1:-}" = headless ]; then
        backend=(--backend=headless-backend.so)
    else
        [ -n "$desktop_session_screen" ] || desktop_session_x11 1024x768x24
        local size=${desktop_session_screen%x*}
        backend=(--backend=x11-backend.so --use-pixman --width="${size%x*}" --height="${size#*x}")
    fi
    cat >"$desktop_session_dir/weston.ini" <<'INI'
[core]
modules=
[shell]
panel-position=none
background-color=0xff204060
[input-method]
path=
INI
    desktop_session_spawn weston weston "${backend[@]}" --socket="$WAYLAND_DISPLAY" \
        --idle-time=0 --config="$desktop_session_dir/weston.ini"
}

# sway refuses to run as root: as root it runs as nobody, in the session's
# runtime directory handed over to nobody (root's clients still reach it), and
# with a configuration it can read. With XWayland, sway's own DISPLAY comes
# back through a pipe from a command it runs once it has started.
_desktop_session_wayland_sway() {
    local option fd scale=1 xwayland=disable as_user=() settings=$desktop_session_dir/sway
    _desktop_session_require swaymsg
    for option in "$@"; do
        case $option in
        scale=*) scale=${option#scale=} ;;
        xwayland) xwayland=enable; _desktop_session_require Xwayland ;;
        *) _desktop_session_fail "sway: unknown option $option" ;;
        esac
    done
    mkdir -m 755 "$settings"
    cat >"$settings/config" <<CONFIG
xwayland $xwayland
output HEADLESS-1 resolution 1600x1000 scale $scale
default_border normal
CONFIG
    if [ "$(id -u)" -eq 0 ]; then
        chmod o+x "$desktop_session_dir"
        chown nobody: "$XDG_RUNTIME_DIR"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    if [ "$xwayland" = enable ]; then
        mkfifo -m 666 "$XDG_RUNTIME_DIR/sway-display"
        # XWayland lets in only sway's user; root's clients are let in too.
        [ ${#as_user[@]} -eq 0 ] || _desktop_session_require xhost
        echo "exec ${as_user[*]:+xhost +si:localuser:root >/dev/null &&} echo \"\$DISPLAY\" >$XDG_RUNTIME_DIR/sway-display" \
            >>"$settings/config"
    fi
    export SWAYSOCK=$XDG_RUNTIME_DIR/sway-ipc.sock
    # The first name libwayland gives a compositor's socket in an empty
    # runtime directory.
    export WAYLAND_DISPLAY=wayland-1
    desktop_session_spawn sway env -u DISPLAY -u WAYLAND_DISPLAY WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$settings/config"
    [ "$xwayland" = enable ] || return 0
    # Opened for writing too, so that the open does not wait for the writer.
    exec {fd}<>"$XDG_RUNTIME_DIR/sway-display"
    read -r -t "$desktop_session_timeout" DISPLAY <&"$fd" || DISPLAY=
    exec {fd}<&-
    [ -n "$DISPLAY" ] || _desktop_session_fail "sway started no XWayland: $(_desktop_session_log sway)"
    export DISPLAY
}

desktop_session_bus() {
    _desktop_session_require dbus-daemon
    mkfifo "$desktop_session_dir/bus"
    # shellcheck disable=SC2016 # expanded by that bash
    desktop_session_spawn dbus-daemon bash -c \
        'exec dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$1"' _ "$desktop_session_dir/bus"
    read -r -t "$desktop_session_timeout" DBUS_SESSION_BUS_ADDRESS <"$desktop_session_dir/bus" ||
        _desktop_session_fail "dbus-daemon did not start: $(_desktop_session_log dbus-daemon)"
    export DBUS_SESSION_BUS_ADDRESS
}

# Runs Chromium (its command after the pipe's path) and, stopped, stops it
# and ends once its helper processes have too: they outlive it by a second
# or more, still writing into the profile the session then removes. Every one
# holds the pipe's writing end as its output, so cat reads to the end only
# once all have ended.
# shellcheck disable=SC2016 # expanded by that bash
_desktop_session_chromium='
pipe=$1
shift
cat <"$pipe" &
reader=$!
"$@" >"$pipe" 2>&1 &
browser=$!
trap "kill \$browser 2>/dev/null" TERM
# The signal ends the first wait at once; the second lasts until the end.
wait "$browser"
wait "$browser" 2>/dev/null
wait "$reader"
'

# A profile of its own in the session, nothing fetched from the network on its
# own account; the port the system gives it, which it writes to its log.
desktop_session_browser() {
    local option options=()
    [ -x /usr/bin/chromium ] ||
        skip_or_fail_without_prerequisite "/usr/bin/chromium (tools/setup-machine test installs it)"
    for option in "$@"; do
        case $option in
        scale=*) options+=(--force-device-scale-factor="${option#scale=}") ;;
        lang=*) options+=(--accept-lang="${option#lang=}") ;;
        *) _desktop_session_fail "chromium: unknown option $option" ;;
        esac
    done
    mkdir -m 700 "$desktop_session_dir/chromium"
    mkfifo "$desktop_session_dir/chromium.pipe"
    desktop_session_spawn chromium bash -c "$_desktop_session_chromium" _ "$desktop_session_dir/chromium.pipe" \
        /usr/bin/chromium --headless=new --no-sandbox --disable-gpu \
        --disable-quic --no-first-run --disable-background-networking --disable-component-update \
        --disable-sync --user-data-dir="$desktop_session_dir/chromium" --remote-debugging-port=0 \
        "${options[@]}" about:blank
    # tail ends with the browser: one that dies does not keep the wait going.
    _desktop_session_watch tail --pid="$desktop_session_pid" -n +1 -F "$desktop_session_dir/chromium.log"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^DevTools listening on (ws://127\.0\.0\.1:[0-9]+/[^[:space:]]+)' ||
        _desktop_session_fail "chromium did not start within $desktop_session_timeout s: $(_desktop_session_log chromium)"
    export ZARVEL_BROWSER_WS=${BASH_REMATCH[1]}
    _desktop_session_unwatch
}

# Python's own server, with the types the site needs whatever the system's
# MIME table says, on a port the system chooses; it says which once it
# listens.
_desktop_session_site_server='
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".mjs": "text/javascript", ".webmanifest": "application/manifest+json",
                      ".json": "application/json", ".svg": "image/svg+xml"}
server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
print("serving on port %d" % server.server_address[1], flush=True)
server.serve_forever()
'

desktop_session_site() {
    [ -d "$1" ] || skip_or_fail_without_prerequisite "the site $1 (cmake --preset web && cmake --build --preset web builds it)"
    _desktop_session_require /usr/bin/python3
    desktop_session_spawn site /usr/bin/python3 -c "$_desktop_session_site_server" "$(cd "$1" && pwd)"
    _desktop_session_watch tail --pid="$desktop_session_pid" -n +1 -F "$desktop_session_dir/site.log"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^serving on port ([0-9]+)$' ||
        _desktop_session_fail "the site's server did not start within $desktop_session_timeout s: $(_desktop_session_log site)"
    export ZARVEL_SITE_URL=http://127.0.0.1:${BASH_REMATCH[1]}/
    _desktop_session_unwatch
}

desktop_session_await_bus_name() {
    _desktop_session_require gdbus
    gdbus wait --session --timeout "$desktop_session_timeout" "$1" ||
        _desktop_session_fail "$1 did not appear on the session bus within $desktop_session_timeout s"
}

# A new manager tells the root window, with a MANAGER client message naming
# the selection it now owns.
_desktop_session_xsettings_owned='
from Xlib import X, display
server = display.Display()
selection = server.intern_atom("_XSETTINGS_S%d" % server.get_default_screen())
manager = server.intern_atom("MANAGER")
server.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
server.sync()
print("ready", flush=True)
while True:
    event = server.next_event()
    if event.type == X.ClientMessage and event.client_type == manager and event.data[1][1] == selection:
        print("owned", flush=True)
        break
'

desktop_session_xsettings() {
    [ -n "$desktop_session_screen" ] || desktop_session_x11 1024x768x24
    _desktop_session_require xsettingsd
    _desktop_session_watch /usr/bin/python3 -c "$_desktop_session_xsettings_owned"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^ready$' ||
        _desktop_session_fail "could not watch the X server's root window"
    desktop_session_spawn xsettingsd xsettingsd --config="$1" --screen=0
    _desktop_session_read_until "$_desktop_session_watch_fd" '^owned$' ||
        _desktop_session_fail "xsettingsd did not start within $desktop_session_timeout s: $(_desktop_session_log xsettingsd)"
    _desktop_session_unwatch
}

# tail ends with the process and timeout with tail, so nothing outlives the
# wait (a timer process killed at once can escape its own timeout and then
# hold the script's output open).
# shellcheck disable=SC2034 # desktop_session_status is for the scripts that source this one
desktop_session_await_exit() {
    timeout "$2" tail --pid="$1" -f /dev/null || return 1
    desktop_session_status=0
    wait "$1" || desktop_session_status=$?
}

desktop_session_launch() {
    local name=$1 result
    shift
    _desktop_session_watch "$desktop_session_tools/x11-await" settle --changed \
        --timeout "$desktop_session_timeout"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^ready$' ||
        _desktop_session_fail "x11-await did not start"
    desktop_session_spawn "$name" "$@"
    IFS= read -r result <&"$_desktop_session_watch_fd" || true
    _desktop_session_unwatch
    [ "$result" = settled ] && return 0
    echo "desktop-session: $name showed nothing: ${result:-timed out}" >&2
    return 1
}

desktop_session_settle() {
    local changed=()
    [ "$1" != --changed ] || { changed=(--changed); shift; }
    [ "$1" != -- ] || shift
    "$desktop_session_tools/x11-await" settle "${changed[@]}" --timeout "$desktop_session_timeout" \
        -- "$@" >/dev/null
}

desktop_session_until() {
    local condition=() line result=1 deadline=$((SECONDS + desktop_session_timeout))
    local drawings drawings_pid
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        condition+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    # Watching before COMMAND: nothing it draws can pass unseen. A watch of
    # its own, as COMMAND may use the session's (desktop_session_xsettings).
    exec {drawings}< <(exec timeout "$desktop_session_timeout" "$desktop_session_tools/x11-await" \
        drawn --timeout "$desktop_session_timeout" 2>&1)
    drawings_pid=$!
    _desktop_session_read_until "$drawings" '^ready$' || _desktop_session_fail "x11-await did not start"
    [ $# -eq 0 ] || "$@"
    while :; do
        if "${condition[@]}"; then
            result=0
            break
        fi
        [ "$SECONDS" -lt "$deadline" ] || break
        IFS= read -r line <&"$drawings" || break
        # Drawings told while CHECK ran are all seen by its next run.
        while IFS= read -r -t 0 line <&"$drawings" && IFS= read -r line <&"$drawings"; do :; done
    done
    kill "$drawings_pid" 2>/dev/null || true
    exec {drawings}<&-
    wait "$drawings_pid" 2>/dev/null || true
    return "$result"
}

# The speech file is read through one `tail -F` for the whole session, so that
# each wait goes on where the last one stopped.
desktop_session_speech_file=
desktop_session_heard=()
desktop_session_heard_now=()

desktop_session_speech() {
    local file=$desktop_session_dir/speech.txt settings=$desktop_session_dir/speechd
    local module=/usr/lib/speech-dispatcher-modules/sd_generic
    _desktop_session_require speech-dispatcher inotifywait
    [ -x "$module" ] || skip_or_fail_without_prerequisite "$module (tools/setup-machine test installs it)"
    mkdir -p "$settings/modules"
    : >"$file"
    desktop_session_speech_file=$file
    cat >"$settings/speechd.conf" <<CONF
AddModule "textlog" "sd_generic" "textlog.conf"
DefaultModule textlog
AudioOutputMethod "libao"
LanguageDefaultModule "en" "textlog"
CONF
    # sd_generic runs this through the shell with the utterance in place of
    # \$DATA, quoted; the voice list is all the module needs besides.
    cat >"$settings/modules/textlog.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>'$file'"
AddVoice "en" "MALE1" "textlog"
GenericLanguage "en" "en" "utf-8"
CONF
    export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speechd.sock
    _desktop_session_watch inotifywait -m -e create --format '%f' "$XDG_RUNTIME_DIR"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^Watches established' ||
        _desktop_session_fail "inotifywait did not start"
    # The module opens a sound device even though it plays nothing: libao's
    # null device, named in a libao configuration in the HOME it is given.
    echo default_driver=null >"$settings/.libao"
    desktop_session_spawn speech-dispatcher env HOME="$settings" \
        speech-dispatcher --run-single --timeout 0 \
        --config-dir "$settings" --socket-path "$XDG_RUNTIME_DIR/speechd.sock" \
        --log-dir "$desktop_session_dir" --pid-file "$desktop_session_dir/speechd.pid"
    _desktop_session_read_until "$_desktop_session_watch_fd" '^speechd\.sock$' ||
        _desktop_session_fail "speech-dispatcher did not start within $desktop_session_timeout s: $(_desktop_session_log speech-dispatcher)"
    _desktop_session_unwatch
    # Ends with this shell.
    exec {desktop_session_speech_fd}< <(exec tail --pid=$$ -n +1 -F "$file" 2>/dev/null)
}

desktop_session_await_speech() {
    local line left deadline=$((SECONDS + desktop_session_timeout))
    desktop_session_heard_now=()
    while left=$((deadline - SECONDS)) && [ "$left" -gt 0 ] &&
        IFS= read -r -t "$left" line <&"$desktop_session_speech_fd"; do
        desktop_session_heard+=("$line")
        desktop_session_heard_now+=("$line")
        [[ $line =~ $1 ]] && return 0
    done
    echo "desktop-session: nothing matching /$1/ was said within $desktop_session_timeout s;" \
        "said meanwhile: $(printf '[%s] ' "${desktop_session_heard_now[@]}")" >&2
    return 1
}

# Ends once a client of the accessibility bus listens for the event named as
# the registry names it (Object:StateChanged:Focused): asked of the registry
# after subscribing to its news on the same connection, so that a
# registration between the two is not missed.
_desktop_session_a11y_listener='
import sys
from gi.repository import Gio, GLib
wanted = sys.argv[1]
session = Gio.bus_get_sync(Gio.BusType.SESSION)
(address,) = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                               None, GLib.VariantType("(s)"), 0, -1, None).unpack()
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
registry = ("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry")
loop = GLib.MainLoop()
def registered(connection, sender, path, interface, signal, parameters):
    if parameters.unpack()[1] == wanted:
        loop.quit()
bus.signal_subscribe(registry[0], registry[2], "EventListenerRegistered", registry[1], None, 0, registered)
(listeners,) = bus.call_sync(*registry, "GetRegisteredEvents", None, None, 0, -1, None).unpack()
if all(listener[1] != wanted for listener in listeners):
    loop.run()
'

desktop_session_screen_reader() {
    _desktop_session_require orca
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || _desktop_session_fail "a screen reader needs the session bus"
    [ -n "$desktop_session_speech_file" ] || desktop_session_speech
    mkdir -p "$desktop_session_dir/orca"
    # Settings in memory: nothing of the user's is read or written.
    desktop_session_spawn orca env GSETTINGS_BACKEND=memory orca --replace \
        --user-prefs "$desktop_session_dir/orca" ${DESKTOP_SESSION_ORCA_DEBUG:+--debug-file "$DESKTOP_SESSION_ORCA_DEBUG"}
    desktop_session_await_speech 'Screen reader on' ||
        _desktop_session_fail "orca did not start within $desktop_session_timeout s: $(_desktop_session_log orca)"
    # Orca 47 says so before it listens for focus changes; a key pressed
    # before then moves the focus unheard.
    timeout "$desktop_session_timeout" /usr/bin/python3 -c "$_desktop_session_a11y_listener" \
        Object:StateChanged:Focused ||
        _desktop_session_fail "orca did not listen for focus changes within $desktop_session_timeout s"
}
