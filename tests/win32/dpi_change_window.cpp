// The program's window as it starts, then moved by the system to a monitor
// of another scale: WM_DPICHANGED with the place the system suggests, the
// old frame scaled. Wine gives every monitor one scale, so tools/screenshot
// shows the window after a change through this.
//   win32_dpi_change_window.exe DPI
#include "form1.h"

#include <commctrl.h>
#include <cwchar>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int showCommand) {
    const INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);
    const int dotsPerInch = static_cast<int>(std::wcstol(arguments, nullptr, 10));
    if (dotsPerInch <= 0) {
        return 2;
    }

    zarvel::win32::Form1 form(instance);
    if (form.Handle() == nullptr) {
        return 1;
    }
    form.Show(showCommand);
    const int before = form.DotsPerInch();
    RECT suggested{};
    GetWindowRect(form.Handle(), &suggested);
    suggested.right =
        suggested.left + MulDiv(suggested.right - suggested.left, dotsPerInch, before);
    suggested.bottom =
        suggested.top + MulDiv(suggested.bottom - suggested.top, dotsPerInch, before);
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dotsPerInch, dotsPerInch),
                 reinterpret_cast<LPARAM>(&suggested));

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!form.HandleDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
