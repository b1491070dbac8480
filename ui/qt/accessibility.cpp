/*
 * Connects the window's widgets to Qt's accessibility layer. Prepare registers the factory through
 * which Qt obtains the accessible interfaces, while EditAsCoordinateBox marks single line edits
 * with their limit.
 */
#include "accessibility.h"

#include "accessibility_announcer.h"
#include "accessibility_labels.h"
#include "accessibility_line_edit.h"
#include "accessibility_request_guard.h"
#include "accessibility_status.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace zarvel::accessibility {
namespace {

// Qt asks with the name of the object's class or of one of its bases, which is what the static
// casts rely on.
QAccessibleInterface* InterfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit")) {
        return AccessibleLineEdit(static_cast<QLineEdit*>(object));
    }
    if (className == QLatin1String("QLabel")) {
        return AccessibleLabel(static_cast<QLabel*>(object));
    }
    if (className == QLatin1String("Form1")) {
        return AccessibleWindow(static_cast<QWidget*>(object));
    }
    return AccessibleAnnouncementObject(object);
}

} // namespace

void Prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    // Set before the steps below, so a repeated call does none of them again.
    prepared = true;
    QAccessible::installFactory(InterfaceFor);
    FollowAccessibilityStatus();
    GuardAtSpiRequests();
}

void EditAsCoordinateBox(QLineEdit& box, std::size_t maxCharacters) {
    // Stored as std::size_t, the type a reader must take out of the QVariant.
    box.setProperty(kCoordinateLimitProperty, QVariant::fromValue(maxCharacters));
}

} // namespace zarvel::accessibility
