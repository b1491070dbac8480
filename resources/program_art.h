// The art compiled into the program (resources/CMakeLists.txt lists it; its
// sizes come from resources/art_sizes.txt).
#pragma once

#include "zarvel_art_sizes.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zarvel::art {

// Where the program finds one of kDrawnPictures.
QString picturePath(const DrawnPicture& drawn);

// The picture as drawn for 100 % (kPictureSize pixels square).
QPixmap picture();

// The picture drawn for a screen of this device pixel ratio: the one drawn for
// the ratio, or else the next larger (the largest above the largest ratio),
// with its device pixel ratio set so it always measures kPictureSize
// device-independent pixels.
QPixmap picture(qreal devicePixelRatio);

// The window icon, with each of kWindowIconSizes.
QIcon programIcon();

} // namespace zarvel::art
