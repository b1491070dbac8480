// How long the Windows window takes to take a large paste into its output box
// and the coordinate edit after it, next to the same on a bare edit control
// in the same font that runs none of the program's code: what the difference
// shows is ours, the rest is the system's edit control (under Wine, and its
// emulator here). The first size also pays for loading the text layout code.
// Then 10 MB pasted into a coordinate box and into the output box, which
// take only what they hold.
//   large_paste.exe [CHARACTERS...]   (default 4000 16000 150000)
#include "clipboard_text.h"
#include "form1.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Pastes `text` into `target`, then types one character into `edited`; the
// seconds each took.
std::pair<double, double> PasteThenEdit(HWND owner, HWND target, HWND edited,
                                        const std::wstring& text) {
    if (!zarvel::test::SetClipboardText(owner, text)) {
        std::abort();
    }
    SendMessageW(target, EM_SETSEL, 0, -1);
    // Each with the window drawn again, as the user sees it.
    auto started = Clock::now();
    SendMessageW(target, WM_PASTE, 0, 0);
    RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const double paste = Seconds(started);
    SendMessageW(edited, EM_SETSEL, 0, -1);
    started = Clock::now();
    SendMessageW(edited, WM_CHAR, L'3', 1);
    RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return {paste, Seconds(started)};
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    }
    if (sizes.empty()) {
        sizes = {4000, 16000, 150000};
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    std::printf("characters  window: paste, next edit   bare edit controls: paste, next edit\n");
    for (const std::size_t size : sizes) {
        std::wstring text;
        for (std::size_t i = 0; i < size; ++i) {
            text += static_cast<wchar_t>(L'a' + i % 26);
        }
        zarvel::win32::Form1 form(instance, false);
        form.Show(SW_SHOWNORMAL);
        const auto [windowPaste, windowEdit] =
            PasteThenEdit(form.Handle(), form.Control(zarvel::ui::Control::txtZarvel),
                          form.Control(zarvel::ui::Control::txtBX), text);

        HWND bare = CreateWindowExW(0, L"STATIC", L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    300, 200, nullptr, nullptr, instance, nullptr);
        HWND big =
            CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                            10, 10, 137, 19, bare, nullptr, instance, nullptr);
        HWND small =
            CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                            10, 40, 49, 19, bare, nullptr, instance, nullptr);
        SendMessageW(big, EM_LIMITTEXT, 0, 0);
        // In the window's font: text layout is most of the work.
        const LRESULT font =
            SendMessageW(form.Control(zarvel::ui::Control::txtZarvel), WM_GETFONT, 0, 0);
        SendMessageW(big, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        SendMessageW(small, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        const auto [barePaste, bareEdit] = PasteThenEdit(bare, big, small, text);
        // What the program's edit does to the output box: replace its text.
        const auto started = Clock::now();
        SetWindowTextW(big, L"(1/0/0)");
        const double bareReplace = Seconds(started);
        DestroyWindow(bare);
        std::printf("%10zu  %12.3f s %10.3f s   %12.3f s %10.3f s (+ %.3f s to replace its text)\n",
                    size, windowPaste, windowEdit, barePaste, bareEdit, bareReplace);
    }

    std::wstring tenMegabytes(5 * 1024 * 1024, L'\0'); // UTF-16 units
    for (std::size_t i = 0; i < tenMegabytes.size(); ++i) {
        tenMegabytes[i] = i % 7 == 6 ? L' ' : static_cast<wchar_t>(L'0' + i % 10);
    }
    std::printf("10 MB pasted into   paste, next edit\n");
    for (const zarvel::ui::Control box : {zarvel::ui::Control::txtAX, zarvel::ui::kOutputBox}) {
        zarvel::win32::Form1 form(instance, false);
        form.Show(SW_SHOWNORMAL);
        const auto [paste, edit] =
            PasteThenEdit(form.Handle(), form.Control(box),
                          form.Control(zarvel::ui::Control::txtBX), tenMegabytes);
        std::printf("%-18s %8.3f s %8.3f s\n", std::string(zarvel::ui::Describe(box).name).c_str(),
                    paste, edit);
    }
    return 0;
}
