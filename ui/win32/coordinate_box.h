// A coordinate box on Windows: an edit control that keeps to one line of at
// most a given number of characters by refusing, as the edit is made, what
// would not fit, so that the control's own undo keeps the last accepted edit.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <cstddef>
#include <windows.h>

namespace zarvel::win32 {

// Typed characters that do not fit are refused with the beep of the edit
// control's own limit; a paste keeps its first characters that fit, in place
// of the selection, as one step that Undo takes back. False when the control
// could not be subclassed.
bool LimitCoordinateBox(HWND edit, std::size_t maxCharacters);

} // namespace zarvel::win32
