// Which colour scheme the desktop prefers, decided from what its sources
// state; reading them is elsewhere (portal_colour_scheme.h, xsettings_x11.h).
#pragma once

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
ColourScheme SchemeFromGtkSettingsFile(const QString& path);

} // namespace zarvel::desktop
