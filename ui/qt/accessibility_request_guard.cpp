// Stands in front of Qt's AT-SPI adaptor: the object Qt registers on the
// accessibility bus at /org/a11y/atspi/accessible for every accessible object
// (reached through public QtDBus API only). Two of Qt's handlers trust a
// client's numbers:
// - GetRangeExtents asks the text interface for every offset of the range,
//   however long: 0 to 10^8 takes seconds, 0 to INT_MAX hours;
// - InsertText resizes the inserted text to the client's length: INT_MAX
//   allocates 4 GiB, and a length past the text's end inserts what the
//   memory held.
// Checked against Qt 6.4.2 and Qt 6.8.
#include "accessibility_request_guard.h"

#include "accessibility_active_window.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariant>
#include <algorithm>
#include <climits>

namespace zarvel::accessibility {
namespace {

const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kAccessiblePathPrefix = kAccessiblePath + QLatin1Char('/');

// The text interface of the object a request names: its path ends in the
// object's QAccessible::Id, as Qt names them.
QAccessibleTextInterface* TextInterfaceAt(const QString& path) {
    if (!path.startsWith(kAccessiblePathPrefix)) {
        return nullptr;
    }
    bool isNumber = false;
    const QAccessible::Id id = path.mid(kAccessiblePathPrefix.size()).toUInt(&isNumber);
    QAccessibleInterface* object = isNumber ? QAccessible::accessibleInterface(id) : nullptr;
    return object != nullptr && object->isValid() ? object->textInterface() : nullptr;
}

// The message with the numbers Qt would trust bounded to the text. A
// QDBusMessage shares its data: the received message changes, and Qt's reply
// to it still goes to the sender.
void BoundArguments(QDBusMessage& message) {
    const QString member = message.member();
    QList<QVariant> arguments = message.arguments();
    if (message.interface() == QLatin1String("org.a11y.atspi.Text") &&
        member == QLatin1String("GetRangeExtents") && arguments.size() == 3) {
        QAccessibleTextInterface* text = TextInterfaceAt(message.path());
        if (text == nullptr) {
            return;
        }
        const int count = text->characterCount();
        const int start = arguments.at(0).toInt();
        const int end = arguments.at(1).toInt();
        arguments[0] = std::clamp(start, 0, count);
        // -1 is AT-SPI's "to the end".
        arguments[1] = end == -1 ? end : std::clamp(end, 0, count);
    } else if (message.interface() == QLatin1String("org.a11y.atspi.EditableText") &&
               member == QLatin1String("InsertText") && arguments.size() == 3) {
        const qsizetype textLength = arguments.at(1).toString().size();
        const int length = arguments.at(2).toInt();
        if (length > textLength) {
            arguments[2] = static_cast<int>(std::min<qsizetype>(textLength, INT_MAX));
        }
    } else {
        return;
    }
    message.setArguments(arguments);
}

class AtSpiRequestGuard final : public QDBusVirtualObject {
    Q_OBJECT

  public:
    // A child of Qt's adaptor: gone with it.
    explicit AtSpiRequestGuard(QDBusVirtualObject* qtAdaptor)
        : QDBusVirtualObject(qtAdaptor), qtAdaptor_(qtAdaptor) {}

    QString introspect(const QString& path) const override { return qtAdaptor_->introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusMessage bounded = message;
        BoundArguments(bounded);
        return qtAdaptor_->handleMessage(bounded, connection);
    }

  private:
    QDBusVirtualObject* qtAdaptor_;
};

// Qt registers its adaptor as the bridge turns on, once per process; then
// the guard takes its place, with Qt's adaptor behind it (and a screen
// reader that starts later learns which window is active).
void StandInFrontOfQtAdaptor() {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        return;
    }
    auto* qtAdaptor = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kAccessiblePath));
    if (qtAdaptor == nullptr || qobject_cast<AtSpiRequestGuard*>(qtAdaptor) != nullptr) {
        return;
    }
    TellLateListenersTheActiveWindow(qtAdaptor);
    bus.unregisterObject(kAccessiblePath);
    auto* guard = new AtSpiRequestGuard(qtAdaptor);
    if (!bus.registerVirtualObject(kAccessiblePath, guard, QDBusConnection::SubPath)) {
        delete guard;
        bus.registerVirtualObject(kAccessiblePath, qtAdaptor, QDBusConnection::SubPath);
    }
}

class BridgeActivation final : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool active) override {
        // Qt's bridge registers its adaptor just after it tells of the change.
        if (active) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), &StandInFrontOfQtAdaptor,
                                      Qt::QueuedConnection);
        }
    }
};

} // namespace

void GuardAtSpiRequests() {
    static BridgeActivation activation;
    QAccessible::installActivationObserver(&activation);
    if (QAccessible::isActive()) {
        StandInFrontOfQtAdaptor();
    }
}

} // namespace zarvel::accessibility

#include "accessibility_request_guard.moc"
