// Qt's Wayland platform window, which Qt's API does not hand out: the one
// place the program relies on Qt's private code for it. Checked with Qt 6.4
// (Debian 12) and Qt 6.8 (Debian 13).
#pragma once

class QEvent;
class QObject;

namespace zarvel::desktop {

// Whether `object` is the QObject behind a QWindow::handle() on Qt's Wayland
// platform, known only by its private class name.
bool IsWaylandPlatformWindow(const QObject& object);

// Whether `event`, sent to such an object, may be the queued call in which Qt
// applies a configure event of the compositor: Qt's API hands out no moment
// before it.
bool MayApplyConfigure(const QEvent& event);

// Says once on stderr that the running Qt applied a compositor's maximize
// without such a call, naming the Qt versions this was checked with.
void SayQtAppliedConfigureUnseen();

} // namespace zarvel::desktop
