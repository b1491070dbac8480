// The program's only window on Windows: plain Win32 controls made from the
// window description, with the shared behaviour of form_logic.h behind them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "announcer.h"
#include "form_description.h"
#include "form_logic.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace zarvel::win32 {

class Form1 final : private ui::FormView {
  public:
    // The user's decimal separator, asked afresh on every recompute.
    using DecimalSeparatorSource = std::string (*)();

    // Creates the window hidden, with its controls, and runs the load step;
    // Handle() is null when the window could not be created.
    // `quitOnClose` ends the message loop when the window is closed;
    // `dotsPerInch` 0 takes the monitor's; without a separator source the
    // regional settings' is used; `announcements` are the system's unless a
    // test gives its own.
    explicit Form1(HINSTANCE instance, bool quitOnClose = true, int dotsPerInch = 0,
                   DecimalSeparatorSource decimalSeparator = nullptr,
                   const AnnouncementSystem& announcements = SystemAnnouncements());
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Shows the window as the show command says, except that it is never
    // shown maximized, and gives the first box the focus.
    void Show(int showCommand);

    // Keyboard navigation between the boxes (Tab, Shift+Tab); true when the
    // message was handled and must not be dispatched.
    bool HandleDialogMessage(MSG& message);

    HWND Handle() const { return window_; }
    HWND Control(ui::Control id) const { return controls_[ui::IndexOf(id)]; }
    // The scale the window is laid out for: the one it was made for until
    // the system moves it to a monitor of another scale (WM_DPICHANGED).
    int DotsPerInch() const { return dotsPerInch_; }

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool BuildControls();
    // Places every control from the description at dotsPerInch_, in a font
    // and picture chosen for it; false when the font cannot be made.
    bool ApplyLayout();
    // Moves the window's top-left corner to `topLeft` and gives it the
    // description's client area at dotsPerInch_.
    void PlaceWindow(POINT topLeft);
    int Pixels(int twips) const;

    std::string Text(ui::Control box) const override;
    void SetText(ui::Control box, std::string_view text) override;
    void PlaceCaret(ui::Control box, std::size_t utf16Offset) override;
    void FocusAndSelectAll(ui::Control box) override;
    std::string DecimalSeparator() const override;
    void AnnounceOutput(std::string_view text) override;

    HINSTANCE instance_;
    bool quitOnClose_;
    DecimalSeparatorSource decimalSeparator_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HBITMAP picture_ = nullptr;
    HWND lastFocusedBox_ = nullptr; // given back when the window is active again
    int dotsPerInch_ = 96;
    bool followsMonitor_ = false; // no scale given: the monitor's
    // The outer size PlaceWindow is giving the window, which WM_GETMINMAXINFO
    // lets through; otherwise the window keeps the size it has.
    std::optional<SIZE> sizing_;
    bool comInitialized_ = false;
    std::array<HWND, ui::kControlCount> controls_{};
    Announcer announcer_;
    ui::Form1Behaviour behaviour_{*this};
};

// The user's decimal separator, from the regional settings, in UTF-8.
std::string UserDecimalSeparator();

// Windows' UTF-16 texts and the UTF-8 the shared code speaks.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// A maximized or maximizing show command as the normal one: the window has a
// fixed size.
int ShowCommandWithoutMaximize(int showCommand);

} // namespace zarvel::win32
