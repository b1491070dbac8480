// Undoing a Wayland compositor's own maximize of the fixed-size window.
#pragma once

class QWidget;

namespace zarvel::desktop {

// On Qt's Wayland platform, lets the window take the size a compositor's
// maximize or full screen gives it (weston's Super+Shift+M) for as long as the
// compositor keeps it so, and asks the compositor back to the normal state
// until it is. Nothing on other platforms. Call before the window is shown.
//
// A compositor that keeps the window maximized through many requests in a
// short time (it ignores them, or maximizes again each time) wins: the
// guard stops asking, for good, and says so once on stderr.
//
// It works through Qt's Wayland platform window (wayland_platform_window.h),
// which Qt does not document. Where a Qt gives it nothing to act on it says
// so once on stderr, and a compositor's maximize goes as that Qt handles it.
void UndoWaylandMaximize(QWidget& window);

} // namespace zarvel::desktop
