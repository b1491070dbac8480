// The Windows window, driven through its real controls (run under Wine here).
#include "clipboard_text.h"
#include "form1.h"
#include "form_description.h"
#include "window_cases.h"
#include "zarvel_version.h"

#include <commctrl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>
#include <vector>

namespace zarvel::win32 {
namespace {

std::wstring Text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int TextWidth(HWND control, const std::wstring& text) {
    HDC context = GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size.cx;
}

std::wstring ExpectedSeparator() {
    const char* separator = std::getenv("ZARVEL_EXPECTED_SEPARATOR");
    return separator != nullptr && *separator == ',' ? L"," : L".";
}

// The window cases through the real edit controls: characters as WM_CHAR
// messages, pastes through the clipboard.
class Win32WindowDriver final : public test::WindowDriver {
  public:
    explicit Win32WindowDriver(const Form1& form) : form_(form) {}

    std::string Text(ui::Control box) override {
        return Utf8FromWide(win32::Text(form_.Control(box)));
    }
    void Write(ui::Control box, std::string_view text) override {
        SetWindowTextW(form_.Control(box), WideFromUtf8(text).c_str());
    }
    void SelectAll(ui::Control box) override {
        SetFocus(form_.Control(box));
        SendMessageW(form_.Control(box), EM_SETSEL, 0, -1);
    }
    void MoveToEnd(ui::Control box) override {
        SetFocus(form_.Control(box));
        SendMessageW(form_.Control(box), EM_SETSEL, static_cast<WPARAM>(-1), -1);
        const auto end = static_cast<WPARAM>(GetWindowTextLengthW(form_.Control(box)));
        SendMessageW(form_.Control(box), EM_SETSEL, end, static_cast<LPARAM>(end));
    }
    void TypeCharacter(ui::Control box, std::string_view character) override {
        for (const wchar_t unit : WideFromUtf8(character)) {
            SendMessageW(form_.Control(box), WM_CHAR, unit, 1);
        }
    }
    void Backspace(ui::Control box) override {
        SendMessageW(form_.Control(box), WM_CHAR, VK_BACK, 1);
    }
    void Paste(ui::Control box, std::string_view text) override {
        ASSERT_TRUE(test::SetClipboardText(form_.Handle(), WideFromUtf8(text)));
        SendMessageW(form_.Control(box), WM_PASTE, 0, 0);
    }

  private:
    const Form1& form_;
};

class Form1Test : public testing::Test {
  protected:
    Form1Test() : form_(GetModuleHandleW(nullptr), false) {}

    void SetUp() override {
        ASSERT_NE(form_.Handle(), nullptr) << "the window was not created";
        ASSERT_NE(form_.Control(ui::kOutputBox), nullptr) << "the controls were not created";
    }

    HWND Box(ui::Control box) const { return form_.Control(box); }
    std::wstring Output() const { return Text(Box(ui::kOutputBox)); }

    Form1 form_;
};

TEST_F(Form1Test, StartsWithZerosAndTheFirstBoxSelected) {
    for (const ui::Control box : ui::kCoordinateBoxes) {
        EXPECT_EQ(Text(Box(box)), L"0") << ui::Describe(box).name;
    }
    EXPECT_EQ(Output(), L"(0/0/0)");
    form_.Show(SW_SHOWNORMAL);
    PumpMessages();
    EXPECT_EQ(GetFocus(), Box(ui::Control::txtAX));
    // Typing at once replaces the "0" rather than adding to it.
    SendMessageW(GetFocus(), WM_CHAR, L'5', 1);
    EXPECT_EQ(Text(Box(ui::Control::txtAX)), L"5");
    EXPECT_EQ(Output(), L"(-1/0/0)");
}

class WindowCaseTest : public testing::TestWithParam<test::WindowCase> {
  protected:
    static std::string CaseSeparator() { return separator_; }
    static inline std::string separator_;
};

TEST_P(WindowCaseTest, BehavesAsTheTableSays) {
    separator_ = GetParam().decimalSeparator;
    Form1 form(GetModuleHandleW(nullptr), false, 0, &WindowCaseTest::CaseSeparator);
    ASSERT_NE(form.Handle(), nullptr);
    Win32WindowDriver driver(form);
    for (const std::string& difference : test::RunWindowCase(driver, GetParam())) {
        ADD_FAILURE() << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WindowCaseTest, testing::ValuesIn(test::WindowCases()),
                         [](const testing::TestParamInfo<test::WindowCase>& tested) {
                             return std::string(tested.param.name);
                         });

// Run once as it is and once under LC_ALL=de_DE.UTF-8 (see CMakeLists.txt).
TEST_F(Form1Test, FollowsTheRegionalSettings) {
    if (const char* expected = std::getenv("ZARVEL_EXPECTED_LOCALE")) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
        ASSERT_EQ(Utf8FromWide(name), expected) << "the regional settings the test is run under";
    }
    EXPECT_EQ(WideFromUtf8(UserDecimalSeparator()), ExpectedSeparator());
    SetWindowTextW(Box(ui::Control::txtBX), L"3");
    SetWindowTextW(Box(ui::Control::txtBY), L"4");
    EXPECT_EQ(Output(), L"(0" + ExpectedSeparator() + L"6/0" + ExpectedSeparator() + L"8/0)");
}

TEST_F(Form1Test, WindowIsFixedWithoutMaximize) {
    EXPECT_EQ(Text(form_.Handle()), L"Zarvel Calc - by Pemberlow");
    const auto style = static_cast<DWORD>(GetWindowLongW(form_.Handle(), GWL_STYLE));
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_EQ(Text(Box(ui::Control::Label5)), WideFromUtf8("v" ZARVEL_VERSION_TEXT));
}

RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// A shortcut set to "Run: Maximized", the system menu and a program asking
// for it all leave the window at its one size and place.
TEST_F(Form1Test, IsNeverMaximized) {
    form_.Show(SW_SHOWMAXIMIZED);
    PumpMessages();
    EXPECT_FALSE(IsZoomed(form_.Handle()));
    const RECT normal = ClientOnScreen(form_.Handle());
    EXPECT_EQ(normal.left, 154);
    EXPECT_EQ(normal.top, 173);
    EXPECT_EQ(normal.right - normal.left, 241);
    EXPECT_EQ(normal.bottom - normal.top, 143);

    SendMessageW(form_.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpMessages();
    EXPECT_FALSE(IsZoomed(form_.Handle()));
    ShowWindow(form_.Handle(), SW_MAXIMIZE);
    PumpMessages();
    const RECT after = ClientOnScreen(form_.Handle());
    EXPECT_EQ(after.left, normal.left);
    EXPECT_EQ(after.top, normal.top);
    EXPECT_EQ(after.right, normal.right);
    EXPECT_EQ(after.bottom, normal.bottom);
}

TEST(ShowCommand, MaximizedBecomesNormal) {
    EXPECT_EQ(ShowCommandWithoutMaximize(SW_SHOWMAXIMIZED), SW_SHOWNORMAL);
    EXPECT_EQ(ShowCommandWithoutMaximize(SW_SHOWNORMAL), SW_SHOWNORMAL);
    EXPECT_EQ(ShowCommandWithoutMaximize(SW_SHOWMINNOACTIVE), SW_SHOWMINNOACTIVE);
}

// As in a dialog, the box that had the focus has it again when the window
// comes back from the taskbar or from another window.
TEST_F(Form1Test, FocusComesBackToTheLastBox) {
    form_.Show(SW_SHOWNORMAL);
    PumpMessages();
    SetFocus(Box(ui::Control::txtBY));
    PumpMessages();
    ASSERT_EQ(GetFocus(), Box(ui::Control::txtBY));

    ShowWindow(form_.Handle(), SW_MINIMIZE);
    PumpMessages();
    ShowWindow(form_.Handle(), SW_RESTORE);
    PumpMessages();
    EXPECT_EQ(GetFocus(), Box(ui::Control::txtBY)) << "after minimize and restore";

    HWND other =
        CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    PumpMessages();
    SetActiveWindow(form_.Handle());
    PumpMessages();
    EXPECT_EQ(GetFocus(), Box(ui::Control::txtBY)) << "after another window was active";
    DestroyWindow(other);
}

TEST_F(Form1Test, ClientAreaHasItsSizeAndPlaceAt96Dpi) {
    ASSERT_EQ(form_.DotsPerInch(), 96) << "the Wine prefix is set to 96 dots per inch";
    RECT client{};
    GetClientRect(form_.Handle(), &client);
    EXPECT_EQ(client.right, 241);
    EXPECT_EQ(client.bottom, 143);
    POINT origin{0, 0};
    ClientToScreen(form_.Handle(), &origin);
    EXPECT_EQ(origin.x, 154);
    EXPECT_EQ(origin.y, 173);
    RECT box{};
    GetWindowRect(Box(ui::Control::txtAX), &box);
    MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, 56);
    EXPECT_EQ(box.top, 29);
    EXPECT_EQ(box.right - box.left, 49);
    EXPECT_EQ(box.bottom - box.top, 19);
}

TEST_F(Form1Test, TabCyclesThroughTheBoxesInOrder) {
    std::vector<HWND> visited;
    HWND current = Box(ui::Control::txtAX);
    for (int step = 0; step < 7; ++step) {
        current = GetNextDlgTabItem(form_.Handle(), current, FALSE);
        visited.push_back(current);
    }
    std::vector<HWND> expected;
    for (std::size_t i = 1; i <= ui::kTabOrder.size(); ++i) {
        expected.push_back(Box(ui::kTabOrder[i % ui::kTabOrder.size()]));
    }
    EXPECT_EQ(visited, expected);
}

// Whether this system lets a program name a control for screen readers
// (Wine 8 does not implement it).
bool SupportsAccessibleNameAnnotation(HWND control) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return false;
    }
    const MSAAPROPID property = PROPID_ACC_DESCRIPTION;
    const HRESULT result = services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                                    CHILDID_SELF, property, L"probe");
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
    services->Release();
    return SUCCEEDED(result);
}

TEST_F(Form1Test, BoxesHaveAccessibleNames) {
    if (!SupportsAccessibleNameAnnotation(Box(ui::Control::txtAX))) {
        GTEST_SKIP() << "this system cannot annotate accessible names";
    }
    for (const auto& control : ui::kControls) {
        if (control.kind != ui::ControlKind::TextBox) {
            continue;
        }
        IAccessible* accessible = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(form_.Control(control.id),
                                             static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&accessible)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
        const std::wstring expected(control.accessibleName.begin(), control.accessibleName.end());
        EXPECT_EQ(std::wstring(name != nullptr ? name : L""), expected) << control.name;
        SysFreeString(name);
        accessible->Release();
    }
}

// At any DPI the layout keeps its proportions and its rows, no control
// overlaps another, captions stay whole and the widest texts fit their boxes.
class ScaledLayoutTest : public testing::TestWithParam<int> {};

RECT PlaceInWindow(HWND control, HWND window) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

TEST_P(ScaledLayoutTest, NothingOverlapsOrIsClipped) {
    const int dotsPerInch = GetParam();
    Form1 form(GetModuleHandleW(nullptr), false, dotsPerInch);
    ASSERT_NE(form.Handle(), nullptr);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, ui::LayoutPixels(ui::kForm.clientWidthTwips, dotsPerInch));
    EXPECT_EQ(client.bottom, ui::LayoutPixels(ui::kForm.clientHeightTwips, dotsPerInch));

    for (const auto& control : ui::kControls) {
        HWND handle = form.Control(control.id);
        const RECT place = PlaceInWindow(handle, form.Handle());
        EXPECT_EQ(place.left, ui::LayoutPixels(control.twips.left, dotsPerInch)) << control.name;
        EXPECT_EQ(place.top, ui::LayoutPixels(control.twips.top, dotsPerInch)) << control.name;
        EXPECT_GE(place.left, 0);
        EXPECT_LE(place.right, client.right) << control.name;
        EXPECT_LE(place.bottom, client.bottom) << control.name;
        if (control.kind == ui::ControlKind::Label) {
            const std::wstring caption = WideFromUtf8(control.caption);
            EXPECT_GE(place.right - place.left, TextWidth(handle, caption)) << control.name;
            EXPECT_LE(TextWidth(handle, caption), ui::CaptionRoomPixels(control.id, dotsPerInch))
                << control.name;
        }
    }

    for (std::size_t first = 0; first < ui::kControls.size(); ++first) {
        for (std::size_t second = first + 1; second < ui::kControls.size(); ++second) {
            const auto& one = ui::kControls[first];
            const auto& other = ui::kControls[second];
            const RECT a = PlaceInWindow(form.Control(one.id), form.Handle());
            const RECT b = PlaceInWindow(form.Control(other.id), form.Handle());
            RECT overlap{};
            EXPECT_FALSE(IntersectRect(&overlap, &a, &b))
                << one.name << "(" << one.index << ") overlaps " << other.name << "(" << other.index
                << ")";
        }
    }

    // Boxes on one row at 96 dots per inch share it at every scale.
    const auto top = [&](ui::Control id) {
        return PlaceInWindow(form.Control(id), form.Handle()).top;
    };
    EXPECT_EQ(top(ui::Control::txtAX), top(ui::Control::txtAY));
    EXPECT_EQ(top(ui::Control::txtAX), top(ui::Control::txtAZ));

    for (const auto& [id, text] : test::WidestTexts()) {
        HWND box = form.Control(id);
        RECT room{};
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        EXPECT_GE(room.right - room.left, TextWidth(box, WideFromUtf8(text))) << text;
    }

    // The picture is drawn for its space, not scaled up from a small one.
    const auto picture = reinterpret_cast<HBITMAP>(
        SendMessageW(form.Control(ui::kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bitmap{};
    ASSERT_NE(GetObjectW(picture, sizeof(bitmap), &bitmap), 0);
    const int space = ui::LayoutPixels(ui::Describe(ui::kPicture).twips.width, dotsPerInch);
    EXPECT_EQ(bitmap.bmWidth, space);
    EXPECT_EQ(bitmap.bmHeight, space);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledLayoutTest, testing::Values(96, 120, 144, 192));

TEST(ProgramFile, CarriesItsVersionAndIcon) {
    const wchar_t* program = L"zarvel-calc.exe"; // the tests run in the program's folder
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program, 0, size, info.data()));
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

    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    // idReserved, idType, idCount, then 14-byte entries: width, height,
    // colours, reserved, planes, bits per pixel, size, resource ID.
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    std::vector<std::pair<int, int>> images; // size in pixels, bits per pixel
    const int count = directory[4] | directory[5] << 8;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = directory + 6 + 14 * i;
        images.emplace_back(entry[0] == 0 ? 256 : entry[0], entry[6] | entry[7] << 8);
    }
    FreeLibrary(module);
    // The six classic images first, then 32-bit ones for every scale.
    const std::vector<std::pair<int, int>> expected{
        {32, 4},  {16, 4},  {48, 4},  {32, 8},  {48, 8},  {16, 8},  {16, 32},
        {20, 32}, {24, 32}, {32, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
    EXPECT_EQ(images, expected);
}

} // namespace
} // namespace zarvel::win32
