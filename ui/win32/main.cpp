/*
 * Starts the program: initialises the common controls before any window exists, builds the form,
 * shows it and pumps messages until WM_QUIT, whose code becomes the exit code.
 */
#include "form1.h"
#include "form_description.h"

#include <commctrl.h>
#include <string>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);

    zarvel::win32::Form1 form(instance);
    if (form.Handle() == nullptr) {
        const std::wstring title(zarvel::ui::kProgramName.begin(), zarvel::ui::kProgramName.end());
        MessageBoxW(nullptr, L"The window could not be created: Windows is short of resources.",
                    title.c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    form.Show(showCommand);
    MSG message{};
    // GetMessageW returns 0 for WM_QUIT but -1 on an error, so a plain truth test would keep
    // looping on failure.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!form.HandleDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
