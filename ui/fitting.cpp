/*
 * Finds the font size by trial: each candidate is measured against the labels and sample texts
 * until one proves too wide, which sends the search one unit down.
 */
#include "fitting.h"

#include "form_description.h"

namespace zarvel::ui {
namespace {

bool EveryTextFits(int size, int dotsPerInch, const TextMeasure& measure) {
    for (const ControlDescription& control : kControls) {
        if (control.kind == ControlKind::Label &&
            measure.TextWidth(control.caption, size) > CaptionRoomPixels(control.id, dotsPerInch)) {
            return false;
        }
    }
    for (const WidestText& widest : kWidestTexts) {
        // At 144 dots per inch txtAX's 735 twips become 49 base pixels, then 74.
        const int boxWidth = LayoutPixels(Describe(widest.box).twips.width, dotsPerInch);
        if (measure.TextWidth(widest.text, size) > measure.TextRoom(boxWidth)) {
            return false;
        }
    }
    return true;
}

} // namespace

int FittingFontSize(FontSizeRange sizes, int dotsPerInch, const TextMeasure& measure) {
    for (int size = sizes.preferred; size > sizes.smallest; --size) {
        if (EveryTextFits(size, dotsPerInch, measure)) {
            return size;
        }
    }
    // Returned without being measured. With preferred 8 and smallest 9 the loop never runs and 8
    // comes back.
    return std::min(sizes.preferred, sizes.smallest);
}

} // namespace zarvel::ui
