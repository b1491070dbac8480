// Resource identifiers shared by the resource script and the window code.
#pragma once

#define IDI_PROGRAM 1
#define IDB_IMAGE1 101
