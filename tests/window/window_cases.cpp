#include "window_cases.h"

#include <sstream>

namespace zarvel::test {

using ui::Control;

const std::vector<WindowCase>& WindowCases() {
    static const std::vector<WindowCase> cases{
        {"minus_passes_through_zero",
         ".",
         {{Edit::TypeOver, Control::txtBX, "-5", {"(0/0/0)", "(-1/0/0)"}, "-5"}}},
        {"decimal_digits",
         ".",
         {{Edit::TypeOver,
           Control::txtAZ,
           "0.0122",
           {"(0/0/0)", "(0/0/0)", "(0/0/0)", "(0/0/-1)", "(0/0/-1.2)", "(0/0/-1.22)"},
           "0.0122"}}},
        {"exponent_until_overflow",
         ".",
         {{Edit::TypeOver,
           Control::txtBY,
           "1e15",
           {"(0/1/0)", "(0/1/0)", "(0/1/0)", "Overflow"},
           "1e15"}}},
        {"short_vector_divides_by_zero",
         ".",
         {{Edit::TypeOver,
           Control::txtBX,
           "0.005",
           {"(0/0/0)", "(0/0/0)", "(0/0/0)", "(0/0/0)", "Division by zero"},
           "0.005"}}},
        {"junk_after_the_number",
         ".",
         {{Edit::TypeOver, Control::txtBY, "7x", {"(0/1/0)", "(0/1/0)"}, "7x"}}},
        {"failure_recovers_on_the_next_edit",
         ".",
         {{Edit::TypeOver, Control::txtBX, "1e15", {"Overflow"}, "1e15"},
          {Edit::Backspace, Control::txtBX, "", {"(1/0/0)"}, "1e1"}}},
        {"eighth_typed_character_is_refused",
         ".",
         {{Edit::TypeOver, Control::txtBX, "12345678", {"(1/0/0)"}, "1234567"}}},
        {"character_typed_into_a_full_box_is_refused",
         ".",
         {{Edit::Write, Control::txtBX, "1234567", {"(1/0/0)"}, "1234567"},
          {Edit::TypeAtEnd, Control::txtBX, "8", {"(1/0/0)"}, "1234567"}}},
        {"long_paste_into_an_empty_box_is_cut",
         ".",
         {{Edit::Write, Control::txtBX, "", {"(0/0/0)"}, ""},
          {Edit::PasteAtEnd, Control::txtBX, "12345678", {"(1/0/0)"}, "1234567"}}},
        {"paste_after_six_characters_is_cut",
         ".",
         {{Edit::Write, Control::txtBX, "123456", {"(1/0/0)"}, "123456"},
          {Edit::PasteAtEnd, Control::txtBX, "789", {"(1/0/0)"}, "1234567"}}},
        {"emptied_box_counts_as_zero",
         ".",
         {{Edit::TypeOver, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtAX, "3", {"(0/0/0)"}, "3"},
          {Edit::Backspace, Control::txtAX, "", {"(1/0/0)"}, ""}}},
        {"program_writes_recompute",
         ".",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "4", {"(0.6/0.8/0)"}, "4"},
          {Edit::Write, Control::txtAX, "1", {"(0.45/0.89/0)"}, "1"},
          {Edit::Write, Control::txtAY, "2", {"(0.71/0.71/0)"}, "2"},
          {Edit::Write, Control::txtAZ, "3", {"(0.49/0.49/-0.73)"}, "3"},
          {Edit::Write, Control::txtBX, "4", {"(0.64/0.43/-0.64)"}, "4"},
          {Edit::Write, Control::txtBY, "6", {"(0.51/0.69/-0.51)"}, "6"},
          {Edit::Write, Control::txtBZ, "3", {"(0.6/0.8/0)"}, "3"}}},
        {"output_box_keeps_typed_text_until_the_next_edit",
         ".",
         {{Edit::TypeOver,
           Control::txtZarvel,
           "my note, longer than seven characters",
           {"my note, longer than seven characters"},
           "my note, longer than seven characters"},
          {Edit::TypeOver, Control::txtBZ, "2", {"(0/0/1)"}, "2"}}},
        {"largest_differences_seven_characters_allow",
         ".",
         {{Edit::Write, Control::txtAX, "-999999", {"(1/0/0)"}, "-999999"},
          {Edit::Write, Control::txtAY, "-999999", {"(0.71/0.71/0)"}, "-999999"},
          {Edit::Write, Control::txtAZ, "-999999", {"(0.58/0.58/0.58)"}, "-999999"},
          {Edit::TypeOver, Control::txtBX, "9999999", {"(0.99/0.09/0.09)"}, "9999999"},
          {Edit::Write, Control::txtBY, "9999999", {"(0.71/0.71/0.06)"}, "9999999"},
          {Edit::Write, Control::txtBZ, "9999999", {"(0.58/0.58/0.58)"}, "9999999"}}},
        {"comma_separator_in_the_output_only",
         ",",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "4", {"(0,6/0,8/0)"}, "4"},
          // Typed numbers take only '.' as their decimal point: "0,5" is 0.
          {Edit::TypeOver, Control::txtBY, "0,5", {"(1/0/0)", "(1/0/0)", "(1/0/0)"}, "0,5"},
          {Edit::TypeOver, Control::txtBY, "0.5", {"(1/0/0)", "(1/0/0)", "(0,99/0,16/0)"}, "0.5"}}},
        // Numbers as other keyboards and pasted text write them.
        {"persian_digits",
         ".",
         {{Edit::TypeOver, Control::txtBX, "۳", {"(1/0/0)"}, "۳"},
          {Edit::TypeOver, Control::txtBY, "۴", {"(0.6/0.8/0)"}, "۴"}}},
        {"persian_decimal_separator",
         ".",
         {{Edit::TypeOver, Control::txtBX, "۱٫۵", {"(1/0/0)", "(1/0/0)", "(1/0/0)"}, "۱٫۵"},
          {Edit::TypeOver, Control::txtBY, "2", {"(0.6/0.8/0)"}, "2"}}},
        {"arabic_indic_digits",
         ".",
         {{Edit::TypeOver, Control::txtBX, "٣", {"(1/0/0)"}, "٣"},
          {Edit::TypeOver, Control::txtBY, "٤", {"(0.6/0.8/0)"}, "٤"}}},
        {"devanagari_digits",
         ".",
         {{Edit::TypeOver, Control::txtBX, "३", {"(1/0/0)"}, "३"},
          {Edit::TypeOver, Control::txtBY, "४", {"(0.6/0.8/0)"}, "४"}}},
        {"full_width_digits_and_point",
         ".",
         {{Edit::TypeOver, Control::txtBX, "３", {"(1/0/0)"}, "３"},
          {Edit::TypeOver, Control::txtBY, "４．０", {"(0.6/0.8/0)"}, "４．０"}}},
        {"minus_sign",
         ".",
         {{Edit::TypeOver, Control::txtBX, "−4", {"(0/0/0)", "(-1/0/0)"}, "−4"}}},
        {"no_break_space_before_a_number",
         ".",
         {{Edit::Write, Control::txtBX, "", {"(0/0/0)"}, ""},
          {Edit::PasteAtEnd, Control::txtBX, "\u00a0-3", {"(-1/0/0)"}, "\u00a0-3"}}},
        {"comma_ends_the_number_under_every_locale",
         ",",
         {{Edit::TypeOver, Control::txtBX, "1,5", {"(1/0/0)"}, "1,5"},
          {Edit::TypeOver, Control::txtBY, "1", {"(0,71/0,71/0)"}, "1"},
          {Edit::TypeOver, Control::txtBY, "0,5", {"(1/0/0)"}, "0,5"}}},
        {"emoji_pasted_at_the_seventh_character",
         ".",
         {{Edit::Write, Control::txtBX, "123456", {"(1/0/0)"}, "123456"},
          {Edit::PasteAtEnd, Control::txtBX, "😀😀", {"(1/0/0)"}, "123456😀"}}},
        {"emoji_paste_cut_between_characters",
         ".",
         {{Edit::Write, Control::txtBX, "123", {"(1/0/0)"}, "123"},
          {Edit::PasteAtEnd, Control::txtBX, "😀😀😀😀😀", {"(1/0/0)"}, "123😀😀😀😀"}}},
        {"pasted_line_break_ends_the_paste",
         ".",
         {{Edit::Write, Control::txtBX, "", {"(0/0/0)"}, ""},
          {Edit::PasteAtEnd, Control::txtBX, "12\n34", {"(1/0/0)"}, "12"},
          {Edit::PasteAtEnd, Control::txtBY, "\r\n5", {"(1/0/0)"}, "0"}}},
    };
    return cases;
}

std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start + 1;
        // Continuation bytes belong to the character they follow.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            ++end;
        }
        characters.push_back(text.substr(start, end - start));
        start = end;
    }
    return characters;
}

namespace {

std::string_view EditName(Edit edit) {
    switch (edit) {
    case Edit::Write:
        return "write";
    case Edit::TypeOver:
        return "type over";
    case Edit::TypeAtEnd:
        return "type at the end of";
    case Edit::PasteAtEnd:
        return "paste at the end of";
    case Edit::Backspace:
        return "backspace in";
    }
    return "?";
}

} // namespace

std::vector<std::string> RunWindowCase(WindowDriver& window, const WindowCase& windowCase) {
    std::vector<std::string> differences;
    const auto expect = [&](const Step& step, std::string_view what, std::string_view expected,
                            const std::string& actual) {
        if (actual != expected) {
            std::ostringstream text;
            text << EditName(step.edit) << ' ' << ui::Describe(step.box).name << " \"" << step.text
                 << "\": " << what << " is \"" << actual << "\", expected \"" << expected << '"';
            differences.push_back(text.str());
        }
    };
    for (const Step& step : windowCase.steps) {
        std::vector<std::string> outputs;
        switch (step.edit) {
        case Edit::Write:
            window.Write(step.box, step.text);
            break;
        case Edit::TypeOver:
        case Edit::TypeAtEnd:
            if (step.edit == Edit::TypeOver) {
                window.SelectAll(step.box);
            } else {
                window.MoveToEnd(step.box);
            }
            for (const std::string_view key : Characters(step.text)) {
                window.TypeCharacter(step.box, key);
                outputs.push_back(window.Text(ui::kOutputBox));
            }
            break;
        case Edit::PasteAtEnd:
            window.MoveToEnd(step.box);
            window.Paste(step.box, step.text);
            break;
        case Edit::Backspace:
            window.MoveToEnd(step.box);
            window.Backspace(step.box);
            break;
        }
        if (step.outputs.size() > 1 && step.outputs.size() == outputs.size()) {
            for (std::size_t i = 0; i < outputs.size(); ++i) {
                expect(step, "the output after key " + std::to_string(i + 1), step.outputs[i],
                       outputs[i]);
            }
        } else if (step.outputs.size() == 1) {
            expect(step, "the output", step.outputs.front(), window.Text(ui::kOutputBox));
        } else {
            differences.push_back("a step lists " + std::to_string(step.outputs.size()) +
                                  " outputs for " + std::to_string(outputs.size()) + " keys");
        }
        expect(step, "the box", step.boxAfter, window.Text(step.box));
    }
    return differences;
}

} // namespace zarvel::test
