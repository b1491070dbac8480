#include "colour_scheme.h"
#include "fixed_window.h"
#include "form1.h"
#include "form_description.h"
#include "x11_window_name.h"

#include <QApplication>
#include <QByteArrayList>
#include <QFileInfo>
#include <QFont>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace {

// Under a GTK-based desktop Qt 6.4 loads its GTK platform theme plugin and
// with it all of GTK, which costs the start-up about 70% more time and 13 MiB
// more peak memory (bench/startup --desktop GNOME). What the window would
// take from it is the desktop's colours, light or dark; colour_scheme.h reads
// that preference without GTK. The rest of the plugin, native file, colour and
// font dialogs and the desktop's font, the window has no use for. A theme the
// user names still wins.
bool SkipGtkPlatformTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
        return false;
    }
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':');
    for (const char* gtkBased : {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"}) {
        if (desktops.contains(gtkBased)) {
            return true;
        }
    }
    return false;
}

// fontconfig reads the system's font configuration, dozens of XML files, at
// the first text measured: nearly half of all the work from exec to the
// painted window (bench/startup-instructions). Read on another core while Qt
// connects to the display, most of it is off the time to the window. Should
// it fail here, Qt tries again and reports it as it would have.
std::jthread ReadFontConfigurationMeanwhile() {
    return std::jthread([] { FcInit(); });
}

// Without a session bus, libdbus would start one for Qt through
// `dbus-launch --autolaunch`, which outlives the program and delays its start.
// An address no transport takes makes Qt go on without a bus at once, as it
// does when one fails.
void DoNotAutolaunchSessionBus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus"))) {
        return; // libdbus finds the user's bus there itself
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int main(int argc, char* argv[]) {
    // The environment is settled before the font thread starts: fontconfig
    // reads it there, and a setenv that grows the environment frees the copy
    // a getenv on that thread may be reading.
    DoNotAutolaunchSessionBus();
    zarvel::desktop::ChooseWindowSystem(argc, argv);
    std::jthread fontConfiguration = ReadFontConfigurationMeanwhile();
    const bool skipGtkPlatformTheme = SkipGtkPlatformTheme();
    if (skipGtkPlatformTheme) {
        QGuiApplication::setDesktopSettingsAware(false);
    }
    QApplication app(argc, argv);
    if (skipGtkPlatformTheme) {
        zarvel::desktop::FollowColourScheme();
    }
    QApplication::setApplicationName(
        QString::fromUtf8(zarvel::ui::kProgramName.data(), zarvel::ui::kProgramName.size()));
    QApplication::setApplicationVersion(
        QString::fromUtf8(zarvel::ui::kProgramVersion.data(), zarvel::ui::kProgramVersion.size()));
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(zarvel::ui::kDesktopId.data(), zarvel::ui::kDesktopId.size()));
    fontConfiguration.join();
    // The boxes lay out their empty text as they are made, before the window
    // gives them its font: in the desktop's font that would load a second
    // font and its fallbacks for nothing.
    const QFont desktopFont = QApplication::font();
    QApplication::setFont(PreferredWindowFont());
    Form1 window;
    QApplication::setFont(desktopFont);
    zarvel::desktop::KeepWindowNormal(window);
    zarvel::desktop::NameWindowForX11Tools(window);
    window.show();
    return QApplication::exec();
}
