// How a front end fits the window to the fonts and screen it finds: the
// font size at which every text fits its room, and which drawing of the
// picture to show. Toolkit-free; each front end measures for itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace zarvel::ui {

// What the font search asks a toolkit.
class TextMeasure {
  public:
    // The width of `text` in pixels in the window's font at `size`.
    virtual int TextWidth(std::string_view text, int size) const = 0;
    // The width a box `boxWidth` pixels wide leaves for its text, inside its
    // frame and margins.
    virtual int TextRoom(int boxWidth) const = 0;

  protected:
    ~TextMeasure() = default;
};

// Font sizes in the toolkit's own unit, as TextMeasure takes them.
struct FontSizeRange {
    int preferred;
    int smallest; // below this the captions would be hard to read
};

// The largest size from `sizes.preferred` down to `sizes.smallest` at which
// every caption fits the room the layout gives it at `dotsPerInch` and every
// one of kWidestTexts fits its box; the smallest when none does. Fonts
// differ between systems, so where the preferred one is missing, another
// may need a smaller size.
int FittingFontSize(FontSizeRange sizes, int dotsPerInch, const TextMeasure& measure);

struct PictureChoice {
    std::size_t drawing; // its place among the drawn sizes
    int drawnPixels;
    int shownPixels; // the space, or the drawing's own size when that is smaller
};

// The drawing for a square space of `space` pixels, from `drawnSizes`
// (smallest first, not empty): the one drawn for that size, or else the next
// larger, shown scaled down; above the largest, the largest at its own size.
// A drawing is never blown up.
constexpr PictureChoice ChoosePicture(std::span<const int> drawnSizes, int space) {
    std::size_t drawing = drawnSizes.size() - 1;
    for (std::size_t i = 0; i < drawnSizes.size(); ++i) {
        if (drawnSizes[i] >= space) {
            drawing = i;
            break;
        }
    }
    return PictureChoice{drawing, drawnSizes[drawing], std::min(space, drawnSizes[drawing])};
}

} // namespace zarvel::ui
