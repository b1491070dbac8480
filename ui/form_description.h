// The main window as data: every control's name, kind, place and size (in
// twips, 1/1440 inch), caption, length limit and tab order. Each front end
// builds its window from this table and nothing else, so the platforms cannot
// drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zarvel::ui {

inline constexpr std::string_view kProgramName = "Zarvel Calc";
inline constexpr std::string_view kProgramVersion = "1.03";
inline constexpr std::string_view kDesktopId = "net.zarvel.ZarvelCalc";

enum class ControlKind { Label, TextBox, Picture };

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

struct ControlDescription {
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

// clang-format off
inline constexpr std::array kControls{
    //                  name         index  kind                  left  top   width height caption                     max tab accessible name
    ControlDescription{"Label1",      -1, ControlKind::Label,   {120,  120,  1605, 195}, "Point A: Direction Start",  0, -1, ""},
    ControlDescription{"Label5",      -1, ControlKind::Label,   {3075, 120,  405,  195}, "v1.03",                     0, -1, ""},
    ControlDescription{"Label2",       0, ControlKind::Label,   {120,  480,  690,  195}, "X / Y / Z:",                0, -1, ""},
    ControlDescription{"txtAX",       -1, ControlKind::TextBox, {840,  440,  735,  285}, "", kCoordinateMaxLength,       0, "Point A X"},
    ControlDescription{"lblSlash",     0, ControlKind::Label,   {1635, 480,  75,   195}, "/",                         0, -1, ""},
    ControlDescription{"txtAY",       -1, ControlKind::TextBox, {1800, 435,  735,  285}, "", kCoordinateMaxLength,       1, "Point A Y"},
    ControlDescription{"lblSlash",     1, ControlKind::Label,   {2595, 480,  75,   195}, "/",                         0, -1, ""},
    ControlDescription{"txtAZ",       -1, ControlKind::TextBox, {2760, 435,  735,  285}, "", kCoordinateMaxLength,       2, "Point A Z"},
    ControlDescription{"Label3",      -1, ControlKind::Label,   {120,  960,  1560, 195}, "Point B: Direction End",    0, -1, ""},
    ControlDescription{"Label2",       1, ControlKind::Label,   {120,  1320, 690,  195}, "X / Y / Z:",                0, -1, ""},
    ControlDescription{"txtBX",       -1, ControlKind::TextBox, {840,  1275, 735,  285}, "", kCoordinateMaxLength,       3, "Point B X"},
    ControlDescription{"lblSlash",     2, ControlKind::Label,   {1635, 1320, 75,   195}, "/",                         0, -1, ""},
    ControlDescription{"txtBY",       -1, ControlKind::TextBox, {1800, 1275, 735,  285}, "", kCoordinateMaxLength,       4, "Point B Y"},
    ControlDescription{"lblSlash",     3, ControlKind::Label,   {2595, 1320, 75,   195}, "/",                         0, -1, ""},
    ControlDescription{"txtBZ",       -1, ControlKind::TextBox, {2760, 1275, 735,  285}, "", kCoordinateMaxLength,       5, "Point B Z"},
    ControlDescription{"Label4",      -1, ControlKind::Label,   {120,  1800, 675,  195}, "Direction:",                0, -1, ""},
    ControlDescription{"txtZarvel",   -1, ControlKind::TextBox, {840,  1755, 2055, 285}, "", 0,                          6, "Direction"},
    ControlDescription{"Image1",      -1, ControlKind::Picture, {3000, 1635, 480,  480}, "",                          0, -1, ""},
};
// clang-format on

// The coordinate boxes in the order the calculation reads them and the load
// step fills them: A's X, Y, Z, then B's X, Y, Z.
inline constexpr std::array<std::string_view, 6> kCoordinateBoxes{"txtAX", "txtAY", "txtAZ",
                                                                  "txtBX", "txtBY", "txtBZ"};
inline constexpr std::string_view kOutputBox = "txtZarvel";
inline constexpr std::string_view kPicture = "Image1";

// What the load step writes into each coordinate box.
inline constexpr std::string_view kInitialCoordinate = "0";

inline constexpr int kTwipsPerInch = 1440;

// Twips to device pixels at `dotsPerInch`, rounded to the nearest pixel.
constexpr int PixelsFromTwips(int twips, int dotsPerInch = 96) {
    const long scaled = static_cast<long>(twips) * dotsPerInch;
    const long half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                        : (scaled - half) / kTwipsPerInch);
}

// The focusable controls' names in tab order, derived from the table.
inline constexpr auto kTabOrder = [] {
    constexpr std::size_t focusable = [] {
        std::size_t count = 0;
        for (const ControlDescription& control : kControls) {
            count += control.tabOrder >= 0 ? 1 : 0;
        }
        return count;
    }();
    std::array<std::string_view, focusable> order{};
    for (const ControlDescription& control : kControls) {
        if (control.tabOrder >= 0) {
            order.at(static_cast<std::size_t>(control.tabOrder)) = control.name;
        }
    }
    return order;
}();

} // namespace zarvel::ui
