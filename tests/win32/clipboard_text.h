// Puts text on the Windows clipboard, as a user's copy does: for the window
// tests' pastes and for bench/win32's large pastes.
#pragma once

#include <cwchar>
#include <string>
#include <windows.h>

namespace zarvel::test {

// False when the clipboard could not be opened or the text not stored.
inline bool SetClipboardText(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    bool stored = false;
    if (memory != nullptr) {
        std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        stored = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!stored) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return stored;
}

} // namespace zarvel::test
