#include "form1.h"

#include "coordinate_box.h"
#include "fitting.h"
#include "form_description.h"
#include "form_logic.h"
#include "hidden_labels.h"
#include "resource_ids.h"
#include "zarvel_art_sizes.h"

#include <algorithm>
#include <commctrl.h>
#include <initguid.h> // defines the accessibility GUIDs used below, once
#include <iterator>
#include <objbase.h>
#include <oleacc.h>
#include <string>

namespace zarvel::win32 {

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

namespace {

using ui::ControlDescription;
using ui::ControlKind;
using ui::IndexOf;

constexpr wchar_t kWindowClass[] = L"ZarvelCalcForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr int kFontPoints = 8;
// Smaller than this the captions would be hard to read; the layout's room
// takes every caption at 7 points in the fonts Windows and Wine have.
constexpr int kSmallestFontPoints = 6;
// A control's ID is this plus its place in the window description.
constexpr int kFirstControlId = 100;

std::string WindowTextUtf8(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return Utf8FromWide(text);
}

// A caption's size in `font`, measured the way a label draws it.
SIZE CaptionSize(HDC context, HFONT font, const std::wstring& caption) {
    RECT bounds{};
    const HGDIOBJ previous = SelectObject(context, font);
    DrawTextW(context, caption.c_str(), static_cast<int>(caption.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    SelectObject(context, previous);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

HFONT CreateWindowFont(int pixelHeight) {
    return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

// Measures texts as the labels and boxes draw them in Tahoma, a font for
// each pixel height asked.
class TahomaMeasure final : public ui::TextMeasure {
  public:
    TahomaMeasure() : screen_(GetDC(nullptr)) {}
    TahomaMeasure(const TahomaMeasure&) = delete;
    TahomaMeasure& operator=(const TahomaMeasure&) = delete;
    ~TahomaMeasure() {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        ReleaseDC(nullptr, screen_);
    }

    int TextWidth(std::string_view text, int pixelHeight) const override {
        if (pixelHeight != pixelHeight_) {
            if (font_ != nullptr) {
                DeleteObject(font_);
            }
            font_ = CreateWindowFont(pixelHeight);
            pixelHeight_ = pixelHeight;
        }
        return CaptionSize(screen_, font_, WideFromUtf8(text)).cx;
    }

    // The sunken edge on each side; BuildControls sets the margins to none.
    int TextRoom(int boxWidth) const override { return boxWidth - 2 * GetSystemMetrics(SM_CXEDGE); }

  private:
    HDC screen_;
    mutable HFONT font_ = nullptr;
    mutable int pixelHeight_ = 0;
};

// Tahoma 8 points, or as much smaller as it takes for every caption and
// widest value to fit the room the layout gives it: fonts differ between
// systems (Wine's Tahoma draws "Direction:" two pixels wider than the room
// before its box).
HFONT ChooseWindowFont(int dotsPerInch) {
    const ui::FontSizeRange heights{MulDiv(kFontPoints, dotsPerInch, 72),
                                    MulDiv(kSmallestFontPoints, dotsPerInch, 72)};
    return CreateWindowFont(ui::FittingFontSize(heights, dotsPerInch, TahomaMeasure()));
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

// The picture for a space of `pixels`: the drawing of that size, or the
// next larger one scaled down, so it is never blown up from a small one.
HBITMAP LoadPicture(HINSTANCE instance, int pixels) {
    const ui::PictureChoice choice = ui::ChoosePicture(art::kPictureSizes, pixels);
    const int resource = IDB_PICTURE_FIRST + static_cast<int>(choice.drawing);
    return static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_BITMAP,
                                           choice.shownPixels, choice.shownPixels,
                                           LR_DEFAULTCOLOR));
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

int ShowCommandWithoutMaximize(int showCommand) {
    switch (showCommand) {
    case SW_SHOWMAXIMIZED: // also SW_MAXIMIZE
        return SW_SHOWNORMAL;
    case SW_SHOWDEFAULT: {
        // The command the program was started with, as a shortcut set to
        // "Run: Maximized" gives it.
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        GetStartupInfoW(&startup);
        if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 &&
            startup.wShowWindow == SW_SHOWMAXIMIZED) {
            return SW_SHOWNORMAL;
        }
        return showCommand;
    }
    default:
        return showCommand;
    }
}

Form1::Form1(HINSTANCE instance, bool quitOnClose, int dotsPerInch,
             DecimalSeparatorSource decimalSeparator, const AnnouncementSystem& announcements)
    : instance_(instance), quitOnClose_(quitOnClose),
      decimalSeparator_(decimalSeparator != nullptr ? decimalSeparator : &UserDecimalSeparator),
      dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : ScreenDotsPerInch()), announcer_(announcements) {
    // COM serves the boxes' accessible names and the output's live region
    // to screen readers.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    RegisterWindowClass(instance_, &Form1::WindowProcedure);
    const auto& form = ui::kForm;
    const int left = Pixels(form.clientLeftTwips);
    const int top = Pixels(form.clientTopTwips);
    RECT frame{left, top, left + Pixels(form.clientWidthTwips),
               top + Pixels(form.clientHeightTwips)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    const std::wstring caption = WideFromUtf8(form.caption);
    // Null when WM_CREATE failed; window_ is then null again too.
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
    return ui::LayoutPixels(twips, dotsPerInch_);
}

void Form1::Show(int showCommand) {
    ShowWindow(window_, ShowCommandWithoutMaximize(showCommand));
    if (IsZoomed(window_)) {
        ShowWindow(window_, SW_RESTORE);
    }
    UpdateWindow(window_);
    behaviour_.FocusFirstBox();
}

bool Form1::HandleDialogMessage(MSG& message) {
    return IsDialogMessageW(window_, &message) != FALSE;
}

bool Form1::BuildControls() {
    font_ = ChooseWindowFont(dotsPerInch_);
    if (font_ == nullptr) {
        return false;
    }
    for (const ControlDescription& control : ui::kControls) {
        const ui::Rect place = ui::LayoutPixels(control.twips, dotsPerInch_);
        const std::wstring caption = WideFromUtf8(control.caption);
        const wchar_t* windowClass = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (control.kind) {
        case ControlKind::Label:
            // A label never paints over a neighbour.
            style |= SS_LEFT | SS_NOPREFIX | WS_CLIPSIBLINGS;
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
        const int id = kFirstControlId + static_cast<int>(IndexOf(control.id));
        HWND handle =
            CreateWindowExW(exStyle, windowClass, caption.c_str(), style, place.left, place.top,
                            place.width, place.height, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
        if (handle == nullptr) {
            return false;
        }
        controls_[IndexOf(control.id)] = handle;
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        switch (control.kind) {
        case ControlKind::Label: {
            // Labels size themselves to their captions. Hinted glyphs can
            // draw a pixel or two wider than measured: that much slack
            // where the room allows it.
            HDC context = GetDC(handle);
            const SIZE size = CaptionSize(context, font_, caption);
            ReleaseDC(handle, context);
            const int measured = size.cx;
            const int room = std::max(measured, ui::CaptionRoomPixels(control.id, dotsPerInch_));
            const int width = std::min(measured + MulDiv(2, dotsPerInch_, 96), room);
            SetWindowPos(handle, nullptr, 0, 0, width, size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case ControlKind::TextBox: {
            if (control.maxLength > 0) {
                // No limit from the control, which counts UTF-16 code units
                // and would split a character: the box refuses what does not
                // fit as it is typed or pasted.
                SendMessageW(handle, EM_LIMITTEXT, 0, 0);
                if (!LimitCoordinateBox(handle, static_cast<std::size_t>(control.maxLength))) {
                    return false;
                }
            } else {
                SendMessageW(handle, EM_LIMITTEXT, ui::kOutputBoxMaxLength, 0);
            }
            // The font's default margins would leave seven digits no room;
            // the sunken edge keeps the text off the border.
            SendMessageW(handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
            SetAccessibleName(handle, control.accessibleName);
            break;
        }
        case ControlKind::Picture:
            picture_ = LoadPicture(instance_, std::min(place.width, place.height));
            SendMessageW(handle, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
            break;
        }
    }
    // Tab follows the z-order: put the focusable controls in their order,
    // each just after the hidden label that names it.
    HWND previous = HWND_TOP;
    for (const ui::Control id : ui::kTabOrder) {
        SetWindowPos(Control(id), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        AddHiddenLabel(Control(id), ui::Describe(id).accessibleName);
        previous = Control(id);
    }
    return true;
}

std::string Form1::Text(ui::Control box) const {
    return WindowTextUtf8(Control(box));
}

void Form1::SetText(ui::Control box, std::string_view text) {
    const std::wstring wide = WideFromUtf8(text);
    SetWindowTextW(Control(box), wide.c_str()); // raises EN_CHANGE
}

void Form1::PlaceCaret(ui::Control box, std::size_t utf16Offset) {
    const auto offset = static_cast<WPARAM>(utf16Offset);
    SendMessageW(Control(box), EM_SETSEL, offset, static_cast<LPARAM>(offset));
}

void Form1::FocusAndSelectAll(ui::Control box) {
    SetFocus(Control(box));
    SendMessageW(Control(box), EM_SETSEL, 0, -1);
}

std::string Form1::DecimalSeparator() const {
    return decimalSeparator_();
}

void Form1::AnnounceOutput(std::string_view text) {
    announcer_.Announce(Control(ui::kOutputBox), text);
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
        if (message == WM_CREATE) {
            return -1; // CreateWindowExW then fails and destroys the window
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!BuildControls()) {
            return -1;
        }
        behaviour_.Form_Load();
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam) - kFirstControlId;
        if (lParam == 0 || id < 0 || id >= static_cast<int>(ui::kControlCount)) {
            break;
        }
        const auto control = static_cast<ui::Control>(id);
        if (HIWORD(wParam) == EN_CHANGE) {
            behaviour_.ControlChanged(control);
        } else if (HIWORD(wParam) == EN_SETFOCUS) {
            lastFocusedBox_ = Control(control);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // Back from another window: the focus returns to the box that had it.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && lastFocusedBox_ != nullptr) {
            SetFocus(lastFocusedBox_);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // Restored from the taskbar, or activated without a click on a box.
        if (lastFocusedBox_ != nullptr && !IsIconic(window_)) {
            SetFocus(lastFocusedBox_);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        // The window keeps its one size, whatever asks it to change.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        RECT frame{};
        if (GetWindowRect(window_, &frame) && frame.right > frame.left) {
            const POINT size{frame.right - frame.left, frame.bottom - frame.top};
            limits->ptMinTrackSize = size;
            limits->ptMaxTrackSize = size;
            limits->ptMaxSize = size;
            limits->ptMaxPosition = POINT{frame.left, frame.top};
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
        case SC_SIZE:
            return 0;
        default:
            break;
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
