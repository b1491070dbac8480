// The desktop's light or dark preference, for where the program runs
// without Qt's GTK platform theme (see main.cpp) and would otherwise
// always be light.
#pragma once

#include <QPalette>
#include <QString>
#include <optional>

namespace zarvel::desktop {

enum class ColourScheme { NoPreference, Light, Dark, HighContrast, HighContrastInverse };

// Where the desktop states its preference, in GTK's order: GTK_THEME
// overrides everything, then the desktop portal's org.freedesktop.appearance
// color-scheme, then gtk-3.0/settings.ini, whose theme name gives way to the
// one an X11 desktop publishes (XSETTINGS' Net/ThemeName, as on Xfce, MATE
// and Cinnamon) where there is one.
struct SchemeSources {
    QString gtkTheme;
    ColourScheme portal = ColourScheme::NoPreference;
    std::optional<QString> xsettingsTheme;
    QString gtkSettingsFile;
};
ColourScheme SchemeFrom(const SchemeSources& sources);

// One step of the above, each on its own for the tests.
ColourScheme SchemeFromGtkThemeName(const QString& theme);
ColourScheme SchemeFromPortal(); // NoPreference without a portal on the session bus
ColourScheme SchemeFromGtkSettingsFile(const QString& path);

// The Fusion palette for a scheme; for NoPreference and Light, Qt's own with
// a deeper selection colour.
QPalette PaletteFor(ColourScheme scheme);

// Sets the style (Fusion, with boxes framed at 3:1 or more against the
// window) and palette every window and menu uses, those shown already too.
void ApplyColourScheme(ColourScheme scheme);

// Applies the preferred scheme, and again whenever the desktop's preference
// changes while the program runs (the portal's SettingChanged, a new
// XSETTINGS theme name); GTK_THEME, fixed for the process, leaves nothing to
// follow. Needs the QApplication.
void FollowColourScheme();

} // namespace zarvel::desktop
