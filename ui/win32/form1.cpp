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
#include <windowsx.h>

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
// WM_GETDPISCALEDSIZE of Windows 10 1703, which the headers for Windows 7
// leave out.
constexpr UINT kGetDpiScaledSize = 0x02E4;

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

// The margins Windows gives an edit control's text in its font, as its own
// edit controls have them.
void UseFontMargins(HWND box) {
    SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(EC_USEFONTINFO, EC_USEFONTINFO));
}

// A one-line edit control draws its text at the top of its client area;
// in a box taller than the text, as at high scales, the digits then sit high.
// This moves the client area's top down by `shift` pixels (CentreLine
// measures them), painting the band above it as the box's background.
LRESULT CALLBACK CentredTextProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR shift) {
    // The client area the control itself would have, in the coordinates of
    // `outer` (its window rectangle).
    const auto ownClientArea = [&](RECT outer) {
        DefSubclassProc(box, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&outer));
        return outer;
    };
    switch (message) {
    case WM_NCCALCSIZE: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        // Either form of the message starts with the new client area.
        RECT& client = *reinterpret_cast<RECT*>(lParam);
        client.top = std::min(client.top + static_cast<LONG>(shift), client.bottom);
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        RECT outer{};
        RECT client{};
        GetWindowRect(box, &outer);
        GetClientRect(box, &client);
        MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT band = ownClientArea(outer);
        band.bottom = client.top;
        if (band.bottom > band.top) {
            OffsetRect(&band, -outer.left, -outer.top);
            HDC context = GetWindowDC(box);
            const auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(GetParent(box), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context),
                             reinterpret_cast<LPARAM>(box)));
            FillRect(context, &band, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
            ReleaseDC(box, context);
        }
        return result;
    }
    case WM_NCHITTEST: {
        // A click on the band is a click into the box.
        RECT outer{};
        GetWindowRect(box, &outer);
        const RECT inner = ownClientArea(outer);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&inner, point)) {
            return HTCLIENT;
        }
        break;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, &CentredTextProcedure, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

constexpr UINT_PTR kCentredTextSubclass = 2;

// Puts the box's line of text in its middle, in its font and size: what the
// control leaves above the line and below it is measured, not assumed, as
// systems place the line differently within the client area.
void CentreLine(HWND box) {
    constexpr UINT kFrameOnly =
        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    SetWindowSubclass(box, &CentredTextProcedure, kCentredTextSubclass, 0);
    SetWindowPos(box, nullptr, 0, 0, 0, 0, kFrameOnly);
    HDC context = GetDC(box);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(box, context);
    RECT client{};
    RECT line{};
    GetClientRect(box, &client);
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&line));
    const LONG above = line.top;
    const LONG below = client.bottom - (line.top + metrics.tmHeight);
    if (below - above >= 2) {
        SetWindowSubclass(box, &CentredTextProcedure, kCentredTextSubclass,
                          static_cast<DWORD_PTR>((below - above) / 2));
        SetWindowPos(box, nullptr, 0, 0, 0, 0, kFrameOnly);
    }
}

// Measures texts as the labels and boxes draw them in Tahoma, a font for
// each pixel height asked.
class TahomaMeasure final : public ui::TextMeasure {
  public:
    TahomaMeasure()
        : screen_(GetDC(nullptr)),
          // A box like the window's, never shown, that tells the room the
          // system leaves for text inside its edge and margins.
          box_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL | ES_LEFT,
                               0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    TahomaMeasure(const TahomaMeasure&) = delete;
    TahomaMeasure& operator=(const TahomaMeasure&) = delete;
    ~TahomaMeasure() {
        if (box_ != nullptr) {
            DestroyWindow(box_);
        }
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

    // In the font of the size last measured, as the font search asks for
    // a text's width and then its box's room.
    int TextRoom(int boxWidth) const override {
        if (box_ == nullptr || font_ == nullptr) {
            return boxWidth - 2 * GetSystemMetrics(SM_CXEDGE);
        }
        SetWindowPos(box_, nullptr, 0, 0, boxWidth, 3 * pixelHeight_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        UseFontMargins(box_);
        RECT room{};
        SendMessageW(box_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        return room.right - room.left;
    }

  private:
    HDC screen_;
    HWND box_;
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

// The per-monitor functions of Windows 10, null where the system lacks them
// (Windows 7 and 8): the window then keeps the scale it started with.
struct PerMonitorFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
};

template <typename Function> Function LoadFunction(HMODULE module, const char* name) {
    // Through void (*)(), the type that any function pointer may be cast to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const PerMonitorFunctions& PerMonitor() {
    static const PerMonitorFunctions functions = [] {
        PerMonitorFunctions loaded;
        if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
            loaded.getDpiForWindow =
                LoadFunction<decltype(loaded.getDpiForWindow)>(user, "GetDpiForWindow");
            loaded.adjustWindowRectExForDpi =
                LoadFunction<decltype(loaded.adjustWindowRectExForDpi)>(user,
                                                                        "AdjustWindowRectExForDpi");
        }
        return loaded;
    }();
    return functions;
}

// The scale the system gives the window, or 0 where it cannot tell.
int WindowDotsPerInch(HWND window) {
    const auto getDpiForWindow = PerMonitor().getDpiForWindow;
    return getDpiForWindow != nullptr ? static_cast<int>(getDpiForWindow(window)) : 0;
}

// The window's outer size around the description's client area at
// `dotsPerInch`, its frame as the system draws it at `frameDotsPerInch`
// where it can tell (0: at the system's scale).
SIZE FrameSize(int dotsPerInch, int frameDotsPerInch) {
    RECT frame{0, 0, ui::LayoutPixels(ui::kForm.clientWidthTwips, dotsPerInch),
               ui::LayoutPixels(ui::kForm.clientHeightTwips, dotsPerInch)};
    const auto adjustForDpi = PerMonitor().adjustWindowRectExForDpi;
    if (adjustForDpi == nullptr || frameDotsPerInch <= 0 ||
        !adjustForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle,
                      static_cast<UINT>(frameDotsPerInch))) {
        AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    }
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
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
      dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : ScreenDotsPerInch()),
      followsMonitor_(dotsPerInch <= 0), announcer_(announcements) {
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
    for (const ControlDescription& control : ui::kControls) {
        // A picture's window text is what screen readers that ignore the
        // name set below read for it. No bitmap resource bears that name, so
        // the static loads none; the picture for the scale is set later.
        const std::wstring caption = WideFromUtf8(
            control.kind == ControlKind::Picture ? control.accessibleName : control.caption);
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
            CreateWindowExW(exStyle, windowClass, caption.c_str(), style, 0, 0, 0, 0, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
        if (handle == nullptr) {
            return false;
        }
        controls_[IndexOf(control.id)] = handle;
        if (control.kind == ControlKind::TextBox) {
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
        }
        if (!control.accessibleName.empty()) {
            SetAccessibleName(handle, control.accessibleName);
        }
    }
    if (!ApplyLayout()) {
        return false;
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

bool Form1::ApplyLayout() {
    HFONT font = ChooseWindowFont(dotsPerInch_);
    if (font == nullptr) {
        return false;
    }
    constexpr UINT kKeepOrder = SWP_NOZORDER | SWP_NOACTIVATE;
    for (const ControlDescription& control : ui::kControls) {
        HWND handle = Control(control.id);
        const ui::Rect place = ui::LayoutPixels(control.twips, dotsPerInch_);
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        switch (control.kind) {
        case ControlKind::Label: {
            // Labels size themselves to their captions. Hinted glyphs can
            // draw a pixel or two wider than measured: that much slack
            // where the room allows it.
            HDC context = GetDC(handle);
            const SIZE size = CaptionSize(context, font, WideFromUtf8(control.caption));
            ReleaseDC(handle, context);
            const int measured = size.cx;
            const int room = std::max(measured, ui::CaptionRoomPixels(control.id, dotsPerInch_));
            const int width = std::min(measured + MulDiv(2, dotsPerInch_, 96), room);
            SetWindowPos(handle, nullptr, place.left, place.top, width, size.cy, kKeepOrder);
            break;
        }
        case ControlKind::TextBox:
            SetWindowPos(handle, nullptr, place.left, place.top, place.width, place.height,
                         kKeepOrder);
            // After the size: the system keeps no margins a box has no room for.
            UseFontMargins(handle);
            CentreLine(handle);
            break;
        case ControlKind::Picture: {
            // The control takes the picture's size.
            SetWindowPos(handle, nullptr, place.left, place.top, place.width, place.height,
                         kKeepOrder);
            HBITMAP picture = LoadPicture(instance_, std::min(place.width, place.height));
            if (picture != nullptr) {
                SendMessageW(handle, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
                if (picture_ != nullptr) {
                    DeleteObject(picture_);
                }
                picture_ = picture;
            }
            break;
        }
        }
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = font;
    return true;
}

void Form1::PlaceWindow(POINT topLeft) {
    const int width = Pixels(ui::kForm.clientWidthTwips);
    const int height = Pixels(ui::kForm.clientHeightTwips);
    // The frame at the scale the system now draws it with, where it tells;
    // then measured, since only the drawn client area is certain.
    const int frameDotsPerInch = WindowDotsPerInch(window_);
    SIZE frame = FrameSize(dotsPerInch_, frameDotsPerInch == dotsPerInch_ ? dotsPerInch_ : 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        sizing_ = frame;
        SetWindowPos(window_, nullptr, topLeft.x, topLeft.y, frame.cx, frame.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        sizing_.reset();
        RECT client{};
        if (IsIconic(window_) || !GetClientRect(window_, &client)) {
            break;
        }
        const int missingWidth = width - client.right;
        const int missingHeight = height - client.bottom;
        if (missingWidth == 0 && missingHeight == 0) {
            break;
        }
        frame.cx += missingWidth;
        frame.cy += missingHeight;
    }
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
    case WM_CREATE: {
        // Made on a monitor whose scale differs from the system's.
        const int monitorDotsPerInch = followsMonitor_ ? WindowDotsPerInch(window_) : 0;
        const bool otherScale = monitorDotsPerInch > 0 && monitorDotsPerInch != dotsPerInch_;
        if (otherScale) {
            dotsPerInch_ = monitorDotsPerInch;
        }
        if (!BuildControls()) {
            return -1;
        }
        if (otherScale) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            PlaceWindow(POINT{create->x, create->y});
        }
        behaviour_.Form_Load();
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale, or its scale changed: laid out
        // afresh for it, at the place the system suggests.
        const int dotsPerInch = HIWORD(wParam);
        if (dotsPerInch > 0 && dotsPerInch != dotsPerInch_) {
            const int before = dotsPerInch_;
            dotsPerInch_ = dotsPerInch;
            if (!ApplyLayout()) {
                dotsPerInch_ = before;
            }
        }
        if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
            PlaceWindow(POINT{suggested->left, suggested->top});
        }
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    }
    case kGetDpiScaledSize: {
        // The frame does not scale as the client area does: the exact size
        // at the new scale, so that the suggested place has it.
        auto* size = reinterpret_cast<SIZE*>(lParam);
        const int dotsPerInch = static_cast<int>(wParam);
        if (size == nullptr || dotsPerInch <= 0 ||
            PerMonitor().adjustWindowRectExForDpi == nullptr) {
            break;
        }
        *size = FrameSize(dotsPerInch, dotsPerInch);
        return TRUE;
    }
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
        if (sizing_) {
            const POINT size{sizing_->cx, sizing_->cy};
            limits->ptMinTrackSize = size;
            limits->ptMaxTrackSize = size;
            limits->ptMaxSize = size;
        } else if (GetWindowRect(window_, &frame) && frame.right > frame.left) {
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
