// Keeping the window at its one size on X11 and Wayland desktops.
#pragma once

class QWidget;

namespace zarvel::desktop {

// Before QApplication: when both are there, picks Wayland where the
// compositor draws the title bar (it honours the fixed size and the missing
// maximize button, and the window is sharp at any scale), and X11 elsewhere,
// as X11 window managers honour them and Qt's own Wayland title bar does not.
// Qt's title bar stays where the compositor draws none. Whatever the user
// chose stays.
void ChooseWindowSystem(int argc, char* argv[]);

// Turns any maximize or full-screen state the window is given back into the
// normal state, wherever the request came from (a compositor's key binding,
// a title bar); declares size hints every X11 window manager can meet; and
// centres the controls in a larger size a tiling window manager forces.
void KeepWindowNormal(QWidget& window);

} // namespace zarvel::desktop
