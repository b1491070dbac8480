#include "form1.h"

#include "form_description.h"
#include "form_logic.h"
#include "resource_ids.h"

#include <commctrl.h>
#include <initguid.h> // defines the accessibility GUIDs used below, once
#include <iterator>
#include <objbase.h>
#include <oleacc.h>
#include <string>

namespace zarvel::win32 {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

constexpr wchar_t kWindowClass[] = L"ZarvelCalcForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr int kFontPoints = 8;
constexpr int kFirstControlId = 100;

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

std::string WindowTextUtf8(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return Utf8FromWide(text);
}

// Labels size themselves to their captions in the window's font.
SIZE CaptionSize(HWND label, HFONT font, const std::wstring& caption) {
    RECT bounds{};
    HDC context = GetDC(label);
    const HGDIOBJ previous = SelectObject(context, font);
    // Measured the way the label draws its caption.
    DrawTextW(context, caption.c_str(), static_cast<int>(caption.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    SelectObject(context, previous);
    ReleaseDC(label, context);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// Screen readers announce this name for the box.
void SetAccessibleName(HWND control, std::string_view name) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return;
    }
    std::wstring wide = WideFromUtf8(name);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, wide.c_str());
    services->Release();
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
}

int ScreenDotsPerInch() {
    HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dotsPerInch > 0 ? dotsPerInch : 96;
}

} // namespace

std::string UserDecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        static_cast<int>(std::size(separator))) <= 1) {
        return ".";
    }
    return Utf8FromWide(separator);
}

Form1::Form1(HINSTANCE instance, bool quitOnClose, int dotsPerInch)
    : instance_(instance), quitOnClose_(quitOnClose),
      dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : ScreenDotsPerInch()) {
    // COM serves the boxes' accessible names to screen readers.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    RegisterWindowClass(instance_, &Form1::WindowProcedure);
    const auto& form = ui::kForm;
    const int left = Pixels(form.clientLeftTwips);
    const int top = Pixels(form.clientTopTwips);
    RECT frame{left, top, left + Pixels(form.clientWidthTwips),
               top + Pixels(form.clientHeightTwips)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    const std::wstring caption = WideFromUtf8(form.caption);
    CreateWindowExW(kWindowExStyle, kWindowClass, caption.c_str(), kWindowStyle, frame.left,
                    frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    instance_, this);
}

Form1::~Form1() {
    if (window_ != nullptr) {
        quitOnClose_ = false;
        DestroyWindow(window_);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    if (picture_ != nullptr) {
        DeleteObject(picture_);
    }
    if (comInitialized_) {
        CoUninitialize();
    }
}

int Form1::Pixels(int twips) const {
    return ui::PixelsFromTwips(twips, dotsPerInch_);
}

HWND Form1::Control(std::string_view name, int index) const {
    const auto found = controls_.find({name, index});
    return found == controls_.end() ? nullptr : found->second;
}

void Form1::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetFocus(Control(ui::kCoordinateBoxes[0]));
}

bool Form1::HandleDialogMessage(MSG& message) {
    return IsDialogMessageW(window_, &message) != FALSE;
}

void Form1::BuildControls() {
    font_ = CreateFontW(-MulDiv(kFontPoints, dotsPerInch_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    int id = kFirstControlId;
    for (const ControlDescription& control : ui::kControls) {
        const auto& place = control.twips;
        const std::wstring caption = WideFromUtf8(control.caption);
        const wchar_t* windowClass = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (control.kind) {
        case ControlKind::Label:
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case ControlKind::TextBox:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Picture:
            style |= SS_BITMAP;
            break;
        }
        HWND handle = CreateWindowExW(
            exStyle, windowClass, caption.c_str(), style, Pixels(place.left), Pixels(place.top),
            Pixels(place.width), Pixels(place.height), window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance_, nullptr);
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        switch (control.kind) {
        case ControlKind::Label: {
            // Hinted glyphs can draw a pixel or two wider than measured.
            const SIZE size = CaptionSize(handle, font_, caption);
            SetWindowPos(handle, nullptr, 0, 0, size.cx + MulDiv(2, dotsPerInch_, 96), size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case ControlKind::TextBox: {
            // Zero lifts the edit control's default limit for the output box.
            SendMessageW(handle, EM_LIMITTEXT, static_cast<WPARAM>(control.maxLength), 0);
            // The font's default margins would leave seven digits no room;
            // the sunken edge keeps the text off the border.
            SendMessageW(handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
            SetAccessibleName(handle, control.accessibleName);
            break;
        }
        case ControlKind::Picture:
            picture_ = static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(IDB_IMAGE1),
                                                       IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
            SendMessageW(handle, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
            break;
        }
        controls_[{control.name, control.index}] = handle;
    }
    // Tab follows the z-order: put the focusable controls in their order.
    HWND previous = HWND_TOP;
    for (const std::string_view name : ui::kTabOrder) {
        HWND handle = Control(name);
        SetWindowPos(handle, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = handle;
    }
}

void Form1::Form_Load() {
    const std::wstring initial = WideFromUtf8(ui::kInitialCoordinate);
    for (const std::string_view name : ui::kCoordinateBoxes) {
        SetWindowTextW(Control(name), initial.c_str()); // raises EN_CHANGE
    }
}

void Form1::RecalcDirection() {
    ui::CoordinateTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = WindowTextUtf8(Control(ui::kCoordinateBoxes[i]));
    }
    const std::wstring output = WideFromUtf8(ui::OutputText(texts, UserDecimalSeparator()));
    SetWindowTextW(Control(ui::kOutputBox), output.c_str());
}

LRESULT CALLBACK Form1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may unwind through the system's code that called us.
    try {
        return form->Handle(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        BuildControls();
        Form_Load();
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) {
            const auto sender = reinterpret_cast<HWND>(lParam);
            for (const std::string_view name : ui::kCoordinateBoxes) {
                if (sender == Control(name)) {
                    RecalcDirection();
                    break;
                }
            }
        }
        return 0;
    case WM_ACTIVATE:
        // Give the focus back where it was when the user returns.
        if (LOWORD(wParam) == WA_INACTIVE) {
            focusBeforeDeactivation_ = GetFocus();
        } else if (focusBeforeDeactivation_ != nullptr) {
            SetFocus(focusBeforeDeactivation_);
            return 0;
        }
        break;
    case WM_DESTROY:
        if (quitOnClose_) {
            PostQuitMessage(0);
        }
        break;
    case WM_NCDESTROY: {
        HWND closing = window_;
        SetWindowLongPtrW(closing, GWLP_USERDATA, 0);
        window_ = nullptr;
        return DefWindowProcW(closing, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace zarvel::win32
