/*
 * Carries an edit in a coordinate box through to the output box. Each change is first held against
 * the box's last accepted text; one that breaks the limit is written back, and the notification
 * this raises brings the shortened text through the same handler. Text that stands is normalised,
 * calculated and written out.
 */
#include "form_logic.h"

#include "coordinate_text.h"
#include "currency.h"
#include "direction.h"
#include "unicode_text.h"

namespace zarvel::ui {

std::string OutputText(const CoordinateTexts& coordinates, std::string_view decimalSeparator) {
    try {
        return DirectionText(coordinates[0], coordinates[1], coordinates[2], coordinates[3],
                             coordinates[4], coordinates[5], decimalSeparator);
    } catch (const ArithmeticFailure& failure) {
        return failure.what();
    }
}

std::string OutputDecimalSeparator(std::string_view regional) {
    if (regional.empty() || unicode::VisibleCharacterCount(regional) != 1) {
        return ".";
    }
    // The empty case has returned above, so there is a code point at offset 0 to read.
    const unicode::DecodedCodePoint first = unicode::CodePointAt(regional, 0);
    const char32_t symbol = first.value;
    // Controls, spaces of every width and marks that show nothing.
    const bool invisible = symbol <= U' ' || (symbol >= 0x7F && symbol <= 0xA0) ||
                           symbol == 0x1680 || (symbol >= 0x2000 && symbol <= 0x200A) ||
                           symbol == 0x2028 || symbol == 0x2029 || symbol == 0x202F ||
                           symbol == 0x205F || symbol == 0x3000 ||
                           unicode::IsFormatCharacter(symbol);
    const bool ownCharacter = symbol == U'/' || symbol == U'(' || symbol == U')' || symbol == U'-';
    if (!first.valid || invisible || ownCharacter || unicode::DecimalDigitValue(symbol)) {
        return ".";
    }
    return std::string(regional);
}

void RecalcDirection(FormView& view) {
    CoordinateTexts texts;
    // The index ties box to argument: texts[3] comes from txtBX and becomes DirectionText's fourth
    // coordinate.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = ReadableCoordinate(view.Text(kCoordinateBoxes[i]));
    }
    // This write raises a change notification too; ControlChanged ignores the output box, which
    // keeps the recompute from looping.
    view.SetText(kOutputBox, OutputText(texts, OutputDecimalSeparator(view.DecimalSeparator())));
}

void Form1Behaviour::Form_Load() {
    for (const Control box : kCoordinateBoxes) {
        view_.SetText(box, kInitialCoordinate);
    }
    loaded_ = true;
}

void Form1Behaviour::ControlChanged(Control control) {
    std::size_t box = 0;
    while (box < kCoordinateBoxes.size() && kCoordinateBoxes[box] != control) {
        ++box;
    }
    if (box == kCoordinateBoxes.size()) {
        return; // the output box, whatever is typed into it, recomputes nothing
    }
    const std::string text = view_.Text(control);
    CoordinateEdit limited = LimitedCoordinateEdit(
        accepted_[box], text, static_cast<std::size_t>(Describe(control).maxLength));
    // Stored before SetText, whose notification re-enters here: it must find the cut text already
    // accepted, so that it passes unchanged.
    accepted_[box] = limited.text;
    if (limited.text != text) {
        // Notifies again, and that notification recomputes.
        view_.SetText(control, limited.text);
        view_.PlaceCaret(control, limited.caretUtf16);
        return;
    }
    // Read before the recompute overwrites it, so that an edit leaving the result the same is not
    // announced.
    const std::string before = view_.Text(kOutputBox);
    RecalcDirection(view_);
    const std::string after = view_.Text(kOutputBox);
    if (loaded_ && after != before) {
        view_.AnnounceOutput(after);
    }
}

void Form1Behaviour::FocusFirstBox() {
    view_.FocusAndSelectAll(kTabOrder.front());
}

} // namespace zarvel::ui
