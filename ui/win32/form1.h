// The program's only window on Windows, built from the window description
// with plain Win32 controls.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

namespace zarvel::win32 {

class Form1 {
  public:
    // Creates the window hidden, with its controls, and runs the load step.
    // `quitOnClose` ends the message loop when the window is closed;
    // `dotsPerInch` 0 takes the screen's.
    explicit Form1(HINSTANCE instance, bool quitOnClose = true, int dotsPerInch = 0);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    void Show(int showCommand);

    // Keyboard navigation between the boxes (Tab, Shift+Tab); true when the
    // message was handled and must not be dispatched.
    bool HandleDialogMessage(MSG& message);

    // Reads the six coordinate boxes afresh and writes the output box.
    void RecalcDirection();

    HWND Handle() const { return window_; }
    HWND Control(std::string_view name, int index = -1) const;
    int DotsPerInch() const { return dotsPerInch_; }

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    void Form_Load();
    int Pixels(int twips) const;

    HINSTANCE instance_;
    bool quitOnClose_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HBITMAP picture_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    int dotsPerInch_ = 96;
    bool comInitialized_ = false;
    std::map<std::pair<std::string_view, int>, HWND> controls_;
};

// The user's decimal separator, from the regional settings, in UTF-8.
std::string UserDecimalSeparator();

} // namespace zarvel::win32
