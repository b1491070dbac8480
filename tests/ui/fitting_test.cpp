#include "fitting.h"
#include "form_description.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarvel::ui {
namespace {

// A font where the texts a case names measure as it says at each size and
// every other text measures 1 px, in boxes with `inset` pixels of frame and
// margin on each side.
class TableMeasure final : public TextMeasure {
  public:
    using Widths = std::map<std::string_view, std::map<int, int>>;
    TableMeasure(Widths widths, int inset) : widths_(std::move(widths)), inset_(inset) {}

    int TextWidth(std::string_view text, int size) const override {
        const auto found = widths_.find(text);
        if (found == widths_.end()) {
            return 1;
        }
        const auto width = found->second.find(size);
        return width == found->second.end() ? 1000 : width->second;
    }
    int TextRoom(int boxWidth) const override { return boxWidth - 2 * inset_; }

  private:
    Widths widths_;
    int inset_;
};

struct FontCase {
    std::string name;
    FontSizeRange sizes;
    int dotsPerInch;
    TableMeasure::Widths widths;
    int inset;
    int expected;
};

// Rooms at 96 dots per inch: "X / Y / Z:" and "Direction:" 48 px before their
// boxes; txtAX 49 px wide, txtZarvel 137 px.
TEST(FittingFontSize, TakesTheLargestSizeAtWhichEveryTextFits) {
    const std::vector<FontCase> cases{
        {"everything fits at the preferred size", {11, 8}, 96, {{"Direction:", {{11, 48}}}}, 2, 11},
        {"a caption one pixel too wide",
         {11, 8},
         96,
         {{"Direction:", {{11, 49}, {10, 45}}}},
         2,
         10},
        {"the widest caption of several decides",
         {11, 8},
         96,
         {{"Direction:", {{11, 49}, {10, 45}, {9, 41}}},
          {"X / Y / Z:", {{11, 52}, {10, 49}, {9, 46}}}},
         2,
         9},
        {"a value too wide for its box, the captions fitting",
         {11, 8},
         96,
         {{"-999999", {{11, 47}, {10, 46}, {9, 45}}}},
         2,
         9},
        {"the output box's widest value",
         {11, 8},
         96,
         {{"(-0.71/-0.71/-0.71)", {{11, 140}, {10, 134}, {9, 133}}}},
         2,
         9},
        {"the box's frame takes room", {11, 8}, 96, {{"-999999", {{11, 45}, {10, 41}}}}, 4, 10},
        {"rooms and boxes grow with the dots per inch",
         {22, 16},
         192,
         {{"Direction:", {{22, 97}, {21, 96}}}, {"9999999", {{22, 94}, {21, 94}}}},
         2,
         21},
        {"nothing fits: the smallest size", {11, 8}, 96, {{"Direction:", {}}}, 2, 8},
    };
    for (const FontCase& c : cases) {
        EXPECT_EQ(FittingFontSize(c.sizes, c.dotsPerInch, TableMeasure(c.widths, c.inset)),
                  c.expected)
            << c.name;
    }
}

TEST(ChoosePicture, TakesTheDrawingForTheSpaceOrTheNextLargerNeverBlownUp) {
    constexpr std::array<int, 4> drawn{32, 40, 48, 64};
    struct Case {
        int space;
        std::size_t drawing;
        int shown;
    };
    const Case cases[] = {
        {16, 0, 16}, // smaller than any drawing: the smallest, scaled down
        {32, 0, 32}, {33, 1, 33}, {40, 1, 40},
        {48, 2, 48}, {56, 3, 56}, // between drawings: the next larger, scaled down
        {64, 3, 64}, {96, 3, 64}, // larger than any drawing: the largest at its own size
    };
    for (const Case& c : cases) {
        const PictureChoice choice = ChoosePicture(drawn, c.space);
        EXPECT_EQ(choice.drawing, c.drawing) << c.space;
        EXPECT_EQ(choice.drawnPixels, drawn[c.drawing]) << c.space;
        EXPECT_EQ(choice.shownPixels, c.shown) << c.space;
    }
}

} // namespace
} // namespace zarvel::ui
