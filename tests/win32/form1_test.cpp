// The Windows window, driven through its real controls (run under Wine here).
#include "form1.h"
#include "form_description.h"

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

class Form1Test : public testing::Test {
  protected:
    Form1Test() : form_(GetModuleHandleW(nullptr), false) {}

    void SetUp() override {
        ASSERT_NE(form_.Handle(), nullptr) << "the window was not created";
        ASSERT_NE(form_.Control(ui::kOutputBox), nullptr) << "the controls were not created";
    }

    HWND Box(std::string_view name) const {
        HWND box = form_.Control(name);
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    std::wstring Output() const { return Text(Box(ui::kOutputBox)); }

    // Selects the box's text and types over it, one character at a time.
    std::vector<std::wstring> TypeOver(std::string_view name, std::wstring_view keys) {
        HWND box = Box(name);
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        std::vector<std::wstring> outputs;
        for (const wchar_t key : keys) {
            SendMessageW(box, WM_CHAR, key, 1);
            outputs.push_back(Output());
        }
        return outputs;
    }

    Form1 form_;
};

TEST_F(Form1Test, StartsWithZerosAndFocusInTheFirstBox) {
    for (const std::string_view name : ui::kCoordinateBoxes) {
        EXPECT_EQ(Text(Box(name)), L"0") << name;
    }
    EXPECT_EQ(Output(), L"(0/0/0)");
    form_.Show(SW_SHOWNORMAL);
    PumpMessages();
    EXPECT_EQ(GetFocus(), Box("txtAX"));
}

struct TypingCase {
    const char* box;
    std::wstring keys;
    std::vector<std::wstring> outputs; // after each key
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.box << " <- ";
    for (const wchar_t key : c.keys) {
        *os << static_cast<char>(key);
    }
}

class TypingTest : public Form1Test, public testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, RecomputesOnEveryKey) {
    EXPECT_EQ(TypeOver(GetParam().box, GetParam().keys), GetParam().outputs);
    EXPECT_EQ(Text(Box(GetParam().box)), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypingTest,
    testing::Values(TypingCase{"txtBX", L"-5", {L"(0/0/0)", L"(-1/0/0)"}},
                    TypingCase{"txtAZ",
                               L"0.0122",
                               {L"(0/0/0)", L"(0/0/0)", L"(0/0/0)", L"(0/0/-1)", L"(0/0/-1.2)",
                                L"(0/0/-1.22)"}},
                    TypingCase{"txtBY", L"1e15", {L"(0/1/0)", L"(0/1/0)", L"(0/1/0)", L"Overflow"}},
                    TypingCase{
                        "txtBX",
                        L"0.005",
                        {L"(0/0/0)", L"(0/0/0)", L"(0/0/0)", L"(0/0/0)", L"Division by zero"}}));

TEST_F(Form1Test, ProgramWritesRecompute) {
    SetWindowTextW(Box("txtBX"), L"3");
    SetWindowTextW(Box("txtBY"), L"4");
    EXPECT_EQ(Output(), L"(0" + ExpectedSeparator() + L"6/0" + ExpectedSeparator() + L"8/0)");
    SendMessageW(Box("txtAX"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"3"));
    EXPECT_EQ(Output(), L"(0/1/0)");
    // An emptied box counts as 0.
    SetWindowTextW(Box("txtBY"), L"");
    EXPECT_EQ(Output(), L"(0/0/0)");
}

TEST_F(Form1Test, EighthCharacterIsRefused) {
    HWND box = Box("txtBX");
    TypeOver("txtBX", L"12345678");
    EXPECT_EQ(Text(box), L"1234567");

    SetWindowTextW(box, L"123456");
    ASSERT_TRUE(OpenClipboard(form_.Handle()));
    EmptyClipboard();
    const std::wstring pasted = L"789";
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), pasted.c_str(), pasted.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(box, EM_SETSEL, 6, 6);
    SendMessageW(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(box), L"1234567");
    EXPECT_EQ(Output(), L"(1/0/0)");
}

TEST_F(Form1Test, OutputBoxKeepsTypedTextUntilTheNextEdit) {
    TypeOver(ui::kOutputBox, L"my note, longer than seven");
    EXPECT_EQ(Output(), L"my note, longer than seven");
    TypeOver("txtBZ", L"2");
    EXPECT_EQ(Output(), L"(0/0/1)");
}

TEST_F(Form1Test, FailureShowsItsKindAndTheNextEditRecovers) {
    TypeOver("txtBX", L"1e15");
    EXPECT_EQ(Output(), L"Overflow");
    EXPECT_EQ(Text(Box("txtBX")), L"1e15");
    SendMessageW(Box("txtBX"), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(Output(), L"(1/0/0)");
}

TEST_F(Form1Test, WindowIsFixedWithoutMaximize) {
    EXPECT_EQ(Text(form_.Handle()), L"Zarvel Calc - by Pemberlow");
    const auto style = static_cast<DWORD>(GetWindowLongW(form_.Handle(), GWL_STYLE));
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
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
    GetWindowRect(Box("txtAX"), &box);
    MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, 56);
    EXPECT_EQ(box.top, 29);
    EXPECT_EQ(box.right - box.left, 49);
    EXPECT_EQ(box.bottom - box.top, 19);
}

TEST_F(Form1Test, TabCyclesThroughTheBoxesInOrder) {
    std::vector<HWND> visited;
    HWND current = Box("txtAX");
    for (int step = 0; step < 7; ++step) {
        current = GetNextDlgTabItem(form_.Handle(), current, FALSE);
        visited.push_back(current);
    }
    EXPECT_EQ(visited, (std::vector<HWND>{Box("txtAY"), Box("txtAZ"), Box("txtBX"), Box("txtBY"),
                                          Box("txtBZ"), Box("txtZarvel"), Box("txtAX")}));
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
    if (!SupportsAccessibleNameAnnotation(Box("txtAX"))) {
        GTEST_SKIP() << "this system cannot annotate accessible names";
    }
    for (const auto& control : ui::kControls) {
        if (control.kind != ui::ControlKind::TextBox) {
            continue;
        }
        IAccessible* accessible = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(form_.Control(control.name),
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

// At any DPI the layout keeps its proportions, captions stay whole and the
// widest texts fit their boxes.
class ScaledLayoutTest : public testing::TestWithParam<int> {};

TEST_P(ScaledLayoutTest, NothingIsClipped) {
    const int dotsPerInch = GetParam();
    Form1 form(GetModuleHandleW(nullptr), false, dotsPerInch);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, ui::PixelsFromTwips(ui::kForm.clientWidthTwips, dotsPerInch));
    EXPECT_EQ(client.bottom, ui::PixelsFromTwips(ui::kForm.clientHeightTwips, dotsPerInch));

    for (const auto& control : ui::kControls) {
        HWND handle = form.Control(control.name, control.index);
        RECT place{};
        GetWindowRect(handle, &place);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, ui::PixelsFromTwips(control.twips.left, dotsPerInch)) << control.name;
        EXPECT_GE(place.left, 0);
        EXPECT_LE(place.right, client.right) << control.name;
        EXPECT_LE(place.bottom, client.bottom) << control.name;
        if (control.kind == ui::ControlKind::Label) {
            const std::wstring caption(control.caption.begin(), control.caption.end());
            EXPECT_GE(place.right - place.left, TextWidth(handle, caption)) << control.name;
        }
    }
    RECT title{};
    RECT version{};
    GetWindowRect(form.Control("Label1"), &title);
    GetWindowRect(form.Control("Label5"), &version);
    EXPECT_LT(title.right, version.left);

    const std::pair<const char*, std::wstring> widest[] = {{"txtAX", L"-999999"},
                                                           {"txtBZ", L"9999999"},
                                                           {"txtZarvel", L"(-0.71/-0.71/-0.71)"},
                                                           {"txtZarvel", L"Division by zero"}};
    for (const auto& [name, text] : widest) {
        HWND box = form.Control(name);
        RECT room{};
        SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        EXPECT_GE(room.right - room.left, TextWidth(box, text)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledLayoutTest, testing::Values(96, 144, 192));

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
    EXPECT_EQ(value(L"ProductVersion"), L"1.03");
    EXPECT_EQ(value(L"FileVersion"), L"1.03");

    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* directory = static_cast<const WORD*>(LockResource(LoadResource(module, group)));
    EXPECT_EQ(directory[2], 6) << "icon images"; // idReserved, idType, idCount
    FreeLibrary(module);
}

} // namespace
} // namespace zarvel::win32
