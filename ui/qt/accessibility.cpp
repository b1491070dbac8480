#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>
#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace zarvel::accessibility {
namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The boxes a caption labels, kept on the caption.
constexpr const char* kLabelsProperty = "zarvelLabels";

// Qt's own interface for line edits answers every offset with an empty run of
// text attributes; Orca then drops a value's last character ("4 selected" for
// 45). This one answers one run over the whole text and is otherwise Qt's.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        QString text;
        if (type == QAccessible::Value) {
            text = shownText();
        }
        if (text.isEmpty()) {
            text = QAccessibleWidget::text(type);
        }
        if (text.isEmpty() && type == QAccessible::Description) {
            text = edit()->placeholderText();
        }
        return text;
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value) {
            edit()->setText(text);
        } else {
            QAccessibleWidget::setText(type, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run of no attributes over the whole text; an offset past the
        // end, as asked for the end of the text, gets that empty end.
        const int length = characterCount();
        *startOffset = offset < length ? 0 : length;
        *endOffset = length;
        return {};
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal) {
            return {};
        }
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset)) {
            return {};
        }
        return QAccessibleTextInterface::textBeforeOffset(caret(offset), boundary, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset)) {
            return {};
        }
        return QAccessibleTextInterface::textAfterOffset(caret(offset), boundary, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset)) {
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(caret(offset), boundary, startOffset,
                                                      endOffset);
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    // From the caret's place, which Qt tells, and the advance of the text
    // between it and the character.
    QRect characterRect(int offset) const override {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty()) {
            return {};
        }
        const QFontMetrics metrics(edit()->font());
        const QString shown = edit()->text();
        const QRect caretRect = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caretRect.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
        const QRect rect(x, caretRect.top(), metrics.horizontalAdvance(character),
                         metrics.height());
        return {edit()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

  private:
    QString shownText() const {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal:
            return edit()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(edit()->text().size(), QLatin1Char('*'));
        }
    }
    bool hidesNothing(int* startOffset, int* endOffset) const {
        if (edit()->echoMode() == QLineEdit::Normal) {
            return true;
        }
        *startOffset = *endOffset = -1;
        return false;
    }
    // -2 stands for the caret.
    int caret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Every label of the window: text, or a picture named by its accessible name,
// and the label of the boxes it is kept for (set at any time) or of its buddy.
class LabelAccessible final : public QAccessibleWidget {
  public:
    explicit LabelAccessible(QLabel* label)
        : QAccessibleWidget(label, label->pixmap().isNull() ? QAccessible::StaticText
                                                            : QAccessible::Graphic) {}

    QLabel* label() const { return static_cast<QLabel*>(object()); }

    QString text(QAccessible::Text type) const override {
        const QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty() && role() == QAccessible::StaticText) {
            return label()->text();
        }
        return text;
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            QObjectList boxes = label()->property(kLabelsProperty).value<QObjectList>();
            if (label()->buddy() != nullptr) {
                boxes.append(label()->buddy());
            }
            for (QObject* box : boxes) {
                if (QAccessibleInterface* boxInterface =
                        QAccessible::queryAccessibleInterface(box)) {
                    relations.append({boxInterface, QAccessible::Labelled});
                }
            }
        }
        return relations;
    }
};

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
        return QAccessibleWidget::childCount() + (area() != nullptr ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount() && area() != nullptr) {
            return QAccessible::queryAccessibleInterface(area());
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child != nullptr && child->object() == area() && area() != nullptr) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    AnnouncementArea* area() const {
        return object()->findChild<AnnouncementArea*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

QAccessibleInterface* InterfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit")) {
        return new LineEditAccessible(static_cast<QLineEdit*>(object));
    }
    if (className == QLatin1String("QLabel")) {
        return new LabelAccessible(static_cast<QLabel*>(object));
    }
    if (className == QLatin1String("Form1")) {
        return new WindowAccessible(static_cast<QWidget*>(object));
    }
    if (auto* area = qobject_cast<AnnouncementArea*>(object)) {
        return new AnnouncementAreaAccessible(area);
    }
    if (auto* announcement = qobject_cast<Announcement*>(object)) {
        return new AnnouncementAccessible(announcement);
    }
    return nullptr;
}

// Qt 6.4 reads org.a11y.Status once, when the accessibility bus appears, and
// never again (its own source says Qt D-Bus lacks property notifications):
// a screen reader that turns accessibility on later finds no control where
// nothing else told Qt (GNOME). This watches the status and has Qt's bus
// connection read it again, as it does when the bus appears.
class StatusFollower final : public QObject {
    Q_OBJECT

  public:
    explicit StatusFollower(QObject* qtConnection) : QObject(qApp), qtConnection_(qtConnection) {
        QDBusConnection::sessionBus().connect(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            this, SLOT(statusChanged(QString, QVariantMap, QStringList)));
    }

  private slots:
    void statusChanged(const QString& interfaceName, const QVariantMap& changed,
                       const QStringList& invalidated) {
        if (interfaceName != QLatin1String("org.a11y.Status") || qtConnection_.isNull()) {
            return;
        }
        for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
            const QString name = QLatin1String(property);
            if (changed.contains(name) || invalidated.contains(name)) {
                QMetaObject::invokeMethod(qtConnection_, "serviceRegistered", Qt::QueuedConnection);
                return;
            }
        }
    }

  private:
    QPointer<QObject> qtConnection_;
};

// Qt's AT-SPI bridge, and the object through which it connects to the
// accessibility bus: the sender of the bridge's enabledChanged. Neither is
// public; null where the platform has no such bridge.
QObject* QtAccessibilityBusConnection() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (integration == nullptr) {
        return nullptr;
    }
    auto* bridge = dynamic_cast<QObject*>(integration->accessibility());
    if (bridge == nullptr || !bridge->inherits("QSpiAccessibleBridge")) {
        return nullptr;
    }
    const QObjectPrivate::ConnectionData* connections =
        QObjectPrivate::get(bridge)->connections.loadAcquire();
    for (QObjectPrivate::Connection* connection = connections != nullptr ? connections->senders
                                                                         : nullptr;
         connection != nullptr; connection = connection->next) {
        QObject* sender = connection->sender;
        if (sender != nullptr && sender->metaObject()->indexOfSlot("serviceRegistered()") >= 0) {
            return sender;
        }
    }
    return nullptr;
}

} // namespace

void Prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    QAccessible::installFactory(InterfaceFor);
    if (QObject* connection = QtAccessibilityBusConnection()) {
        new StatusFollower(connection);
    }
}

void LabelBoxes(QLabel& caption, const QObjectList& boxes) {
    caption.setProperty(kLabelsProperty, QVariant::fromValue(boxes));
}

void LabelBox(QLabel& caption, QWidget& box) {
    // Qt links a label and its buddy both ways; the caption has no mnemonic,
    // so the buddy adds no shortcut.
    caption.setBuddy(&box);
}

Announcer::Announcer(QWidget& source)
    : QObject(source.window()), source_(source),
      notification_(new Announcement(new AnnouncementArea(source.window()))) {}

void Announcer::Announce(const QString& text) {
    text_ = text;
    static_cast<Announcement*>(notification_)->text = text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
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

#include "accessibility.moc"
