/*
 * Writes the window's current title into WM_NAME over Qt's own X connection. The title is read
 * once per call, so a later change of it needs another call.
 */
#include "x11_window_name.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <xcb/xcb.h>

namespace zarvel::desktop {

void NameWindowForX11Tools(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    const QString title = window.windowTitle();
    // One character above U+00FF, such as the euro sign, leaves the property untouched; toLatin1()
    // could not represent it.
    const bool latin1 = std::all_of(title.cbegin(), title.cend(),
                                    [](QChar character) { return character.unicode() <= 0xFF; });
    if (connection == nullptr || !latin1) {
        return;
    }
    const QByteArray name = title.toLatin1();
    // Format 8 counts the length in bytes, and Latin-1 has one per character.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(name.size()), name.constData());
}

} // namespace zarvel::desktop
