// Starts the program a Start-menu shortcut points to, as a user's click
// would, and reports what the shortcut holds and what the program's output
// box shows, one "key=value" line each (UTF-8):
//   start_from_shortcut.exe "C:\...\Zarvel Calc.lnk"
// Exits 1 when the shortcut cannot be read or the window is not found.
#include "form_description.h"

#include <cstdio>
#include <shlobj.h>
#include <shobjidl.h>
#include <string>
#include <windows.h>

namespace {

// As in ui/win32/form1.cpp: each control's ID is this plus its index.
constexpr int kFirstControlId = 100;

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// The error code is read while the arguments are evaluated, before fprintf runs and could change
// it. The result is always 1, so a caller can return it or store it as the exit status.
int Fail(const char* what) {
    std::fprintf(stderr, "start_from_shortcut: %s (error %lu)\n", what, GetLastError());
    return 1;
}

struct Search {
    DWORD process;
    HWND window;
};

// Both tests are needed: another running copy has a window of the same class, and the started
// process may own other top-level windows. FALSE ends the enumeration at the first match, and
// EnumWindows then returns FALSE as well, so the caller looks at search.window instead.
BOOL CALLBACK FindProgramWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (process == search->process && std::wstring(name) == L"ZarvelCalcForm1") {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: start_from_shortcut SHORTCUT.lnk\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return Fail("no COM");
    }
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // The order matters, as each step uses the pointer the one before it filled in. Both
    // interfaces belong to one object: Load through IPersistFile supplies what the IShellLinkW
    // getters return.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
        FAILED(file->Load(argv[1], STGM_READ))) {
        return Fail("cannot read the shortcut");
    }
    wchar_t target[MAX_PATH] = {};
    wchar_t directory[MAX_PATH] = {};
    wchar_t icon[MAX_PATH] = {};
    int icon_index = -1;
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(directory, MAX_PATH);
    link->GetIconLocation(icon, MAX_PATH, &icon_index);
    file->Release();
    link->Release();
    std::printf("target=%s\nworking_directory=%s\nicon=%s,%d\n", Utf8(target).c_str(),
                Utf8(directory).c_str(), Utf8(icon).c_str(), icon_index);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(target, nullptr, nullptr, nullptr, FALSE, 0, nullptr, directory, &startup,
                        &process)) {
        return Fail("cannot start the shortcut's target");
    }
    // The program is idle once its window is up and waiting for input.
    const DWORD idle = WaitForInputIdle(process.hProcess, 60000);
    Search search{process.dwProcessId, nullptr};
    // After a timeout or a failed wait the search is skipped, and the null window leads to the
    // failure below.
    if (idle == 0) {
        EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    }
    int status = 0;
    if (search.window == nullptr) {
        status = Fail("the program shows no window");
    } else {
        const int id = kFirstControlId + static_cast<int>(IndexOf(zarvel::ui::kOutputBox));
        wchar_t text[256] = {};
        // The system copies WM_GETTEXT's buffer between processes. The 256 includes the
        // terminator, so at most 255 units arrive.
        SendDlgItemMessageW(search.window, id, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
        std::printf("output=%s\n", Utf8(text).c_str());
        PostMessageW(search.window, WM_CLOSE, 0, 0);
    }
    // Without a window no WM_CLOSE was posted, so a program still running uses up the full minute
    // and is then ended by force.
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        status = Fail("the program did not close");
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CoUninitialize();
    return status;
}
