// The window's title under the name older X11 tools read.
#pragma once

class QWidget;

namespace zarvel::desktop {

// Window managers of today read the title from _NET_WM_NAME, which Qt always
// sets. WM_NAME, which xwininfo, xdotool, older window managers and taskbars
// read, Qt sets only when it is built with Xlib, and the portable program's Qt
// is not. This sets WM_NAME itself on X11, for a title in ISO 8859-1 (all the
// property's STRING type holds); elsewhere it does nothing.
void NameWindowForX11Tools(QWidget& window);

} // namespace zarvel::desktop
