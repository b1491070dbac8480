// The desktop's light or dark preference, for where the program runs
// without Qt's GTK platform theme (see main.cpp) and would otherwise
// always be light.
#pragma once

namespace zarvel::desktop {

// Applies the preferred scheme (colour_scheme_choice.h), and again whenever
// the desktop's preference changes while the program runs (the portal's
// SettingChanged, a new XSETTINGS theme name); GTK_THEME, fixed for the
// process, leaves nothing to follow. Needs the QApplication.
void FollowColourScheme();

} // namespace zarvel::desktop
