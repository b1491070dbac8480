/*
 * Puts an accessible-only branch into the window's tree: the window's interface appends a status
 * bar after its child widgets, and that bar holds the one notification. Constructing an Announcer
 * creates the two plain objects behind the branch as children of the window. The interfaces keep
 * no state of their own; they find each other through QObject parents and children at each call.
 * Announce stores the text first and then raises an event, in a form that depends on the Qt
 * version.
 */
#include "accessibility_announcer.h"

#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWidget>

namespace zarvel::accessibility {
namespace {

// The objects behind an announcement: a status bar of the window holding one
// notification, whose name is the text. Neither is a widget, so nothing shows.
class AnnouncementArea final : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
};

class Announcement final : public QObject {
    Q_OBJECT

  public:
    // The area must be the QObject parent, because the area's interface finds its notification
    // among its direct children.
    explicit Announcement(AnnouncementArea* area) : QObject(area) {}
    QString text;
};

class AnnouncementAreaAccessible final : public QAccessibleObject {
  public:
    explicit AnnouncementAreaAccessible(AnnouncementArea* area) : QAccessibleObject(area) {}

    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text /*type*/) const override { return {}; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(announcement()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == announcement() ? 0 : -1;
    }

  private:
    Announcement* announcement() const {
        return object()->findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

class AnnouncementAccessible final : public QAccessibleObject {
  public:
    explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text type) const override {
        // Read from the object at each query, so an interface created earlier still gives the
        // latest text.
        return type == QAccessible::Name ? static_cast<Announcement*>(object())->text : QString();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
};

// The window: a frame named by its title (Qt gives a plain top-level widget
// the role of a filler), with the announcements' status bar after its
// widgets.
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override {
        // The area is not a widget, so the base count leaves it out: a window with three child
        // widgets reports 4 children, with the area at index 3. child() and indexOfChild() must
        // keep to the same numbering.
        return QAccessibleWidget::childCount() + (area() != nullptr ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount() && area() != nullptr) {
            return QAccessible::queryAccessibleInterface(area());
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Without the null check, an interface that has no object would match a window that has no
        // area.
        if (child != nullptr && child->object() == area() && area() != nullptr) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    AnnouncementArea* area() const {
        // Looked up each time, as the window's interface may exist before an Announcer adds the
        // area.
        return object()->findChild<AnnouncementArea*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

QAccessibleInterface* AccessibleWindow(QWidget* window) {
    return new WindowAccessible(window);
}

// Both qobject_cast here and findChild above tell the two classes apart by their meta-objects, so
// each needs its Q_OBJECT.
QAccessibleInterface* AccessibleAnnouncementObject(QObject* object) {
    if (auto* area = qobject_cast<AnnouncementArea*>(object)) {
        return new AnnouncementAreaAccessible(area);
    }
    if (auto* announcement = qobject_cast<Announcement*>(object)) {
        return new AnnouncementAccessible(announcement);
    }
    return nullptr;
}

// The box must already be in its window: window() of a widget without a parent is that widget
// itself. The notification belongs to the window through the area, not to the announcer, and
// `source` is kept by reference, so it must outlive every use.
Announcer::Announcer(QWidget& source)
    : QObject(source.window()), source_(source),
      notification_(new Announcement(new AnnouncementArea(source.window()))) {}

void Announcer::Announce(const QString& text) {
    text_ = text;
    // Set before the event goes out, since the ObjectShow event carries no text and a listener has
    // to ask the notification for its name.
    static_cast<Announcement*>(notification_)->text = text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Here the event carries the text itself and comes from the box, not from the notification.
    QAccessibleAnnouncementEvent event(&source_, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    // Orca speaks a notification when it shows, and without its role name
    // when it is in a status bar; each one cuts off the speech before it.
    QAccessibleEvent event(notification_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}

} // namespace zarvel::accessibility

#include "accessibility_announcer.moc"
