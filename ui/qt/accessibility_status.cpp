// The one reach into Qt's private AT-SPI code: its bus connection object
// (class DBusConnection, found through the bridge's connection list), its
// enabledChanged signal and its private slot connectA11yBus, by name.
// Checked against Qt 6.4.2 (Debian 12, and the portable program's static
// Qt). Qt 6.8 (Debian 13) follows the status itself, through a connection
// class without a serviceRegistered slot: there nothing is found and
// nothing followed.
#include "accessibility_status.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantMap>
#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace zarvel::accessibility {
namespace {

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatusInterface = QStringLiteral("org.a11y.Status");
// A healthy status owner answers within milliseconds; one that does not
// answer in this long leaves the status as it was.
constexpr int kAnswerTimeoutMs = 2000;

// Qt 6.4 reads org.a11y.Status once, when the accessibility bus appears, and
// never again: a screen reader that turns accessibility on later finds no
// control where nothing else told Qt (GNOME). This follows the status with
// calls that never wait on the bus, one question at a time however many
// signals come, and tells Qt's bridge only of a real change of the status.
// (Having Qt read it again, as it does when the bus appears, would block the
// window on two calls of 25 s each and leak an object each time.)
class StatusFollower final : public QObject {
    Q_OBJECT

  public:
    explicit StatusFollower(QObject* qtConnection)
        : QObject(qApp), qtConnection_(qtConnection), enabled_(QAccessible::isActive()) {
        QDBusConnection::sessionBus().connect(
            kBusService, kBusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this,
            SLOT(statusChanged(QString, QVariantMap, QStringList)));
    }

  private slots:
    void statusChanged(const QString& interfaceName, const QVariantMap& changed,
                       const QStringList& invalidated) {
        if (interfaceName != kStatusInterface || qtConnection_.isNull()) {
            return;
        }
        for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
            const QString name = QLatin1String(property);
            if (changed.contains(name) || invalidated.contains(name)) {
                askStatus();
                return;
            }
        }
    }

  private:
    // Asks for the status unless a question is out; then once more after
    // its answer, which may predate the signal.
    void askStatus() {
        if (asking_) {
            askAgain_ = true;
            return;
        }
        asking_ = true;
        QDBusMessage message = QDBusMessage::createMethodCall(
            kBusService, kBusPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("GetAll"));
        message << kStatusInterface;
        auto* call = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(message, kAnswerTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            asking_ = false;
            const QDBusPendingReply<QVariantMap> reply = *w;
            if (!reply.isError()) {
                const QVariantMap status = reply.value();
                follow(status.value(QStringLiteral("IsEnabled")).toBool() ||
                       status.value(QStringLiteral("ScreenReaderEnabled")).toBool());
            }
            if (askAgain_) {
                askAgain_ = false;
                askStatus();
            }
        });
    }

    // What Qt does when it reads the status as the bus appears: on a change,
    // tell the bridge, connecting to the accessibility bus first if need be.
    void follow(bool enabled) {
        if (enabled == enabled_ || qtConnection_.isNull()) {
            return;
        }
        enabled_ = enabled;
        if (!enabled || QDBusConnection(QStringLiteral("a11y")).isConnected()) {
            tellBridge(enabled);
            return;
        }
        const QDBusMessage message = QDBusMessage::createMethodCall(
            kBusService, kBusPath, kBusService, QStringLiteral("GetAddress"));
        auto* call = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(message, kAnswerTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QString> reply = *w;
            if (reply.isError() || reply.value().isEmpty() || qtConnection_.isNull() || !enabled_) {
                return;
            }
            QMetaObject::invokeMethod(qtConnection_, "connectA11yBus",
                                      Q_ARG(QString, reply.value()));
            tellBridge(true);
        });
    }

    void tellBridge(bool enabled) {
        QMetaObject::invokeMethod(qtConnection_, "enabledChanged", Q_ARG(bool, enabled));
    }

    QPointer<QObject> qtConnection_;
    bool enabled_;
    bool asking_ = false;
    bool askAgain_ = false;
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
        if (sender != nullptr && sender->inherits("DBusConnection") &&
            sender->metaObject()->indexOfSlot("serviceRegistered()") >= 0 &&
            sender->metaObject()->indexOfSlot("connectA11yBus(QString)") >= 0) {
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
