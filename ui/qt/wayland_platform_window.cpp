/*
 * Recognises Qt's private Wayland window by its class name and its queued calls by their event
 * type, through public QObject and QEvent functions alone. The maximize guard asks both questions
 * to pick the events it wraps, and calls for the message when the state changed before such a call
 * was seen. The checked versions shape only the wording of that message; another Qt version
 * switches nothing off.
 */
#include "wayland_platform_window.h"

#include <QEvent>
#include <QObject>
#include <QVersionNumber>
#include <QtGlobal>
#include <array>
#include <cstdio>

namespace zarvel::desktop {

namespace {

constexpr auto kPlatformWindowClass = "QtWaylandClient::QWaylandWindow";

struct QtVersion {
    int major;
    int minor;
};

// Where the class name and its queued configure calls were checked.
constexpr std::array kCheckedQtVersions{QtVersion{6, 4}, QtVersion{6, 8}};

bool RunningQtChecked() {
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(qVersion()));
    for (const QtVersion checked : kCheckedQtVersions) {
        if (running.majorVersion() == checked.major && running.minorVersion() == checked.minor) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsWaylandPlatformWindow(const QObject& object) {
    // Compares names along the chain of meta-objects, so subclasses of the private class match as
    // well.
    return object.inherits(kPlatformWindowClass);
}

bool MayApplyConfigure(const QEvent& event) {
    return event.type() == QEvent::MetaCall;
}

void SayQtAppliedConfigureUnseen() {
    // One flag for the whole process: a second guarded window adds no second message.
    static bool said = false;
    if (said) {
        return;
    }
    said = true;
    QByteArray checked;
    for (const QtVersion version : kCheckedQtVersions) {
        checked += (checked.isEmpty() ? "" : ", ") + QByteArray::number(version.major) + '.' +
                   QByteArray::number(version.minor);
    }
    // The temporary byte array behind constData() lives until the whole fprintf call is done.
    std::fprintf(stderr,
                 "zarvel-calc: no %s behind the window on Qt %s, so a Wayland compositor's "
                 "maximize of it is not undone%s\n",
                 kPlatformWindowClass, qVersion(),
                 RunningQtChecked() ? "" : (" (checked with Qt " + checked + " only)").constData());
}

} // namespace zarvel::desktop
