// The art compiled into the program (resources/CMakeLists.txt lists it).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace zarvel::art {

// The 32x32 microchip picture for the window's Image1 control, as drawn for 100 %.
inline constexpr char kPicturePath[] = ":/zarvel/image1.png";

// The picture as drawn for 100 % (32x32 pixels).
QPixmap picture();

// The picture drawn for a screen of this device pixel ratio: 40, 48 and 64 px
// versions exist for 125, 150 and 200 %. Takes the one drawn for the ratio, or
// else the next larger (the largest above 200 %), with its device pixel ratio
// set so it always measures 32x32 device-independent pixels.
QPixmap picture(qreal devicePixelRatio);

// The window icon's sizes, each drawn for it, so none is scaled from another.
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

// The window icon.
QIcon programIcon();

} // namespace zarvel::art
