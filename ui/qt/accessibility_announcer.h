// The window as a frame named by its title, and the status bar through which
// it announces results (the Announcer of accessibility.h).
#pragma once

class QAccessibleInterface;
class QObject;
class QWidget;

namespace zarvel::accessibility {

QAccessibleInterface* AccessibleWindow(QWidget* window);

// The interface of an announcement's object; null for any other object.
QAccessibleInterface* AccessibleAnnouncementObject(QObject* object);

} // namespace zarvel::accessibility
