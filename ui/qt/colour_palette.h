// How each colour scheme looks: the palette and the boxes' frames.
#pragma once

#include "colour_scheme_choice.h"

#include <QPalette>

namespace zarvel::desktop {

// The Fusion palette for a scheme; for NoPreference and Light, Qt's own with
// a deeper selection colour.
QPalette PaletteFor(ColourScheme scheme);

// Sets the style (Fusion, with boxes framed at 3:1 or more against the
// window) and palette every window and menu uses, those shown already too.
void ApplyColourScheme(ColourScheme scheme);

} // namespace zarvel::desktop
