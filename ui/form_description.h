// The main window as data: every control's name, kind, place and size (in
// twips, 1/1440 inch), caption, length limit and tab order. Each front end
// builds its window from this table and nothing else, so the platforms cannot
// drift apart.
#pragma once

#include "zarvel_version.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace zarvel::ui {

inline constexpr std::string_view kProgramName = "Zarvel Calc";
inline constexpr std::string_view kProgramVersion = ZARVEL_VERSION_TEXT;
inline constexpr std::string_view kDesktopId = "net.zarvel.ZarvelCalc";

enum class ControlKind { Label, TextBox, Picture };

// Every control of the window, in the table's order: a front end keeps its
// widgets in an array indexed by these and never looks one up by name.
enum class Control : std::size_t {
    Label1,
    Label5,
    Label2_0,
    txtAX,
    lblSlash_0,
    txtAY,
    lblSlash_1,
    txtAZ,
    Label3,
    Label2_1,
    txtBX,
    lblSlash_2,
    txtBY,
    lblSlash_3,
    txtBZ,
    Label4,
    txtZarvel,
    Image1,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Image1) + 1;

constexpr std::size_t IndexOf(Control control) {
    return static_cast<std::size_t>(control);
}

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

struct ControlDescription {
    Control id;
    std::string_view name; // a control array's members share one name
    int index;             // position in its control array, or -1
    ControlKind kind;
    Rect twips;
    std::string_view caption;        // labels only
    int maxLength;                   // text boxes: 0 means no limit
    int tabOrder;                    // focusable controls: 0, 1, ...; others -1
    std::string_view accessibleName; // what a screen reader announces
};

struct FormDescription {
    std::string_view name;
    std::string_view caption;
    int clientWidthTwips;
    int clientHeightTwips;
    int clientLeftTwips; // from the screen's top-left corner
    int clientTopTwips;
};

inline constexpr FormDescription kForm{"Form1", "Zarvel Calc - by Pemberlow", 3615, 2145, 2310,
                                       2595};

inline constexpr int kCoordinateMaxLength = 7;

// The most the output box takes of a paste, in UTF-16 code units: far more
// than any note a user writes there, the classic default of both toolkits'
// edits, and a quarter of what keeps the window answering within 100 ms
// (bench/large-paste and bench/large-paste-linux measure it).
inline constexpr int kOutputBoxMaxLength = 32767;

// clang-format off
inline constexpr std::array<ControlDescription, kControlCount> kControls{{
    //                id                   name         index  kind                  left  top   width height caption                     max tab accessible name
    {Control::Label1,     "Label1",      -1, ControlKind::Label,   {120,  120,  1605, 195}, "Point A: Direction Start",  0, -1, ""},
    {Control::Label5,     "Label5",      -1, ControlKind::Label,   {3075, 120,  405,  195}, "v" ZARVEL_VERSION_TEXT,     0, -1, ""},
    {Control::Label2_0,   "Label2",       0, ControlKind::Label,   {120,  480,  690,  195}, "X / Y / Z:",                0, -1, ""},
    {Control::txtAX,      "txtAX",       -1, ControlKind::TextBox, {840,  440,  735,  285}, "", kCoordinateMaxLength,       0, "Point A X"},
    {Control::lblSlash_0, "lblSlash",     0, ControlKind::Label,   {1635, 480,  75,   195}, "/",                         0, -1, ""},
    {Control::txtAY,      "txtAY",       -1, ControlKind::TextBox, {1800, 435,  735,  285}, "", kCoordinateMaxLength,       1, "Point A Y"},
    {Control::lblSlash_1, "lblSlash",     1, ControlKind::Label,   {2595, 480,  75,   195}, "/",                         0, -1, ""},
    {Control::txtAZ,      "txtAZ",       -1, ControlKind::TextBox, {2760, 435,  735,  285}, "", kCoordinateMaxLength,       2, "Point A Z"},
    {Control::Label3,     "Label3",      -1, ControlKind::Label,   {120,  960,  1560, 195}, "Point B: Direction End",    0, -1, ""},
    {Control::Label2_1,   "Label2",       1, ControlKind::Label,   {120,  1320, 690,  195}, "X / Y / Z:",                0, -1, ""},
    {Control::txtBX,      "txtBX",       -1, ControlKind::TextBox, {840,  1275, 735,  285}, "", kCoordinateMaxLength,       3, "Point B X"},
    {Control::lblSlash_2, "lblSlash",     2, ControlKind::Label,   {1635, 1320, 75,   195}, "/",                         0, -1, ""},
    {Control::txtBY,      "txtBY",       -1, ControlKind::TextBox, {1800, 1275, 735,  285}, "", kCoordinateMaxLength,       4, "Point B Y"},
    {Control::lblSlash_3, "lblSlash",     3, ControlKind::Label,   {2595, 1320, 75,   195}, "/",                         0, -1, ""},
    {Control::txtBZ,      "txtBZ",       -1, ControlKind::TextBox, {2760, 1275, 735,  285}, "", kCoordinateMaxLength,       5, "Point B Z"},
    {Control::Label4,     "Label4",      -1, ControlKind::Label,   {120,  1800, 675,  195}, "Direction:",                0, -1, ""},
    {Control::txtZarvel,  "txtZarvel",   -1, ControlKind::TextBox, {840,  1755, 2055, 285}, "", 0,                          6, "Direction"},
    {Control::Image1,     "Image1",      -1, ControlKind::Picture, {3000, 1635, 480,  480}, "",                          0, -1, "Microchip"},
}};
// clang-format on

constexpr const ControlDescription& Describe(Control control) {
    return kControls[IndexOf(control)];
}

// The coordinate boxes in the order the calculation reads them and the load
// step fills them: A's X, Y, Z, then B's X, Y, Z.
inline constexpr std::array<Control, 6> kCoordinateBoxes{
    Control::txtAX, Control::txtAY, Control::txtAZ, Control::txtBX, Control::txtBY, Control::txtBZ};
inline constexpr Control kOutputBox = Control::txtZarvel;
inline constexpr Control kPicture = Control::Image1;

// Which caption labels which boxes, for assistive technology. A caption of
// one box is its label both ways; a caption over several boxes only says
// which boxes it labels, since a screen reader would speak "X / Y / Z:" in
// place of each box's own name, which tells the boxes apart.
struct BoxCaption {
    Control box;
    Control caption;
};
inline constexpr std::array<BoxCaption, 7> kBoxCaptions{{
    {Control::txtAX, Control::Label2_0},
    {Control::txtAY, Control::Label2_0},
    {Control::txtAZ, Control::Label2_0},
    {Control::txtBX, Control::Label2_1},
    {Control::txtBY, Control::Label2_1},
    {Control::txtBZ, Control::Label2_1},
    {Control::txtZarvel, Control::Label4},
}};

// How many boxes `caption` labels.
constexpr std::size_t BoxesCaptioned(Control caption) {
    std::size_t count = 0;
    for (const BoxCaption& pair : kBoxCaptions) {
        count += pair.caption == caption ? 1 : 0;
    }
    return count;
}

// The widest texts the boxes must show whole, at every scale and in any font
// the window ends up with: the front ends choose their font size by them.
struct WidestText {
    Control box;
    std::string_view text;
};
inline constexpr std::array<WidestText, 4> kWidestTexts{{
    {Control::txtAX, "-999999"},
    {Control::txtBZ, "9999999"},
    {Control::txtZarvel, "(-0.71/-0.71/-0.71)"},
    {Control::txtZarvel, "Division by zero"},
}};

// What the load step writes into each coordinate box.
inline constexpr std::string_view kInitialCoordinate = "0";

inline constexpr int kTwipsPerInch = 1440;

inline constexpr int kBaseDotsPerInch = 96;

// Twips to device pixels at `dotsPerInch`, rounded to the nearest pixel.
constexpr int PixelsFromTwips(int twips, int dotsPerInch = kBaseDotsPerInch) {
    const long scaled = static_cast<long>(twips) * dotsPerInch;
    const long half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                        : (scaled - half) / kTwipsPerInch);
}

// A place in the window at `dotsPerInch`: first on the whole pixels of 96
// dots per inch, where the layout was drawn, then scaled. Controls that share
// a pixel row or column there (txtAX's top of 440 twips beside its
// neighbours' 435) share it at every scale.
constexpr int LayoutPixels(int twips, int dotsPerInch = kBaseDotsPerInch) {
    const long base = PixelsFromTwips(twips);
    const long scaled = base * dotsPerInch;
    const long half = kBaseDotsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kBaseDotsPerInch
                                        : (scaled - half) / kBaseDotsPerInch);
}

constexpr Rect LayoutPixels(const Rect& twips, int dotsPerInch = kBaseDotsPerInch) {
    return Rect{LayoutPixels(twips.left, dotsPerInch), LayoutPixels(twips.top, dotsPerInch),
                LayoutPixels(twips.width, dotsPerInch), LayoutPixels(twips.height, dotsPerInch)};
}

enum class TabOrderProblem { None, SharedIndex, Gap };

// Whether the focusable controls of `table` take the tab indexes 0, 1, ...
// each exactly once.
template <std::size_t Size>
constexpr TabOrderProblem CheckTabOrder(const std::array<ControlDescription, Size>& table) {
    std::array<bool, Size> taken{};
    std::size_t focusable = 0;
    for (const ControlDescription& control : table) {
        if (control.tabOrder < 0) {
            continue;
        }
        const auto position = static_cast<std::size_t>(control.tabOrder);
        if (position >= Size) {
            return TabOrderProblem::Gap;
        }
        if (taken[position]) {
            return TabOrderProblem::SharedIndex;
        }
        taken[position] = true;
        ++focusable;
    }
    for (std::size_t position = 0; position < focusable; ++position) {
        if (!taken[position]) {
            return TabOrderProblem::Gap;
        }
    }
    return TabOrderProblem::None;
}

// The margin the layout keeps inside the window's edges.
inline constexpr int kMarginTwips = 120;

// The width a label's caption may take: from its left edge to the nearest
// control to its right on its line, or to the window's margin. A caption
// wider than this would paint over its neighbour.
constexpr int CaptionRoomTwips(Control label) {
    const ControlDescription& own = Describe(label);
    int room = kForm.clientWidthTwips - kMarginTwips - own.twips.left;
    for (const ControlDescription& other : kControls) {
        const bool toTheRight = other.twips.left > own.twips.left;
        const bool sameLine = other.twips.top < own.twips.top + own.twips.height &&
                              own.twips.top < other.twips.top + other.twips.height;
        if (other.id != label && toTheRight && sameLine &&
            other.twips.left - own.twips.left < room) {
            room = other.twips.left - own.twips.left;
        }
    }
    return room;
}

// The same in pixels at `dotsPerInch`, as the layout places the neighbour.
constexpr int CaptionRoomPixels(Control label, int dotsPerInch = kBaseDotsPerInch) {
    const int left = Describe(label).twips.left;
    return LayoutPixels(left + CaptionRoomTwips(label), dotsPerInch) -
           LayoutPixels(left, dotsPerInch);
}

static_assert(CaptionRoomTwips(Control::Label4) == 720, "\"Direction:\" ends at txtZarvel");
static_assert(CaptionRoomTwips(Control::lblSlash_0) == 165, "a slash ends at the next box");

namespace detail {

constexpr std::size_t FocusableCount() {
    std::size_t count = 0;
    for (const ControlDescription& control : kControls) {
        count += control.tabOrder >= 0 ? 1 : 0;
    }
    return count;
}

template <std::size_t Focusable> constexpr std::array<Control, Focusable> TabOrderFromTable() {
    std::array<Control, Focusable> order{};
    for (const ControlDescription& control : kControls) {
        if (control.tabOrder >= 0) {
            order[static_cast<std::size_t>(control.tabOrder)] = control.id;
        }
    }
    return order;
}

constexpr bool TableIsInEnumOrder() {
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (IndexOf(kControls[i].id) != i) {
            return false;
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::TableIsInEnumOrder(), "kControls must list the controls in Control's order");
static_assert(CheckTabOrder(kControls) != TabOrderProblem::SharedIndex,
              "two controls share a tab index");
static_assert(CheckTabOrder(kControls) != TabOrderProblem::Gap,
              "a tab index is missing from the tab order");

// The focusable controls in tab order, derived from the table.
inline constexpr auto kTabOrder = detail::TabOrderFromTable<detail::FocusableCount()>();

} // namespace zarvel::ui
