#include "accessibility_status.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>
#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace zarvel::accessibility {
namespace {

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

void FollowAccessibilityStatus() {
    if (QObject* connection = QtAccessibilityBusConnection()) {
        new StatusFollower(connection);
    }
}

} // namespace zarvel::accessibility

#include "accessibility_status.moc"
