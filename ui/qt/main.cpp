#include "form1.h"
#include "form_description.h"

#include <QApplication>
#include <QByteArrayList>

namespace {

// Under a GTK-based desktop Qt 6.4 loads its GTK platform theme plugin and
// with it all of GTK, which costs the start-up about 70% more time and 13 MiB
// more memory (bench/startup --desktop GNOME). The window shows nothing from
// it: the plugin brings native file, colour and font dialogs, which the
// program has none of, and the desktop's font, which the window replaces with
// its own. Qt's generic theme serves instead; only the boxes' right-click menu
// then shows Qt's default font and icons. A theme the user names still wins.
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

} // namespace

int main(int argc, char* argv[]) {
    if (SkipGtkPlatformTheme()) {
        QGuiApplication::setDesktopSettingsAware(false);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(zarvel::ui::kProgramName.data(), zarvel::ui::kProgramName.size()));
    QApplication::setApplicationVersion(
        QString::fromUtf8(zarvel::ui::kProgramVersion.data(), zarvel::ui::kProgramVersion.size()));
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(zarvel::ui::kDesktopId.data(), zarvel::ui::kDesktopId.size()));
    Form1 window;
    window.show();
    return QApplication::exec();
}
