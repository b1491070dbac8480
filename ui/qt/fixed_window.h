// Keeping the window at its one size on X11 and Wayland desktops.
#pragma once

class QWidget;

namespace zarvel::desktop {

// Before QApplication: picks X11 over Wayland when both are there, as the
// X11 window managers honour the window's fixed size and missing maximize
// button, and Qt's own Wayland title bar honours neither. For Wayland without
// X11, it turns that title bar off. Whatever the user chose stays.
void ChooseWindowSystem(int argc, char* argv[]);

// Turns any maximize or full-screen state the window is given back into the
// normal state, wherever the request came from (a compositor's key binding,
// a title bar).
void KeepWindowNormal(QWidget& window);

} // namespace zarvel::desktop
