// Names for the boxes that every screen reader finds: Windows' accessibility
// layer (and Wine's) names an edit after the static text just before it in
// z-order, even a hidden one. The boxes' dynamic annotation names them too,
// but not every system implements it.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <string_view>
#include <windows.h>

namespace zarvel::win32 {

// Puts a hidden label carrying `name` just before `control` in z-order; the
// tab order, which skips hidden windows, stays as it is. False when the label
// could not be made.
bool AddHiddenLabel(HWND control, std::string_view name);

} // namespace zarvel::win32
