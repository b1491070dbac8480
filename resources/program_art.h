// The art compiled into the program (resources/CMakeLists.txt lists it).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace zarvel::art {

// The 32x32 microchip picture for the window's Image1 control.
inline constexpr char kPicturePath[] = ":/zarvel/image1.png";

QPixmap picture();

// The window icon in every size drawn for it, so no size is scaled from another.
QIcon programIcon();

} // namespace zarvel::art
