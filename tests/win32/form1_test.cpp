// The Windows window, driven through its real controls (run under Wine here):
// the shared window tables, then what only Windows has.
#include "clipboard_text.h"
#include "form1.h"
#include "form_description.h"
#include "window_cases.h"
#include "zarvel_version.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>
#include <utility>
#include <vector>

namespace zarvel::win32 {
namespace {

using test::FocusAction;
using test::WindowState;

// The buffer has one unit more than the reported length, for the NUL that GetWindowTextW writes.
// Its return value leaves that NUL out, so the second resize trims the text to what was copied; an
// empty window gives an empty string.
std::wstring Text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Handles what is waiting and returns without blocking once the queue is empty. Events from an
// out-of-context hook also arrive while messages are fetched, which the announcement tests rely
// on.
void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// GetClientRect answers with the origin at 0, 0. The rectangle is then mapped as two points, its
// top-left and bottom-right corners, to screen coordinates.
RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// From edges to place and size: edges 10, 20, 110, 50 become left 10, top 20, width 100, height
// 30.
ui::Rect FromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The window through its real edit controls: characters as WM_CHAR
// messages, Tab through the window's own dialog navigation, pastes through
// the clipboard.
class Win32WindowDriver final : public test::WindowDriver {
  public:
    // Keeps a reference and owns nothing, so the form must outlive the driver.
    explicit Win32WindowDriver(Form1& form) : form_(form) {}

    // The qualified name is needed: inside the class, plain Text means this method, not the
    // function above.
    std::string Text(ui::Control box) override {
        return Utf8FromWide(win32::Text(form_.Control(box)));
    }
    void Write(ui::Control box, std::string_view text) override {
        SetWindowTextW(form_.Control(box), WideFromUtf8(text).c_str());
    }
    // The range from 0 to -1 is the edit control's way to say the whole text. Focus comes first,
    // so that nothing the box does on gaining it can change the selection made here.
    void SelectAll(ui::Control box) override {
        SetFocus(form_.Control(box));
        SendMessageW(form_.Control(box), EM_SETSEL, 0, -1);
    }
    // The caret is given in characters, but the control counts UTF-16 units. After one character
    // outside the Basic Multilingual Plane, caret 1 is offset 2. Equal start and end place the
    // caret without selecting anything.
    void MoveCaret(ui::Control box, std::size_t caret) override {
        SetFocus(form_.Control(box));
        const auto offset = static_cast<WPARAM>(test::Utf16OffsetOfCharacter(Text(box), caret));
        SendMessageW(form_.Control(box), EM_SETSEL, offset, static_cast<LPARAM>(offset));
    }
    // The inverse of MoveCaret: units back to characters. With a selection it reports the end,
    // because EM_GETSEL gives the two bounds in ascending order and does not say at which one the
    // caret is.
    std::size_t Caret(ui::Control box) override {
        DWORD start = 0;
        DWORD end = 0;
        // Both bounds come back through pointers; the message's return value has just 16 bits for
        // each.
        SendMessageW(form_.Control(box), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return test::CharactersBeforeUtf16(Text(box), end);
    }
    // An empty box counts as wholly selected, since start, end and length are all 0.
    bool WholeTextSelected(ui::Control box) override {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(form_.Control(box), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(form_.Control(box)));
    }
    // A character that needs a surrogate pair goes out as two WM_CHAR messages, one for each unit.
    // They are sent straight to the control, so the keyboard focus plays no part.
    void TypeCharacter(ui::Control box, std::string_view character) override {
        for (const wchar_t unit : WideFromUtf8(character)) {
            SendMessageW(form_.Control(box), WM_CHAR, unit, 1);
        }
    }
    // VK_BACK has the same value as the backspace character, 8, so it can be sent as WM_CHAR.
    void Backspace(ui::Control box) override {
        SendMessageW(form_.Control(box), WM_CHAR, VK_BACK, 1);
    }
    // When the clipboard cannot be filled, the assertion records a fatal failure and leaves this
    // method alone; the calling case runs on without the paste.
    void Paste(ui::Control box, std::string_view text) override {
        ASSERT_TRUE(test::SetClipboardText(form_.Handle(), WideFromUtf8(text)));
        SendMessageW(form_.Control(box), WM_PASTE, 0, 0);
    }
    // Ctrl+Z, as the control receives it.
    void Undo(ui::Control box) override { SendMessageW(form_.Control(box), WM_CHAR, 0x1A, 1); }

    // Looks through the controls of the tab order. Focus on another window, or none in this
    // thread, gives nothing rather than an error.
    std::optional<ui::Control> Focus() override {
        for (const ui::Control id : ui::kTabOrder) {
            if (GetFocus() == form_.Control(id)) {
                return id;
            }
        }
        return std::nullopt;
    }
    // The box matters for ClickInto alone; the other actions work on the window or on whatever has
    // the focus.
    void Do(FocusAction action, ui::Control box) override {
        switch (action) {
        case FocusAction::ShowWindow:
            form_.Show(SW_SHOWNORMAL);
            break;
        case FocusAction::Tab:
            PressTab(false);
            break;
        case FocusAction::ShiftTab:
            PressTab(true);
            break;
        case FocusAction::ClickInto:
            SetFocus(form_.Control(box));
            break;
        case FocusAction::MinimizeAndRestore:
            ShowWindow(form_.Handle(), SW_MINIMIZE);
            // The window must have handled its minimizing before it is restored, or the test would
            // not see focus come back from a minimized window.
            PumpMessages();
            ShowWindow(form_.Handle(), SW_RESTORE);
            break;
        case FocusAction::AnotherWindowAndBack: {
            // A window of the same thread, so that activating it takes activation and focus away
            // from the form without another program.
            HWND other = CreateWindowExW(0, L"STATIC", L"another window",
                                         WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
            SetActiveWindow(other);
            PumpMessages();
            // The form is made active again before the other window is destroyed; otherwise the
            // destruction itself would make the system choose the next active window.
            SetActiveWindow(form_.Handle());
            PumpMessages();
            DestroyWindow(other);
            break;
        }
        }
        // Lets posted messages take effect before the caller asks for the focus or the state.
        PumpMessages();
    }
    // Asks in two ways: with the command the system menu sends, and with a direct ShowWindow,
    // which does not pass through WM_SYSCOMMAND. A window that refuses just one of them is caught.
    void AskToMaximize() override {
        SendMessageW(form_.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        PumpMessages();
        ShowWindow(form_.Handle(), SW_MAXIMIZE);
        PumpMessages();
    }
    // Anything neither minimized nor maximized is normal, a window not yet shown included.
    WindowState State() override {
        if (IsIconic(form_.Handle())) {
            return WindowState::Minimized;
        }
        return IsZoomed(form_.Handle()) ? WindowState::Maximized : WindowState::Normal;
    }

    int DotsPerInch() override { return form_.DotsPerInch(); }
    // In screen coordinates, whereas Place answers relative to this area's top-left corner.
    ui::Rect ClientArea() override { return FromRect(ClientOnScreen(form_.Handle())); }
    // GetWindowRect gives the control's outer rectangle on the screen; mapping it to the form
    // takes the window's own position out, so the result is the same wherever the form stands.
    ui::Rect Place(ui::Control control) override {
        RECT place{};
        GetWindowRect(form_.Control(control), &place);
        MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&place), 2);
        return FromRect(place);
    }
    // Measures in the control's own font. A fresh device context has the system's default font
    // selected, whose widths say nothing about the control.
    int TextWidth(ui::Control control, std::string_view text) override {
        HWND handle = form_.Control(control);
        const std::wstring wide = WideFromUtf8(text);
        HDC context = GetDC(handle);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
        const HGDIOBJ previous = SelectObject(context, font);
        SIZE size{};
        GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
        // The old font goes back before the context is released, so the control's font is not left
        // selected in it.
        SelectObject(context, previous);
        ReleaseDC(handle, context);
        return size.cx;
    }
    // The formatting rectangle, the part of the box in which text is laid out, which may be
    // narrower than its client area.
    int TextRoom(ui::Control box) override {
        RECT room{};
        SendMessageW(form_.Control(box), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        return room.right - room.left;
    }
    // Asks for the width of the bitmap the control really holds; without one, GetObjectW fails and
    // the size is 0.
    int PictureSize() override {
        const auto picture = reinterpret_cast<HBITMAP>(
            SendMessageW(form_.Control(ui::kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bitmap{};
        return GetObjectW(picture, sizeof(bitmap), &bitmap) != 0 ? bitmap.bmWidth : 0;
    }
    // Forwards to a static function, so that the focus cases can be sorted into applicable and not
    // while no form exists.
    bool Can(test::Ability ability) override { return WindowCan(ability); }
    // A top-level window of its own, with its own picture and tab order.
    static bool WindowCan(test::Ability /*ability*/) { return true; }
    // Tells two lacks apart: nothing when the window has no accessible object at all, an empty
    // string when it has one without a name. BoxesHaveAccessibleNames skips on the first and lets
    // the shared check judge the second.
    std::optional<std::string> AccessibleName(ui::Control control) override {
        HWND handle = form_.Control(control);
        IAccessible* accessible = nullptr;
        if (AccessibleObjectFromWindow(handle, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&accessible)) != S_OK) {
            return std::nullopt;
        }
        // Asks for the name of the control itself, not of one of its children.
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        std::string result;
        if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
            result = Utf8FromWide(name);
        }
        // SysFreeString accepts null, so this also serves when no name was returned. The object is
        // released on this path with or without a name.
        SysFreeString(name);
        accessible->Release();
        return result;
    }

  private:
    // Tab and Shift+Tab as the message loop hands them to the window's
    // dialog navigation, with the Shift key's state set for it.
    void PressTab(bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // Kept so that the key's state can be put back below.
        const BYTE shiftBefore = keys[VK_SHIFT];
        // The high bit means that the key is down. Dialog navigation reads it to choose the
        // direction, as WM_KEYDOWN for Tab carries no sign of Shift.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        // Built by hand rather than posted, and addressed to the focused control as a real key
        // press would be.
        MSG message{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
        // As in a message loop: what the dialog navigation does not take is translated and
        // dispatched.
        if (!form_.HandleDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Without this, Shift would still count as held in whatever the test does next on this
        // thread.
        keys[VK_SHIFT] = shiftBefore;
        SetKeyboardState(keys);
    }

    Form1& form_;
};

// Each difference becomes a failure of its own and none stops the test, so one run shows them all;
// an empty list passes.
void ExpectNone(const std::vector<std::string>& differences) {
    for (const std::string& difference : differences) {
        ADD_FAILURE() << difference;
    }
}

// A form with its driver, made anew for each test that uses the fixture.
class Form1Test : public testing::Test {
  protected:
    Form1Test() : form_(GetModuleHandleW(nullptr), false) {}

    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so the tests need not check
        // the handles again.
        ASSERT_NE(form_.Handle(), nullptr) << "the window was not created";
        ASSERT_NE(form_.Control(ui::kOutputBox), nullptr) << "the controls were not created";
    }

    // Declared before the driver, which is initialised with a reference to it: members are made in
    // this order and destroyed in reverse.
    Form1 form_;
    Win32WindowDriver driver_{form_};
};

TEST_F(Form1Test, StartsWithZeros) {
    ExpectNone(test::CheckStart(driver_));
}

// The form takes its separator from a plain function without arguments, which cannot carry a
// test's state; hence the static string that the function returns.
class WindowCaseTest : public testing::TestWithParam<test::WindowCase> {
  protected:
    static std::string CaseSeparator() { return separator_; }
    static inline std::string separator_;
};

TEST_P(WindowCaseTest, BehavesAsTheTableSays) {
    // Set before the form is made, so that it cannot read the separator of the case before.
    separator_ = GetParam().decimalSeparator;
    Form1 form(GetModuleHandleW(nullptr), false, 0, &WindowCaseTest::CaseSeparator);
    ASSERT_NE(form.Handle(), nullptr);
    Win32WindowDriver driver(form);
    ExpectNone(test::RunWindowCase(driver, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Table, WindowCaseTest, testing::ValuesIn(test::WindowCases()),
                         [](const testing::TestParamInfo<test::WindowCase>& tested) {
                             // The case's name becomes part of the test's name, where GoogleTest
                             // allows letters, digits and underscores and no duplicates.
                             return std::string(tested.param.name);
                         });

class FocusCaseTest : public testing::TestWithParam<test::FocusCase> {};

TEST_P(FocusCaseTest, MovesAsTheTableSays) {
    // Decided before a form is made, so a skipped case creates no window.
    if (const auto reason = test::NotApplicable(Win32WindowDriver::WindowCan, GetParam())) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    Form1 form(GetModuleHandleW(nullptr), false);
    ASSERT_NE(form.Handle(), nullptr);
    Win32WindowDriver driver(form);
    ExpectNone(test::RunFocusCase(driver, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Table, FocusCaseTest,
                         testing::ValuesIn(test::FocusCasesWhere(Win32WindowDriver::WindowCan,
                                                                 true)),
                         [](const testing::TestParamInfo<test::FocusCase>& tested) {
                             return std::string(tested.param.name);
                         });
// Each with its reason, in an entry of its own (see CMakeLists.txt).
INSTANTIATE_TEST_SUITE_P(NotApplicable, FocusCaseTest,
                         testing::ValuesIn(test::FocusCasesWhere(Win32WindowDriver::WindowCan,
                                                                 false)),
                         [](const testing::TestParamInfo<test::FocusCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Run once as it is and under German and Arabic settings (see CMakeLists.txt).
TEST_F(Form1Test, FollowsTheRegionalSettings) {
    // Without the variable the locale goes unchecked and the separator is expected to be a point.
    // With it, a wrong test environment is reported as such before the program is judged.
    if (const char* expected = std::getenv("ZARVEL_EXPECTED_LOCALE")) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
        ASSERT_EQ(Utf8FromWide(name), expected) << "the regional settings the test is run under";
    }
    const char* separator = std::getenv("ZARVEL_EXPECTED_SEPARATOR");
    const std::string expected = separator != nullptr ? separator : ".";
    // First what the program reads from the system, then what the window does with it, so a
    // failure shows which of the two is wrong.
    EXPECT_EQ(UserDecimalSeparator(), expected);
    ExpectNone(test::CheckDecimalSeparator(driver_, expected));
}

TEST_F(Form1Test, WindowIsFixedWithoutMaximize) {
    EXPECT_EQ(Text(form_.Handle()), L"Zarvel Calc - by Pemberlow");
    const auto style = static_cast<DWORD>(GetWindowLongW(form_.Handle(), GWL_STYLE));
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    // WS_CAPTION is made of two bits, one of which is WS_BORDER. Testing for a nonzero result
    // would pass for a window with just a border, so the whole mask is compared.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_EQ(Text(form_.Control(ui::Control::Label5)), WideFromUtf8("v" ZARVEL_VERSION_TEXT));
}

// A shortcut set to "Run: Maximized", the system menu and a program asking
// for it all leave the window at its one size and place.
TEST_F(Form1Test, IsNeverMaximized) {
    // The later checks are of little use at another scale, so a wrongly set up prefix stops the
    // test here.
    ASSERT_EQ(form_.DotsPerInch(), 96) << "the Wine prefix is set to 96 dots per inch";
    // Goes through the form's own Show, as the command from a shortcut does, and not through
    // ShowWindow, which AskToMaximize covers.
    form_.Show(SW_SHOWMAXIMIZED);
    PumpMessages();
    EXPECT_FALSE(IsZoomed(form_.Handle()));
    ExpectNone(test::CheckLayout(driver_));
    SendMessageW(form_.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpMessages();
    EXPECT_FALSE(IsZoomed(form_.Handle())) << "after the system menu's Maximize";
    ExpectNone(test::CheckFixedWindow(driver_));
}

// Just the maximized command is replaced; the minimized one passes through unchanged, so a
// shortcut can still start the program minimized.
TEST(ShowCommand, MaximizedBecomesNormal) {
    EXPECT_EQ(ShowCommandWithoutMaximize(SW_SHOWMAXIMIZED), SW_SHOWNORMAL);
    EXPECT_EQ(ShowCommandWithoutMaximize(SW_SHOWNORMAL), SW_SHOWNORMAL);
    EXPECT_EQ(ShowCommandWithoutMaximize(SW_SHOWMINNOACTIVE), SW_SHOWMINNOACTIVE);
}

TEST_F(Form1Test, BoxesHaveAccessibleNames) {
    // One box stands for all: nothing is returned when the system gives no accessible object,
    // while a box without a name still reaches the check below.
    if (!driver_.AccessibleName(ui::Control::txtAX)) {
        GTEST_SKIP() << "this system has no accessible objects for windows";
    }
    ExpectNone(test::CheckAccessibleNames(driver_));
}

// The labels that name the boxes for screen readers are never drawn.
TEST_F(Form1Test, AddsNothingVisibleToTheDescription) {
    // Any direct child whose handle is not in this list was added by the program beyond its
    // description.
    std::vector<HWND> described;
    for (const ui::ControlDescription& control : ui::kControls) {
        described.push_back(form_.Control(control.id));
    }
    for (HWND child = GetWindow(form_.Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (std::find(described.begin(), described.end(), child) == described.end()) {
            // Reads the style bit instead of calling IsWindowVisible, which is also false for a
            // visible child of a hidden window and would let it through.
            EXPECT_FALSE(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)
                << "a visible window not in the description: " << Utf8FromWide(Text(child));
        }
    }
}

// The window made at each scale, whatever the screen's.
class ScaledLayoutTest : public testing::TestWithParam<int> {};

// The scale is handed to the form, so one screen serves for all the values.
TEST_P(ScaledLayoutTest, LaysOutAsTheLayoutRowsSay) {
    Form1 form(GetModuleHandleW(nullptr), false, GetParam());
    ASSERT_NE(form.Handle(), nullptr);
    Win32WindowDriver driver(form);
    ExpectNone(test::CheckLayout(driver));
}

// A box's line of text stands in its middle, not at its top, however much
// taller than the text the box is at the scale.
TEST_P(ScaledLayoutTest, CentresEachBoxsLine) {
    // Compares the space above and below the line inside the box's edges. For a box from 100 to
    // 124 with an edge of 2 and a line of 14 pixels starting at 105, there are 105 - 102 = 3 above
    // and 122 - 119 = 3 below.
    Form1 form(GetModuleHandleW(nullptr), false, GetParam());
    ASSERT_NE(form.Handle(), nullptr);
    for (const ui::ControlDescription& control : ui::kControls) {
        if (control.kind != ui::ControlKind::TextBox) {
            continue;
        }
        HWND box = form.Control(control.id);
        RECT outer{};
        GetWindowRect(box, &outer);
        POINT clientTop{0, 0};
        ClientToScreen(box, &clientTop);
        HDC context = GetDC(box);
        // Selected so that the metrics are those of the box's font, not of the context's default
        // one.
        const HGDIOBJ previous =
            SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(context, &metrics);
        SelectObject(context, previous);
        ReleaseDC(box, context);
        RECT room{};
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        const int edge = GetSystemMetrics(SM_CYEDGE);
        // The text's rectangle is relative to the client area, so the client area's top on the
        // screen is added to compare it with the outer rectangle.
        const int lineTop = clientTop.y + room.top;
        const int above = lineTop - (outer.top + edge);
        const int below = (outer.bottom - edge) - (lineTop + metrics.tmHeight);
        // An odd number of spare pixels cannot be halved: 7 become 3 and 4, which still counts as
        // centred.
        EXPECT_LE(std::abs(above - below), 1)
            << control.name << ": " << above << " px above the line, " << below << " below";
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledLayoutTest, testing::Values(96, 120, 144, 192));

// Everything of the window's layout that a scale decides: each control's
// place, the font, each box's text room and margins, the picture and the
// client area; one line each, so that a difference names what moved.
std::vector<std::string> LayoutOf(Form1& form) {
    // Two forms are compared by these lines, so nothing in them may depend on where a window
    // stands or on handles, which differ between equal forms.
    std::vector<std::string> lines;
    const auto line = [&](const std::string& what, long first, long second) {
        lines.push_back(what + ": " + std::to_string(first) + ", " + std::to_string(second));
    };
    RECT client{};
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    GetClientRect(form.Handle(), &client);
    line("client area", client.right, client.bottom);
    for (const ui::ControlDescription& control : ui::kControls) {
        HWND handle = form.Control(control.id);
        const std::string name(control.name);
        RECT place{};
        GetWindowRect(handle, &place);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&place), 2);
        line(name + " top-left", place.left, place.top);
        line(name + " size", place.right - place.left, place.bottom - place.top);
        LOGFONTW font{};
        // Describes the font by height and weight, since two forms may hold different handles for
        // equal fonts.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)), sizeof(font),
                   &font);
        line(name + " font height and weight", font.lfHeight, font.lfWeight);
        if (control.kind == ui::ControlKind::TextBox) {
            RECT room{};
            SendMessageW(handle, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
            line(name + " text room left and width", room.left, room.right - room.left);
            RECT outer{};
            GetWindowRect(handle, &outer);
            // The top of the text goes to the screen and back to the box's outer top, which gives
            // a distance that includes the box's edge.
            POINT lineTop{0, room.top};
            ClientToScreen(handle, &lineTop);
            line(name + " line top", lineTop.y - outer.top, 0);
            // One value holds both margins, the left in its low word and the right in its high
            // word.
            const auto margins = static_cast<DWORD>(SendMessageW(handle, EM_GETMARGINS, 0, 0));
            line(name + " margins", LOWORD(margins), HIWORD(margins));
        }
    }
    const auto picture = reinterpret_cast<HBITMAP>(
        SendMessageW(form.Control(ui::kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0));
    // Stays zero when there is no bitmap, so a lost picture shows up as "picture: 0, 0" and not as
    // a missing line.
    BITMAP bitmap{};
    GetObjectW(picture, sizeof(bitmap), &bitmap);
    line("picture", bitmap.bmWidth, bitmap.bmHeight);
    return lines;
}

// The whole window with its frame, in screen coordinates; the drivers' ClientArea leaves the frame
// out.
ui::Rect WindowPlace(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return FromRect(frame);
}

// Text such as "300x200 at (10,20)", so that a failed comparison can be read.
std::string Described(const ui::Rect& rect) {
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at (" +
           std::to_string(rect.left) + "," + std::to_string(rect.top) + ")";
}

// How the system suggests the new place: of the exact size, as after the
// window's answer to WM_GETDPISCALEDSIZE, or the old frame scaled.
enum class Suggested { ExactSize, ScaledFrame };

// The system moves the window to a monitor of another scale: it is then
// laid out as a window started at that scale, at the suggested place.
class DpiChangeTest : public testing::TestWithParam<Suggested> {};

// One form goes through all the changes, so anything a change leaves behind is carried into the
// next. At each step a new form made at that scale serves as the model.
TEST_P(DpiChangeTest, LaysOutAsAWindowStartedAtTheNewScale) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Form1 form(instance, false, 96);
    ASSERT_NE(form.Handle(), nullptr);
    form.Show(SW_SHOWNORMAL);
    int before = 96;
    // Goes up and down, by neighbouring scales and by a jump from 96 to 192, and ends at the scale
    // it began with.
    for (const int dotsPerInch : {144, 96, 192, 144, 96}) {
        SCOPED_TRACE(std::to_string(before) + " to " + std::to_string(dotsPerInch) + " dpi");
        Form1 started(instance, false, dotsPerInch);
        ASSERT_NE(started.Handle(), nullptr);
        // Where the window started at that scale stands, which the layout
        // rows name, and so elsewhere than before.
        const ui::Rect expected = WindowPlace(started.Handle());
        // The exact suggestion: the model's own rectangle, written as edges.
        RECT suggested{expected.left, expected.top, expected.left + expected.width,
                       expected.top + expected.height};
        // Here only the top-left corner is the model's. A frame 400 wide going from 96 to 144 is
        // suggested as 600, though the frame's parts need not grow in proportion; the window must
        // still end at the model's size, as the check of its place demands.
        if (GetParam() == Suggested::ScaledFrame) {
            const ui::Rect old = WindowPlace(form.Handle());
            suggested.right = suggested.left + MulDiv(old.width, dotsPerInch, before);
            suggested.bottom = suggested.top + MulDiv(old.height, dotsPerInch, before);
        }

        // Both halves of the first parameter carry the scale, one for each axis. The rectangle is
        // a local passed by address, so the message must be sent and not posted.
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dotsPerInch, dotsPerInch),
                     reinterpret_cast<LPARAM>(&suggested));
        PumpMessages();

        EXPECT_EQ(form.DotsPerInch(), dotsPerInch);
        EXPECT_EQ(LayoutOf(form), LayoutOf(started));
        // Compared apart from the layout, which holds no position of the window itself.
        EXPECT_EQ(Described(WindowPlace(form.Handle())), Described(expected));
        Win32WindowDriver driver(form);
        ExpectNone(test::CheckLayout(driver)); // the rows of the new scale
        before = dotsPerInch;
    }
}

INSTANTIATE_TEST_SUITE_P(Suggested, DpiChangeTest,
                         testing::Values(Suggested::ExactSize, Suggested::ScaledFrame),
                         [](const testing::TestParamInfo<Suggested>& tested) {
                             // Spelled out, as an enum class has no names at run time.
                             return std::string(tested.param == Suggested::ExactSize
                                                    ? "ExactSize"
                                                    : "ScaledFrame");
                         });

// Asked its size at another scale before a move there, the window answers
// with the client area of that scale inside the frame the system draws there.
TEST(DpiScaledSize, IsTheClientAreaAtTheNewScaleInItsFrame) {
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    // Looked up at run time, so that the test program still starts on a system whose user32.dll
    // lacks the function; the test is then skipped.
    const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi == nullptr) {
        GTEST_SKIP() << "this system has no per-monitor scales";
    }
    Form1 form(GetModuleHandleW(nullptr), false, 96);
    ASSERT_NE(form.Handle(), nullptr);
    const auto style = static_cast<DWORD>(GetWindowLongW(form.Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(form.Handle(), GWL_EXSTYLE));
    for (const test::ClientAreaRow& row : test::ClientAreaRows()) {
        // Adjusting an empty rectangle leaves the frame alone: edges of -3, -26, 3 and 3 would
        // mean 6 pixels of width and 29 of height around the client area.
        RECT frame{0, 0, 0, 0};
        ASSERT_TRUE(
            adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(row.dotsPerInch)));
        // Starts with a size no row could expect, so an answer that leaves it untouched fails
        // below.
        SIZE size{1, 1};
        constexpr UINT kGetDpiScaledSize = 0x02E4;
        EXPECT_TRUE(SendMessageW(form.Handle(), kGetDpiScaledSize,
                                 static_cast<WPARAM>(row.dotsPerInch),
                                 reinterpret_cast<LPARAM>(&size)));
        // Taking the frame from the answered size leaves the client area, which must be the row's
        // to the pixel.
        EXPECT_EQ(size.cx - (frame.right - frame.left), row.pixels.width) << row.dotsPerInch;
        EXPECT_EQ(size.cy - (frame.bottom - frame.top), row.pixels.height) << row.dotsPerInch;
    }
}

// What the window asked of the system to announce its results, and the live
// region events the system passed on.
struct Announcements {
    // The two answers are set by the test and returned by the recording functions; the lists below
    // are filled in as calls and events come.
    bool notificationWorks = false;  // as on Windows 10 1709 and later
    bool liveRegionAccepted = false; // as on Windows 8 and later
    std::vector<std::pair<HWND, std::wstring>> notifications;
    std::vector<HWND> liveRegionRequests;
    std::vector<HWND> liveRegionEvents; // each for the control itself
};

// The recording functions and the hook's callback take no pointer of the test's own, so they find
// the record here. It must be set while a form or the hook can call them.
Announcements* announcements = nullptr; // the running test's

// Records the attempt before it answers, so a notification that fails is listed as well and the
// expected list is the same in all three cases.
bool RecordNotification(HWND control, const wchar_t* text) {
    announcements->notifications.emplace_back(control, text);
    return announcements->notificationWorks;
}

bool RecordLiveRegionRequest(HWND control) {
    announcements->liveRegionRequests.push_back(control);
    return announcements->liveRegionAccepted;
}

// The system calls this while the test pumps messages. Events for other objects or for children of
// a control are left out.
void CALLBACK RecordLiveRegionEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                    DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) {
        announcements->liveRegionEvents.push_back(window);
    }
}

// What the system is made to answer, and what the form should then do.
struct AnnouncementCase {
    const char* name;
    bool notificationWorks;
    bool liveRegionAccepted;
    bool expectLiveRegion; // asked for, once, when the notification fails
    // Takes both a failed notification and an accepted live region, so it is true in just one of
    // the cases.
    bool expectLiveEvents;
};

// The window with the system's calls recorded; the live region events are
// the system's own, seen through a hook.
class AnnouncementTest : public testing::TestWithParam<AnnouncementCase> {
  protected:
    void SetUp() override {
        seen_.notificationWorks = GetParam().notificationWorks;
        seen_.liveRegionAccepted = GetParam().liveRegionAccepted;
        // Set before the hook exists, so that the callback never finds it null.
        announcements = &seen_;
        // Limited to this process and thread, so other programs' events stay out. Out of context
        // means that events are queued and arrive only when messages are pumped.
        hook_ =
            SetWinEventHook(kLiveRegionChanged, kLiveRegionChanged, nullptr, &RecordLiveRegionEvent,
                            GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has failed, when there may be no hook to remove.
        if (hook_ != nullptr) {
            UnhookWinEvent(hook_);
        }
        // Cleared after the hook is gone, for the callback uses it unchecked.
        announcements = nullptr;
    }
    static std::string ArabicSeparator() { return "\u066B"; }

    static constexpr DWORD kLiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED
    static constexpr AnnouncementSystem kRecordingSystem{&RecordNotification,
                                                         &RecordLiveRegionRequest};
    Announcements seen_;
    HWINEVENTHOOK hook_ = nullptr;
};

// The outputs are the same in all cases; what differs is the way the form turns to once a
// notification has failed.
TEST_P(AnnouncementTest, AnnouncesEachNewOutputThroughWhatTheSystemHas) {
    Form1 form(GetModuleHandleW(nullptr), false, 0, &AnnouncementTest::ArabicSeparator,
               kRecordingSystem);
    ASSERT_NE(form.Handle(), nullptr);
    // Handles what making the window left in the queue, so that a late announcement at load would
    // be seen by the next two checks.
    PumpMessages();
    EXPECT_TRUE(seen_.notifications.empty()) << "announced at load";
    EXPECT_TRUE(seen_.liveRegionRequests.empty()) << "a live region before any result";

    const auto write = [&](ui::Control box, const wchar_t* text) {
        SetWindowTextW(form.Control(box), text);
        PumpMessages(); // delivers the live region events
    };
    write(ui::Control::txtBY, L"4");   // (0/1/0)
    write(ui::Control::txtBY, L"4.0"); // the same output: nothing to say
    write(ui::Control::txtBX, L"3");   // (0.6/0.8/0), in the user's separator
    HWND output = form.Control(ui::kOutputBox);
    // Three writes, two attempts: the second write leaves the output as it was. With 3 and 4 in
    // the boxes the length is 5, which gives 0.6 and 0.8.
    const std::vector<std::pair<HWND, std::wstring>> tried{{output, L"(0/1/0)"},
                                                           {output, L"(0\u066B6/0\u066B8/0)"}};
    EXPECT_EQ(seen_.notifications, tried);
    const std::vector<HWND> none;
    const std::vector<HWND> once{output};
    const std::vector<HWND> twice{output, output};
    // One request though two notifications failed: the form neither repeats a request that was
    // accepted nor tries again after a refusal.
    EXPECT_EQ(seen_.liveRegionRequests, GetParam().expectLiveRegion ? once : none);
    // An accepted region raises an event for each new output, the first one included.
    EXPECT_EQ(seen_.liveRegionEvents, GetParam().expectLiveEvents ? twice : none);
}

INSTANTIATE_TEST_SUITE_P(
    System, AnnouncementTest,
    testing::Values(AnnouncementCase{"Notification", true, true, false, false},
                    AnnouncementCase{"LiveRegionWithoutNotification", false, true, true, true},
                    AnnouncementCase{"NeitherAccepted", false, false, true, false}),
    [](const testing::TestParamInfo<AnnouncementCase>& tested) {
        return std::string(tested.param.name);
    });

TEST(ProgramFile, CarriesItsVersionAndIcon) {
    const wchar_t* program = L"zarvel-calc.exe"; // the tests run in the program's folder
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    // The size is 0 when the file is missing or has no version resource.
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program, 0, size, info.data()));
    // A key that is missing gives an empty string, so the comparisons below fail with the expected
    // value shown instead of reading through a null pointer.
    const auto value = [&](const wchar_t* key) {
        void* text = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
        if (!VerQueryValueW(info.data(), path.c_str(), &text, &length) || length == 0) {
            return std::wstring();
        }
        return std::wstring(static_cast<const wchar_t*>(text));
    };
    EXPECT_EQ(value(L"ProductName"), L"Zarvel Calc");
    EXPECT_EQ(value(L"ProductVersion"), WideFromUtf8(ZARVEL_VERSION_TEXT));
    EXPECT_EQ(value(L"FileVersion"), WideFromUtf8(ZARVEL_VERSION_TEXT));

    // Maps the program as data: none of its code runs, and its resources can still be read.
    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    // idReserved, idType, idCount, then 14-byte entries: width, height,
    // colours, reserved, planes, bits per pixel, size, resource ID.
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    std::vector<std::pair<int, int>> images; // size in pixels, bits per pixel
    // Both bytes of the count are put together by hand, low byte first.
    const int count = directory[4] | directory[5] << 8;
    for (int i = 0; i < count; ++i) {
        // Entries follow the 6-byte header without gaps: the third, with i = 2, begins at 6 + 28 =
        // 34.
        const BYTE* entry = directory + 6 + 14 * i;
        // The width has a single byte, which cannot hold 256; such an image is stored as 0.
        images.emplace_back(entry[0] == 0 ? 256 : entry[0], entry[6] | entry[7] << 8);
    }
    // The directory points into the mapped file and is invalid from here on; the list holds
    // copies.
    FreeLibrary(module);
    // The six classic images first, then 32-bit ones for every scale.
    const std::vector<std::pair<int, int>> expected{
        {32, 4},  {16, 4},  {48, 4},  {32, 8},  {48, 8},  {16, 8},  {16, 32},
        {20, 32}, {24, 32}, {32, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
    // The order counts too: the same images in another sequence would fail.
    EXPECT_EQ(images, expected);
}

} // namespace
} // namespace zarvel::win32
