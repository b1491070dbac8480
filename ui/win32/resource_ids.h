// Resource identifiers shared by the resource script and the window code.
#pragma once

#define IDI_PROGRAM 1
// The picture drawn at 32, 40, 48 and 64 pixels, for 96 to 192 dots per inch.
#define IDB_IMAGE1 101
#define IDB_IMAGE1_40 102
#define IDB_IMAGE1_48 103
#define IDB_IMAGE1_64 104
