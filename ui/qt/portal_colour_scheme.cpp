#include "portal_colour_scheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMetaType>
#include <QtGlobal>
#include <utility>

namespace zarvel::desktop {

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalSettings = "org.freedesktop.portal.Settings";
// A desktop that has not answered by then has no preference worth waiting for.
constexpr int kPortalTimeoutMs = 250;

// The session bus, where there is one; never one the bus library would
// start on its own.
std::optional<QDBusConnection> SessionBus() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return std::nullopt;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return std::nullopt;
    }
    return bus;
}

} // namespace

std::optional<ColourScheme> SchemeFromPortalValue(QVariant value) {
    // Read answers a variant, and older portals wrap that in one more.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    if (value.metaType() != QMetaType::fromType<uint>()) {
        return std::nullopt;
    }
    switch (value.toUInt()) {
    case 1:
        return ColourScheme::Dark;
    case 2:
        return ColourScheme::Light;
    default:
        return ColourScheme::NoPreference;
    }
}

ColourScheme SchemeFromPortal() {
    const std::optional<QDBusConnection> bus = SessionBus();
    // Calling a service that is not running would have the bus start it, or
    // wait for it in vain.
    if (!bus || !bus->interface()->isServiceRegistered(QLatin1String(kPortalService))) {
        return ColourScheme::NoPreference;
    }
    QDBusMessage read =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kPortalSettings), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus->call(read, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return ColourScheme::NoPreference;
    }
    return SchemeFromPortalValue(reply.arguments().constFirst())
        .value_or(ColourScheme::NoPreference);
}

bool SentByPortal(const QDBusMessage& message) {
    const std::optional<QDBusConnection> bus = SessionBus();
    if (!bus || message.service().isEmpty()) {
        return false;
    }
    // Asked afresh each time: the bus daemon answers at once, and a portal
    // that started or restarted since is no special case.
    QDBusMessage getOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    getOwner << QLatin1String(kPortalService);
    const QDBusMessage reply = bus->call(getOwner, QDBus::Block, kPortalTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
           reply.arguments().constFirst().toString() == message.service();
}

bool ListenToPortal(QObject* receiver, const char* slot) {
    std::optional<QDBusConnection> bus = SessionBus();
    if (!bus) {
        return false;
    }
    // Without a service name, so that a portal that starts later is heard too
    // and nothing waits here for the bus to look up its owner; the receiver
    // asks SentByPortal.
    bus->connect(QString(), QLatin1String(kPortalPath), QLatin1String(kPortalSettings),
                 QStringLiteral("SettingChanged"), receiver, slot);
    return true;
}

} // namespace zarvel::desktop
