# shellcheck shell=bash
# The desktop tests' common part: the private session of
# tools/desktop-session.sh (X server, window manager, compositor, bus, each
# stopped when the script ends) and what the tests share besides.
# shellcheck source=../../tools/desktop-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/desktop-session.sh"

session_dir=$desktop_session_dir

# A missing command is a missing prerequisite, as for the session's own.
require_commands() {
    _desktop_session_require "$@"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The end of a program's log, long enough to hold a sanitizer's report whole.
log_end() {
    tail -n 40 "$session_dir/$1.log"
}

# openbox with a configuration that maximizes on a double-click on the title
# bar and on Super+Up, as desktops do.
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
    desktop_session_wm openbox "$session_dir/openbox.xml"
}
