// The colour scheme the desktop portal states (org.freedesktop.appearance
// color-scheme), read over the session bus. Any client on the bus can send a
// signal that looks like the portal's: only the portal's own connection is
// to be heard.
#pragma once

#include "colour_scheme_choice.h"

#include <QDBusMessage>
#include <QObject>
#include <QVariant>
#include <optional>

namespace zarvel::desktop {

// The portal's value: a uint32, 1 preferring dark, 2 light, anything else
// neither, in one variant or more; nothing for a value of another type.
std::optional<ColourScheme> SchemeFromPortalValue(QVariant value);

// NoPreference without a portal on the session bus.
ColourScheme SchemeFromPortal();

// Whether the portal's own connection, the owner of its name on the session
// bus, sent MESSAGE; asks the bus.
bool SentByPortal(const QDBusMessage& message);

// Connects the portal's SettingChanged, from whichever sender, to SLOT of
// RECEIVER (group, key, value); false without a session bus.
bool ListenToPortal(QObject* receiver, const char* slot);

} // namespace zarvel::desktop
