// Resource identifiers shared by the resource script and the window code.
#pragma once

#define IDI_PROGRAM 1
// The picture's drawings, smallest first as resources/art_sizes.txt lists
// them, take this identifier and the ones after it.
#define IDB_PICTURE_FIRST 101
