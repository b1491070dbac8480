/*
 * Subclasses an edit control so that each typed character or paste is judged before the control
 * sees it. WM_CHAR and WM_PASTE both pass the box's text, selection and new characters to Decide;
 * accepted input then goes on to the control itself, so its undo and change notifications work as
 * usual. Other messages pass straight through. A heap-allocated BoxState holds the limit and
 * half-typed character, and lives from LimitCoordinateBox until the window's WM_NCDESTROY.
 */
#include "coordinate_box.h"

#include "coordinate_edit.h"
#include "coordinate_text.h"
#include "form1.h"

#include <commctrl.h>
#include <string>

namespace zarvel::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

struct BoxState {
    std::size_t maxCharacters;
    wchar_t pendingHighSurrogate = 0; // the first half of a character typed in two
};

std::wstring WindowText(HWND window) {
    // One unit more than the length, as GetWindowTextW also writes a terminating null; the resize
    // to the count it returns drops that again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What the box takes of `inserted` in place of its selection; the decision's
// insertion points into `inserted`.
ui::EditDecision Decide(HWND edit, const std::string& inserted, std::size_t maxCharacters,
                        ui::InsertionKind kind) {
    DWORD start = 0;
    DWORD end = 0;
    // These offsets count UTF-16 units, whereas `text` below is UTF-8, so they are not byte
    // positions in it.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::string text = Utf8FromWide(WindowText(edit));
    return ui::DecideCoordinateEdit(text, start, end, inserted, maxCharacters, kind);
}

// The clipboard's text, only as much of it as can matter.
std::wstring ClipboardHead(HWND owner, std::size_t maxCharacters) {
    std::wstring head;
    if (!OpenClipboard(owner)) {
        return head;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::size_t most = ui::MostUtf16UnitsThatMayFit(maxCharacters);
            const std::size_t size = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            // Bounded by the block's size as well, in case the text has no terminating null.
            while (length < size && length < most && text[length] != L'\0') {
                ++length;
            }
            // The cut at `most` can fall inside a surrogate pair. With `most` at 4 and a pair in
            // units 3 and 4, length drops from 4 to 3, leaving the character out whole.
            if (length > 0 && IS_HIGH_SURROGATE(text[length - 1])) {
                --length;
            }
            head.assign(text, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return head;
}

LRESULT CALLBACK CoordinateBoxProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*id*/, DWORD_PTR data) {
    auto* state = reinterpret_cast<BoxState*>(data);
    switch (message) {
    case WM_CHAR: {
        const auto unit = static_cast<wchar_t>(wParam);
        if (unit < L' ' || unit == 0x7F) {
            break; // Backspace, Ctrl+Z, Ctrl+V and the like: the control's own
        }
        if (IS_HIGH_SURROGATE(unit)) {
            state->pendingHighSurrogate = unit; // decided with its second half
            return 0;
        }
        std::wstring typed(1, unit);
        if (IS_LOW_SURROGATE(unit) && state->pendingHighSurrogate != 0) {
            typed.insert(typed.begin(), state->pendingHighSurrogate);
        }
        state->pendingHighSurrogate = 0;
        const std::string utf8 = Utf8FromWide(typed);
        const ui::EditDecision decision =
            Decide(edit, utf8, state->maxCharacters, ui::InsertionKind::Typing);
        if (decision.refused) {
            if (decision.signal) {
                MessageBeep(MB_OK); // as the control's own limit does
            }
            return 0;
        }
        // Passed below this procedure, so the units are not judged again; a surrogate pair goes
        // down as two WM_CHAR messages.
        for (const wchar_t part : typed) {
            DefSubclassProc(edit, WM_CHAR, part, lParam);
        }
        return 0;
    }
    case WM_PASTE: {
        // EM_REPLACESEL changes even a read-only box, so the style has to be checked here.
        if ((GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0) {
            return 0;
        }
        // Must outlive `decision`, whose insertion points into it.
        const std::string pasted = Utf8FromWide(ClipboardHead(edit, state->maxCharacters));
        const ui::EditDecision decision =
            Decide(edit, pasted, state->maxCharacters, ui::InsertionKind::Paste);
        if (decision.refused) {
            if (decision.signal) {
                MessageBeep(MB_OK);
            }
            return 0;
        }
        const std::wstring kept = WideFromUtf8(decision.insert);
        // TRUE makes the replacement undoable.
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
        return 0;
    }
    // The last message a window gets, so nothing uses the state after this.
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, &CoordinateBoxProcedure, kSubclassId);
        delete state;
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

bool LimitCoordinateBox(HWND edit, std::size_t maxCharacters) {
    auto* state = new BoxState{maxCharacters};
    // Once this succeeds the window procedure owns the state. Call it once per box: a second call
    // would overwrite the stored pointer.
    if (!SetWindowSubclass(edit, &CoordinateBoxProcedure, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(state))) {
        delete state;
        return false;
    }
    return true;
}

} // namespace zarvel::win32
