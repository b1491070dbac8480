// The desktop's light or dark preference, for where the program runs
// without Qt's GTK platform theme (see main.cpp) and would otherwise
// always be light.
#pragma once

#include <QPalette>

namespace zarvel::desktop {

enum class ColourScheme { NoPreference, Light, Dark, HighContrast, HighContrastInverse };

// In GTK's order: GTK_THEME overrides everything, then the desktop portal's
// org.freedesktop.appearance color-scheme, then gtk-3.0/settings.ini.
ColourScheme PreferredColourScheme();

// One step of the above, each on its own for the tests.
ColourScheme SchemeFromGtkThemeName(const QString& theme);
ColourScheme SchemeFromPortal(); // NoPreference without a portal on the session bus
ColourScheme SchemeFromGtkSettingsFile(const QString& path);

// The Fusion palette for a scheme; for NoPreference and Light, Qt's own with
// a deeper selection colour.
QPalette PaletteFor(ColourScheme scheme);

// Sets the style (Fusion, with boxes framed at 3:1 or more against the
// window) and palette every window and menu made afterwards uses.
void ApplyColourScheme(ColourScheme scheme);

} // namespace zarvel::desktop
