// What the Wayland compositor of the session offers, asked before Qt starts.
#pragma once

namespace zarvel::desktop {

enum class WaylandTitleBars {
    kNoCompositor,    // none answered
    kClientDrawn,     // the compositor draws none (weston, mutter)
    kCompositorDrawn, // it offers to draw them (xdg-decoration: KWin, wlroots)
};

// Connects to the compositor that WAYLAND_DISPLAY names (wayland-0 when it is
// unset), reads its list of globals in one round trip and disconnects.
WaylandTitleBars AskWaylandCompositorAboutTitleBars();

} // namespace zarvel::desktop
