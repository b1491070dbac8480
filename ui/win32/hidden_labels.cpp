/*
 * Makes a static sibling of a control without WS_VISIBLE and slots it in directly before it.
 */
#include "hidden_labels.h"

#include "form1.h"

#include <string>

namespace zarvel::win32 {

bool AddHiddenLabel(HWND control, std::string_view name) {
    const std::wstring text = WideFromUtf8(name);
    HWND label = CreateWindowExW(
        0, L"STATIC", text.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
        GetParent(control), nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(control, GWLP_HINSTANCE)), nullptr);
    if (label == nullptr) {
        return false;
    }
    // SetWindowPos inserts behind the window it is given, so that is the control's predecessor, or
    // HWND_TOP when the control comes first.
    HWND before = GetWindow(control, GW_HWNDPREV);
    SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

} // namespace zarvel::win32
