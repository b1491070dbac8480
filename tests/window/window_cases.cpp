/*
 * Holds the expected behaviour of a direction-calculating window as tables, and the checks that
 * play those tables against a real window through WindowDriver. A check performs the edits or
 * focus actions of a case, reads the window back after them and gathers each mismatch as a
 * sentence in a Differences object; an empty result means the window passed. The tables are
 * function-local statics, built on the first call and shared by later ones. What a window cannot
 * do is settled separately by the NotApplicable overloads, so a caller should ask them before
 * running a focus case. The checks change the window they are given and do not reset it, so a case
 * needs a window still in the state that CheckStart describes.
 */
#include "window_cases.h"

#include "unicode_text.h"

#include <algorithm>
#include <sstream>
#include <type_traits>
#include <utility>

namespace zarvel::test {

using ui::Control;

namespace {

// `start`, then `piece` `times` times.
std::string Repeated(std::string_view start, std::string_view piece, std::size_t times) {
    std::string text(start);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

} // namespace

// Each case expects a window whose coordinate boxes still hold their initial zero, because the
// first listed outputs are worked out from that. The second member of a case is the regional
// decimal separator. RunWindowCase reads only the steps, so the caller must have put that
// separator into force in the window beforehand.
const std::vector<WindowCase>& WindowCases() {
    // The two texts are static and declared ahead of the table that uses them, so they exist
    // before it is built and last as long as it does, even where a step merely refers to its text.
    // Forty marks on "a" make 41 code points, and the box is expected to keep 32 of them: the
    // letter and 31 marks.
    static const std::string letterWithFortyMarks = Repeated("a", "\u0301", 40);
    static const std::string letterWithThirtyOneMarks = Repeated("a", "\u0301", 31);
    // A step lists the edit, the box, the text, the expected outputs, the box's text afterwards
    // and, where it matters, the character position to edit at and the caret position after it.
    // The expected numbers fit a length rounded to two decimals before the division: 0.0122 in
    // txtAZ has length 0.01, which gives -1.22 rather than -1, and 0.005 rounds to length 0 and
    // gives "Division by zero". Two equal points give "(0/0/0)" instead.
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
          {Edit::TypeAt, Control::txtBX, "8", {"(1/0/0)"}, "1234567"}}},
        {"long_paste_into_an_empty_box_is_cut",
         ".",
         {{Edit::Write, Control::txtBX, "", {"(0/0/0)"}, ""},
          {Edit::PasteAt, Control::txtBX, "12345678", {"(1/0/0)"}, "1234567"}}},
        {"paste_after_six_characters_is_cut",
         ".",
         {{Edit::Write, Control::txtBX, "123456", {"(1/0/0)"}, "123456"},
          {Edit::PasteAt, Control::txtBX, "789", {"(1/0/0)"}, "1234567"}}},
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
        // A regional separator that would read as part of the output's own
        // structure, or as no single symbol, gives way to '.': three
        // components, never five.
        {"slash_separator_gives_way_to_a_point",
         "/",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "-4", {"(0.6/-0.8/0)"}, "-4"}}},
        {"opening_parenthesis_separator_gives_way_to_a_point",
         "(",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "4", {"(0.6/0.8/0)"}, "4"}}},
        {"closing_parenthesis_separator_gives_way_to_a_point",
         ")",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "4", {"(0.6/0.8/0)"}, "4"}}},
        {"empty_separator_gives_way_to_a_point",
         "",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "4", {"(0.6/0.8/0)"}, "4"}}},
        {"two_character_separator_gives_way_to_a_point",
         ",,",
         {{Edit::Write, Control::txtBX, "3", {"(1/0/0)"}, "3"},
          {Edit::Write, Control::txtBY, "4", {"(0.6/0.8/0)"}, "4"}}},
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
          {Edit::PasteAt, Control::txtBX, "\u00a0-3", {"(-1/0/0)"}, "\u00a0-3"}}},
        {"comma_ends_the_number_under_every_locale",
         ",",
         {{Edit::TypeOver, Control::txtBX, "1,5", {"(1/0/0)"}, "1,5"},
          {Edit::TypeOver, Control::txtBY, "1", {"(0,71/0,71/0)"}, "1"},
          {Edit::TypeOver, Control::txtBY, "0,5", {"(1/0/0)"}, "0,5"}}},
        {"emoji_pasted_at_the_seventh_character",
         ".",
         {{Edit::Write, Control::txtBX, "123456", {"(1/0/0)"}, "123456"},
          {Edit::PasteAt, Control::txtBX, "😀😀", {"(1/0/0)"}, "123456😀"}}},
        {"emoji_paste_cut_between_characters",
         ".",
         {{Edit::Write, Control::txtBX, "123", {"(1/0/0)"}, "123"},
          {Edit::PasteAt, Control::txtBX, "😀😀😀😀😀", {"(1/0/0)"}, "123😀😀😀😀"}}},
        {"pasted_line_break_ends_the_paste",
         ".",
         {{Edit::Write, Control::txtBX, "", {"(0/0/0)"}, ""},
          {Edit::PasteAt, Control::txtBX, "12\n34", {"(1/0/0)"}, "12"},
          {Edit::PasteAt, Control::txtBY, "\r\n5", {"(1/0/0)"}, "0"}}},
        // Edits inside a box, and where the caret stands after them: after
        // what was typed or pasted, counted in characters as the user sees
        // them, whatever their size in UTF-8 or UTF-16.
        {"typed_in_the_middle",
         ".",
         {{Edit::Write, Control::txtBX, "13", {"(1/0/0)"}, "13"},
          {Edit::TypeAt, Control::txtBX, "2", {"(1/0/0)"}, "123", 1, 2}}},
        {"backspace_in_the_middle",
         ".",
         {{Edit::Write, Control::txtBX, "-123", {"(-1/0/0)"}, "-123"},
          {Edit::Backspace, Control::txtBX, "", {"(1/0/0)"}, "123", 1, 0}}},
        {"pasted_before_the_number",
         ".",
         {{Edit::Write, Control::txtBX, "7", {"(1/0/0)"}, "7"},
          {Edit::PasteAt, Control::txtBX, "-", {"(-1/0/0)"}, "-7", 0, 1}}},
        {"pasted_in_the_middle",
         ".",
         {{Edit::Write, Control::txtBX, "16", {"(1/0/0)"}, "16"},
          {Edit::PasteAt, Control::txtBX, "2345", {"(1/0/0)"}, "123456", 1, 5}}},
        {"paste_in_the_middle_is_cut_before_the_rest",
         ".",
         {{Edit::Write, Control::txtBX, "1289", {"(1/0/0)"}, "1289"},
          {Edit::PasteAt, Control::txtBX, "34567", {"(1/0/0)"}, "1234589", 2, 5}}},
        {"paste_of_wide_characters_in_the_middle_is_cut",
         ".",
         {{Edit::Write, Control::txtBX, "٣٣", {"(1/0/0)"}, "٣٣"},
          {Edit::PasteAt, Control::txtBX, "😀😀😀😀😀😀😀", {"(1/0/0)"}, "٣😀😀😀😀😀٣", 1, 6}}},
        {"paste_of_accented_letters_in_the_middle_is_cut",
         ".",
         {{Edit::Write, Control::txtBY, "1234", {"(0/1/0)"}, "1234"},
          {Edit::PasteAt,
           Control::txtBY,
           "a\u0301a\u0301a\u0301a\u0301",
           {"(0/1/0)"},
           "12a\u0301a\u0301a\u0301"
           "34",
           2,
           5}}},
        {"eighth_character_typed_in_the_middle_is_refused",
         ".",
         {{Edit::Write, Control::txtBX, "1234567", {"(1/0/0)"}, "1234567"},
          {Edit::TypeAt, Control::txtBX, "9", {"(1/0/0)"}, "1234567", 3, 3}}},
        // What the box refuses never enters it, so its own undo takes back
        // the last edit it accepted.
        {"undo_after_a_refused_eighth_character",
         ".",
         {{Edit::TypeOver, Control::txtBX, "12345678", {"(1/0/0)"}, "1234567"},
          {Edit::Undo, Control::txtBX, "", {"(0/0/0)"}, "0"}}},
        {"undo_after_a_cut_paste",
         ".",
         {{Edit::PasteOver, Control::txtBX, "123456789", {"(1/0/0)"}, "1234567"},
          {Edit::Undo, Control::txtBX, "", {"(0/0/0)"}, "0"}}},
        // A paste keeps its own first characters, however the replaced text
        // ended.
        {"paste_over_a_selected_zero",
         ".",
         {{Edit::PasteOver, Control::txtBX, "123456780", {"(1/0/0)"}, "1234567", kAtEnd, 7}}},
        {"paste_over_a_selection_ending_as_the_paste_does",
         ".",
         {{Edit::Write, Control::txtBX, "12", {"(1/0/0)"}, "12"},
          {Edit::PasteOver, Control::txtBX, "3456789012", {"(1/0/0)"}, "3456789"}}},
        // Marks that show nothing count for nothing: the box shows 12, so 12
        // it is.
        {"marks_before_and_inside_a_number",
         ".",
         {{Edit::Write, Control::txtAX, "5", {"(-1/0/0)"}, "5"},
          {Edit::PasteOver, Control::txtBX, "\u200F12", {"(1/0/0)"}, "\u200F12"},
          {Edit::PasteOver, Control::txtBX, "1\u200D2", {"(1/0/0)"}, "1\u200D2"},
          {Edit::PasteOver, Control::txtBX, "\u202E1\u200B2", {"(1/0/0)"}, "\u202E1\u200B2"},
          {Edit::PasteOver, Control::txtBX, "1\uFEFF2", {"(1/0/0)"}, "1\uFEFF2"}}},
        // One character of a box keeps at most 32 code points.
        {"huge_character_is_cut",
         ".",
         {{Edit::PasteOver,
           Control::txtBX,
           letterWithFortyMarks,
           {"(0/0/0)"},
           letterWithThirtyOneMarks}}},
    };
    return cases;
}

// In a step the box is the control expected to have the focus once the action is done, and
// std::nullopt means that no control of the window has it. For ClickInto the same box is also the
// target of the click. The steps of a case build on one another, and each case starts with
// ShowWindow.
const std::vector<FocusCase>& FocusCases() {
    using enum FocusAction;
    // The two cases that go past the ends of the tab order contradict each other, so each carries
    // a TabPastTheEnds value. NotApplicable uses it to pick the one that suits a given window.
    static const std::vector<FocusCase> cases{
        // Typing at once replaces the first box's "0" rather than adding to it.
        {"first_box_has_the_focus_with_its_text_selected", {{ShowWindow, Control::txtAX, true}}},
        {"tab_goes_through_the_boxes_in_order",
         {{ShowWindow, Control::txtAX, true},
          {Tab, Control::txtAY, true},
          {Tab, Control::txtAZ, true},
          {Tab, Control::txtBX, true},
          {Tab, Control::txtBY, true},
          {Tab, Control::txtBZ, true},
          {Tab, Control::txtZarvel, true},
          {ShiftTab, Control::txtBZ, true}}},
        {"tab_wraps_round_the_window",
         {{ShowWindow, Control::txtAX, true},
          {ClickInto, Control::txtZarvel},
          {Tab, Control::txtAX, true},
          {ShiftTab, Control::txtZarvel, true},
          {ShiftTab, Control::txtBZ, true}},
         TabPastTheEnds::WrapsRound},
        // A page leaves the focus to the browser past either end; the
        // browser gives it back to the first or the last box.
        {"tab_past_either_end_leaves_the_page",
         {{ShowWindow, Control::txtAX, true},
          {ShiftTab, std::nullopt},
          {Tab, Control::txtAX, true},
          {ClickInto, Control::txtZarvel},
          {Tab, std::nullopt},
          {ShiftTab, Control::txtZarvel, true}},
         TabPastTheEnds::LeavesTheWindow},
        // As in a dialog, the box that had the focus has it again when the
        // window comes back from the taskbar or from another window.
        {"focus_comes_back_after_minimize",
         {{ShowWindow, Control::txtAX, true},
          {ClickInto, Control::txtBY},
          {MinimizeAndRestore, Control::txtBY}}},
        {"focus_comes_back_from_another_window",
         {{ShowWindow, Control::txtAX, true},
          {ClickInto, Control::txtBY},
          {AnotherWindowAndBack, Control::txtBY}}},
    };
    return cases;
}

// A width and height of 0 mean that only the position is expected, as for the labels, whose size
// depends on their text; CheckLayout blanks the measured size of such rows. Scales other than
// those listed here have no rows, and CheckLayout reports that as a failure.
const std::vector<LayoutRow>& LayoutRows() {
    // The rows above 96 dpi follow from the 96-dpi ones, with halves rounded up. For txtAX at 144
    // dpi, 56 becomes 84, 29 becomes 43.5 and so 44, 49 becomes 73.5 and so 74, and 19 becomes
    // 28.5 and so 29. A change to a 96-dpi row has to be carried through to the other scales by
    // hand.
    static const std::vector<LayoutRow> rows{
        {96, Control::Label1, {8, 8, 0, 0}},
        {96, Control::Label5, {205, 8, 0, 0}},
        {96, Control::Label2_0, {8, 32, 0, 0}},
        {96, Control::lblSlash_0, {109, 32, 0, 0}},
        {96, Control::lblSlash_1, {173, 32, 0, 0}},
        {96, Control::Label3, {8, 64, 0, 0}},
        {96, Control::Label2_1, {8, 88, 0, 0}},
        {96, Control::lblSlash_2, {109, 88, 0, 0}},
        {96, Control::lblSlash_3, {173, 88, 0, 0}},
        {96, Control::Label4, {8, 120, 0, 0}},
        // txtAX stands five twips lower than its neighbours but on the same row.
        {96, Control::txtAX, {56, 29, 49, 19}},
        {96, Control::txtAY, {120, 29, 49, 19}},
        {96, Control::txtAZ, {184, 29, 49, 19}},
        {96, Control::txtBX, {56, 85, 49, 19}},
        {96, Control::txtBY, {120, 85, 49, 19}},
        {96, Control::txtBZ, {184, 85, 49, 19}},
        {96, Control::txtZarvel, {56, 117, 137, 19}},
        {96, Control::Image1, {200, 109, 32, 32}},
        // 125 %: the 96-dpi pixels scaled, each rounded.
        {120, Control::Label4, {10, 150, 0, 0}},
        {120, Control::txtAX, {70, 36, 61, 24}},
        {120, Control::txtAY, {150, 36, 61, 24}},
        {120, Control::txtZarvel, {70, 146, 171, 24}},
        {120, Control::Image1, {250, 136, 40, 40}},
        {144, Control::Label4, {12, 180, 0, 0}},
        {144, Control::txtAX, {84, 44, 74, 29}},
        {144, Control::txtAY, {180, 44, 74, 29}},
        {144, Control::txtZarvel, {84, 176, 206, 29}},
        {144, Control::Image1, {300, 164, 48, 48}},
        {192, Control::Label4, {16, 240, 0, 0}},
        {192, Control::txtAX, {112, 58, 98, 38}},
        {192, Control::txtAY, {240, 58, 98, 38}},
        {192, Control::txtZarvel, {112, 234, 274, 38}},
        {192, Control::Image1, {400, 218, 64, 64}},
    };
    return rows;
}

// Left and top are the place of the client area on the screen, and CheckLayout compares them only
// for a window with Ability::ManageWindow. Width and height are compared for every window.
const std::vector<ClientAreaRow>& ClientAreaRows() {
    // These scale like the layout rows: at 120 dpi, 154 becomes 192.5 and so 193, and 143 becomes
    // 178.75 and so 179.
    static const std::vector<ClientAreaRow> rows{
        {96, {154, 173, 241, 143}},
        {120, {193, 216, 301, 179}},
        {144, {231, 260, 362, 215}},
        {192, {308, 346, 482, 286}},
    };
    return rows;
}

// Lists the boxes and the picture, which have no caption of their own that could serve as a name.
// Labels are left out, so CheckAccessibleNames says nothing about them.
const std::vector<AccessibleNameRow>& AccessibleNameRows() {
    static const std::vector<AccessibleNameRow> rows{
        {Control::txtAX, "Point A X"},     {Control::txtAY, "Point A Y"},
        {Control::txtAZ, "Point A Z"},     {Control::txtBX, "Point B X"},
        {Control::txtBY, "Point B Y"},     {Control::txtBZ, "Point B Z"},
        {Control::txtZarvel, "Direction"}, {Control::Image1, "Microchip"},
    };
    return rows;
}

// Splits UTF-8 text into single code points, one for each key that RunWindowCase types. "−4" is
// four bytes but two pieces, which matches the two outputs its case lists. A combining mark
// becomes a piece of its own, unlike in the functions below, which count visible characters. The
// pieces are views into `text` and must not outlive it.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t start = 0;
    while (start < text.size()) {
        // The first byte is taken without a look at what it is, so the loop moves on even when the
        // text starts with a stray continuation byte.
        std::size_t end = start + 1;
        // Continuation bytes belong to the character they follow.
        while (end < text.size() && ui::unicode::IsContinuationByte(text[end])) {
            ++end;
        }
        characters.push_back(text.substr(start, end - start));
        start = end;
    }
    return characters;
}

// Turns a caret offset in UTF-16 units into a count of visible characters. Only characters that
// end at or before the offset count: in "1😀2" the emoji covers units 1 and 2, so offset 3 gives 2
// characters, while offset 2, in the middle of the emoji, gives 1. An offset beyond the text gives
// the number of all its characters.
std::size_t CharactersBeforeUtf16(std::string_view text, std::size_t utf16Offset) {
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters) {
        const std::size_t end = ui::unicode::VisibleCharacterEnd(text, pos);
        // The length is measured from the start of the text each time, because the offset is
        // counted from there too. Leaving by break skips the loop's increment, so the character
        // that reaches past the offset is not counted.
        if (ui::unicode::Utf16Length(text.substr(0, end)) > utf16Offset) {
            break;
        }
        pos = end;
    }
    return characters;
}

// The reverse of CharactersBeforeUtf16: for "1😀2" and 2 characters it gives offset 3, one unit for
// the digit and two for the emoji. A count larger than the text holds stops at its end instead of
// reading on.
std::size_t Utf16OffsetOfCharacter(std::string_view text, std::size_t characters) {
    std::size_t pos = 0;
    for (std::size_t counted = 0; counted < characters && pos < text.size(); ++counted) {
        pos = ui::unicode::VisibleCharacterEnd(text, pos);
    }
    return ui::unicode::Utf16Length(text.substr(0, pos));
}

namespace {

// The names are worded to run on into the rest of RunWindowCase's prefix, as in: type at 1 of
// txtBX "2". Those ending in "at" belong to the edits that use a position, so a new edit of that
// kind also needs adding to the condition there.
std::string EditName(Edit edit) {
    switch (edit) {
    case Edit::Write:
        return "write";
    case Edit::TypeOver:
        return "type over";
    case Edit::TypeAt:
        return "type at";
    case Edit::PasteAt:
        return "paste at";
    case Edit::PasteOver:
        return "paste over";
    case Edit::Backspace:
        return "backspace at";
    case Edit::Undo:
        return "undo in";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default branch,
    // so a compiler that checks enum switches can still point out an enumerator without a name.
    return "?";
}

std::string FocusActionName(FocusAction action) {
    switch (action) {
    case FocusAction::ShowWindow:
        return "show the window";
    case FocusAction::Tab:
        return "Tab";
    case FocusAction::ShiftTab:
        return "Shift+Tab";
    case FocusAction::ClickInto:
        return "click into";
    case FocusAction::MinimizeAndRestore:
        return "minimize and restore";
    case FocusAction::AnotherWindowAndBack:
        return "another window and back";
    }
    return "?";
}

// kAtEnd is a marker rather than a real position, so messages say it in words instead of printing
// its number.
std::string Where(std::size_t at) {
    return at == kAtEnd ? std::string("the end") : std::to_string(at);
}

std::string NameOf(ui::Control control) {
    const ui::ControlDescription& description = ui::Describe(control);
    std::ostringstream name;
    name << description.name;
    // A negative index marks a control that is not one of a numbered group, and its name stands
    // alone. Otherwise the index follows in parentheses, which keeps controls of the same name
    // apart in messages.
    if (description.index >= 0) {
        name << '(' << description.index << ')';
    }
    return name.str();
}

// Gives the absence of a control a name too, so that RunFocusCase can compare focus as text and a
// lost focus matches a step that expects none.
std::string NameOf(std::optional<ui::Control> control) {
    return control ? NameOf(*control) : std::string("nothing");
}

// Serves for comparison as well as for messages: CheckLayout compares these texts instead of the
// rectangles. That works because all four numbers appear in it, as in "49x19 at (56,29)", so a
// field dropped here would no longer be checked.
std::string Describe(const ui::Rect& rect) {
    std::ostringstream text;
    text << rect.width << "x" << rect.height << " at (" << rect.left << "," << rect.top << ")";
    return text.str();
}

bool Overlap(const ui::Rect& one, const ui::Rect& other) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: a box from 56
    // with width 49 ends at 105, and a neighbour may start at 105.
    return one.left < other.left + other.width && other.left < one.left + one.width &&
           one.top < other.top + other.height && other.top < one.top + one.height;
}

// Collects differences: Expect(what, actual, expected) adds one when the two
// differ.
class Differences {
  public:
    // Both values must have the same type, since Value is deduced from each of them. That is why
    // callers turn views into std::string or name the type themselves. The actual value comes
    // first; swapping the two would leave the check working but make its message wrong.
    template <typename Value>
    void Expect(const std::string& what, const Value& actual, const Value& expected) {
        if (!(actual == expected)) {
            std::ostringstream text;
            text << what << " is " << Shown(actual) << ", expected " << Shown(expected);
            list_.push_back(text.str());
        }
    }
    void Fail(std::string text) { list_.push_back(std::move(text)); }
    // Moves the list out, so it belongs at the very end of a check, after the last Expect or Fail.
    std::vector<std::string> Take() { return std::move(list_); }

  private:
    // Text is put in quotes so that an empty value or a stray space shows up in the message, and a
    // bool is spelled out instead of appearing as 1 or 0.
    template <typename Value> static std::string Shown(const Value& value) {
        std::ostringstream text;
        // Decided at compile time: the conversion to a view is compiled only for types that allow
        // it, and numbers reach the plain stream output at the end.
        if constexpr (std::is_convertible_v<Value, std::string_view>) {
            text << '"' << std::string_view(value) << '"';
        } else if constexpr (std::is_same_v<Value, bool>) {
            text << (value ? "true" : "false");
        } else {
            text << value;
        }
        return text.str();
    }
    std::vector<std::string> list_;
};

} // namespace

// Confirms the state that the cases build on. It only reads the window, so it can run ahead of a
// case without disturbing it.
std::vector<std::string> CheckStart(WindowDriver& window) {
    Differences differences;
    for (const Control box : ui::kCoordinateBoxes) {
        differences.Expect(NameOf(box), window.Text(box), std::string(ui::kInitialCoordinate));
    }
    // The type is named because the actual value is a std::string and the expected one a literal;
    // deduction would find two different types and fail to compile.
    differences.Expect<std::string>("the output", window.Text(ui::kOutputBox), "(0/0/0)");
    return differences.Take();
}

// Plays the steps in order on one window and goes on after a mismatch, so one early fault may
// bring further differences from the steps that build on it. Each message starts with the edit,
// the box and the text, which is enough to find the step in the table.
std::vector<std::string> RunWindowCase(WindowDriver& window, const WindowCase& windowCase) {
    Differences differences;
    for (const Step& step : windowCase.steps) {
        std::ostringstream prefix;
        prefix << EditName(step.edit);
        if (step.edit == Edit::TypeAt || step.edit == Edit::PasteAt ||
            step.edit == Edit::Backspace) {
            prefix << ' ' << Where(step.at) << " of";
        }
        prefix << ' ' << NameOf(step.box) << " \"" << step.text << "\": ";
        // Reads the box again for each use, since earlier steps have changed its text. The
        // position is capped at the number of visible characters, so one beyond the text puts the
        // caret at its end. The unit is characters as the user sees them, not bytes or UTF-16
        // units.
        const auto caretAt = [&] {
            const std::size_t end = ui::unicode::VisibleCharacterCount(window.Text(step.box));
            window.MoveCaret(step.box, std::min(step.at, end));
        };
        // Filled only by the two typing edits, with one entry for each key. For the other edits it
        // stays empty, and the window's output is read once after the edit.
        std::vector<std::string> outputs;
        switch (step.edit) {
        case Edit::Write:
            window.Write(step.box, step.text);
            break;
        case Edit::TypeOver:
        case Edit::TypeAt:
            if (step.edit == Edit::TypeOver) {
                window.SelectAll(step.box);
            } else {
                caretAt();
            }
            // The output is read after every key, because intermediate texts matter: typing "-5"
            // passes through "-", which counts as zero. A key that the box refuses still adds an
            // entry, so "12345678" yields eight.
            for (const std::string_view key : Characters(step.text)) {
                window.TypeCharacter(step.box, key);
                outputs.push_back(window.Text(ui::kOutputBox));
            }
            break;
        case Edit::PasteAt:
            caretAt();
            window.Paste(step.box, step.text);
            break;
        case Edit::PasteOver:
            window.SelectAll(step.box);
            window.Paste(step.box, step.text);
            break;
        case Edit::Backspace:
            caretAt();
            window.Backspace(step.box);
            break;
        case Edit::Undo:
            window.Undo(step.box);
            break;
        }
        // A step lists either one output for each key or a single one for the final state. "0.005"
        // has five keys and five outputs, and all are compared; "12345678" has eight keys and one
        // output, so only the last state counts.
        if (step.outputs.size() > 1 && step.outputs.size() == outputs.size()) {
            for (std::size_t i = 0; i < outputs.size(); ++i) {
                differences.Expect(prefix.str() + "the output after key " + std::to_string(i + 1),
                                   outputs[i], std::string(step.outputs[i]));
            }
        } else if (step.outputs.size() == 1) {
            differences.Expect(prefix.str() + "the output", window.Text(ui::kOutputBox),
                               std::string(step.outputs.front()));
        } else {
            // A table entry that fits neither form is reported instead of being passed over, for
            // example one without outputs, or a paste with two outputs, which would read "2
            // outputs for 0 keys".
            differences.Fail("a step lists " + std::to_string(step.outputs.size()) +
                             " outputs for " + std::to_string(outputs.size()) + " keys");
        }
        differences.Expect(prefix.str() + "the box", window.Text(step.box),
                           std::string(step.boxAfter));
        // The caret is compared only where a step gives a position. Typing "2" at 1 in "13" makes
        // "123" and should leave the caret at 2, right after the new character.
        if (step.caretAfter) {
            differences.Expect(prefix.str() + "the caret", window.Caret(step.box),
                               *step.caretAfter);
        }
    }
    return differences.Take();
}

// The result is the reason for skipping, so std::nullopt means that the check does apply. Testing
// the result as if true meant "applicable" turns the answer round.
std::optional<std::string> NotApplicable(const Abilities& can, Ability needed) {
    if (can(needed)) {
        return std::nullopt;
    }
    switch (needed) {
    case Ability::ManageWindow:
        return "this window cannot be maximized, minimized, placed on the screen or left for "
               "another";
    case Ability::DrawPicture:
        return "this window draws no picture of its own";
    case Ability::WrapFocus:
        return "Tab past the last control leaves this window";
    }
    return "?";
}

// Looks first at what the steps need and then at how the case expects Tab to behave past the ends.
// The first obstacle found is the one returned.
std::optional<std::string> NotApplicable(const Abilities& can, const FocusCase& focusCase) {
    for (const FocusStep& step : focusCase.steps) {
        if (step.action == FocusAction::MinimizeAndRestore ||
            step.action == FocusAction::AnotherWindowAndBack) {
            if (auto reason = NotApplicable(can, Ability::ManageWindow)) {
                return reason;
            }
        }
    }
    switch (focusCase.ends) {
    case TabPastTheEnds::DoesNotMatter:
        return std::nullopt;
    case TabPastTheEnds::WrapsRound:
        return NotApplicable(can, Ability::WrapFocus);
    case TabPastTheEnds::LeavesTheWindow:
        // The opposite of the branch above: this case needs a window that lacks the ability. Any
        // window is therefore given one of the two cases about the ends of the tab order and skips
        // the other.
        if (can(Ability::WrapFocus)) {
            return "Tab wraps round inside this window";
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> NotApplicable(WindowDriver& window, Ability needed) {
    // Wraps the window's own answers as an Abilities function and hands over to the overload
    // above, so the rules stay in one place. The lambda refers to the window and is used only
    // during this call.
    return NotApplicable([&window](Ability ability) { return window.Can(ability); }, needed);
}

std::optional<std::string> NotApplicable(WindowDriver& window, const FocusCase& focusCase) {
    return NotApplicable([&window](Ability ability) { return window.Can(ability); }, focusCase);
}

std::vector<FocusCase> FocusCasesWhere(const Abilities& can, bool applicable) {
    std::vector<FocusCase> cases;
    for (const FocusCase& focusCase : FocusCases()) {
        // A reason present means not applicable, hence the inequality: `true` keeps the cases
        // without a reason, `false` those with one. The two calls together give every case exactly
        // once, in table order. With neither ManageWindow nor WrapFocus, three of the six cases
        // apply.
        if (NotApplicable(can, focusCase).has_value() != applicable) {
            cases.push_back(focusCase);
        }
    }
    return cases;
}

std::vector<std::string> RunFocusCase(WindowDriver& window, const FocusCase& focusCase) {
    Differences differences;
    for (const FocusStep& step : focusCase.steps) {
        // A click needs a target, so a step without one is a mistake in the table. The case ends
        // there, as the later steps rely on that click.
        if (step.action == FocusAction::ClickInto && !step.box) {
            differences.Fail("a click into nothing");
            break;
        }
        // Do takes a plain control, so a step that expects no focus at all passes the first one of
        // the tab order in its place. For actions other than ClickInto, the step's box is the
        // expected result and not a target.
        window.Do(step.action, step.box.value_or(ui::kTabOrder.front()));
        std::ostringstream prefix;
        prefix << FocusActionName(step.action);
        if (step.action == FocusAction::ClickInto) {
            prefix << ' ' << NameOf(step.box);
        }
        prefix << ": ";
        const std::string what = prefix.str();
        // The state is asked for only where the window can be managed. There it must be normal
        // after every step, which also catches a window that stays minimized.
        if (window.Can(Ability::ManageWindow)) {
            differences.Expect(what + "the window shown as it was",
                               window.State() == WindowState::Normal, true);
        }
        differences.Expect(what + "the focus", NameOf(window.Focus()), NameOf(step.box));
        // Checked only when the step asks for it. A step that leaves the flag off, such as a
        // click, makes no claim about the selection, not even that there is none.
        if (step.wholeTextSelected && step.box) {
            differences.Expect(what + "its whole text selected",
                               window.WholeTextSelected(*step.box), true);
        }
    }
    return differences.Take();
}

// Compares the window with the rows for its own scale, then applies rules that hold at any scale:
// controls stay inside the client area, captions and the widest texts fit, and no two controls
// overlap. The second part also covers controls that have no row at the current scale.
std::vector<std::string> CheckLayout(WindowDriver& window) {
    Differences differences;
    const int dotsPerInch = window.DotsPerInch();
    const ui::Rect client = window.ClientArea();
    // Guards against an empty success: at a scale without rows both loops below compare nothing,
    // and the check would pass without having looked at any position.
    bool rowsAtThisScale = false;
    for (const LayoutRow& row : LayoutRows()) {
        if (row.dotsPerInch != dotsPerInch) {
            continue;
        }
        rowsAtThisScale = true;
        ui::Rect place = window.Place(row.control);
        // The row gives no size, so the measured one is set to zero too, and only left and top can
        // still differ.
        if (row.pixels.width == 0) {
            place.width = place.height = 0;
        }
        differences.Expect(NameOf(row.control) + " at " + std::to_string(dotsPerInch) + " dpi",
                           Describe(place), Describe(row.pixels));
    }
    for (const ClientAreaRow& row : ClientAreaRows()) {
        if (row.dotsPerInch == dotsPerInch) {
            rowsAtThisScale = true;
            // Where a window that cannot be managed stands on the screen is
            // not its own doing (a page's is the browser's): its size only.
            ui::Rect expected = row.pixels;
            if (!window.Can(Ability::ManageWindow)) {
                expected.left = client.left;
                expected.top = client.top;
            }
            differences.Expect("the client area at " + std::to_string(dotsPerInch) + " dpi",
                               Describe(client), Describe(expected));
        }
    }
    if (!rowsAtThisScale) {
        differences.Fail("no layout rows for " + std::to_string(dotsPerInch) + " dpi");
    }

    for (const ui::ControlDescription& control : ui::kControls) {
        const ui::Rect place = window.Place(control.id);
        const std::string name = NameOf(control.id);
        // Places are relative to the client area, so they are held against 0 and its width and
        // height, not against its position on the screen. A control may end exactly on the edge.
        if (place.left < 0 || place.top < 0 || place.left + place.width > client.width ||
            place.top + place.height > client.height) {
            differences.Fail(name + " (" + Describe(place) + ") leaves the window");
        }
        if (control.kind == ui::ControlKind::Label) {
            const int caption = window.TextWidth(control.id, control.caption);
            if (caption > place.width) {
                differences.Fail(name + "'s caption needs " + std::to_string(caption) +
                                 " px, has " + std::to_string(place.width));
            }
            // A second limit besides the label's own width: a label that grows with its text would
            // always pass the first test, yet could still run into what stands next to it.
            const int room = ui::CaptionRoomPixels(control.id, dotsPerInch);
            if (caption > room) {
                differences.Fail(name + "'s caption needs " + std::to_string(caption) +
                                 " px, its room is " + std::to_string(room));
            }
        }
    }
    for (std::size_t first = 0; first < ui::kControlCount; ++first) {
        // Starting after `first` looks at each pair once and never at a control against itself.
        // The casts rely on the Control values running from 0 to kControlCount - 1 without gaps.
        for (std::size_t second = first + 1; second < ui::kControlCount; ++second) {
            const auto one = static_cast<Control>(first);
            const auto other = static_cast<Control>(second);
            if (Overlap(window.Place(one), window.Place(other))) {
                differences.Fail(NameOf(one) + " overlaps " + NameOf(other));
            }
        }
    }
    // Boxes on one row at 96 dots per inch share it at every scale.
    for (const Control box : {Control::txtAY, Control::txtAZ}) {
        // Five twips are a third of a pixel at 96 dpi but two thirds at 192 dpi, so scaling
        // straight from twips could set txtAX a pixel off its neighbours. Scaling the rounded
        // 96-dpi pixels keeps the tops equal.
        differences.Expect("the top of " + NameOf(box), window.Place(box).top,
                           window.Place(Control::txtAX).top);
    }
    // Measures the widest texts against the room inside the box, which may be less than its outer
    // width in the layout rows. A text that fills the room exactly still fits.
    for (const auto& [box, text] : WidestTexts()) {
        const int needed = window.TextWidth(box, text);
        const int room = window.TextRoom(box);
        if (needed > room) {
            differences.Fail(std::string(text) + " needs " + std::to_string(needed) + " px in " +
                             NameOf(box) + ", which has " + std::to_string(room));
        }
    }
    // CheckPicture gathers its findings in a list of its own, so this one is taken out first and
    // the others are appended to it.
    std::vector<std::string> taken = differences.Take();
    if (window.Can(Ability::DrawPicture)) {
        // The returned vector lives until the loop ends, so its strings can be moved out instead
        // of copied.
        for (std::string& difference : CheckPicture(window)) {
            taken.push_back(std::move(difference));
        }
    }
    return taken;
}

// Compares the drawn size with the width alone, since the picture's place is square at each listed
// scale. It does not ask for Ability::DrawPicture itself; CheckLayout does so before calling it,
// and any other caller has to as well.
std::vector<std::string> CheckPicture(WindowDriver& window) {
    Differences differences;
    // Drawn for its space, not scaled up from a smaller drawing.
    differences.Expect("the picture's size", window.PictureSize(),
                       window.Place(ui::kPicture).width);
    return differences.Take();
}

std::vector<std::string> CheckFixedWindow(WindowDriver& window) {
    Differences differences;
    // Read before the request, as it is the only reference for the comparison. Position and size
    // both have to stay the same, so a window that merely moves fails too.
    const ui::Rect before = window.ClientArea();
    window.AskToMaximize();
    differences.Expect("the client area after asking to maximize", Describe(window.ClientArea()),
                       Describe(before));
    return differences.Take();
}

std::vector<std::string> CheckAccessibleNames(WindowDriver& window) {
    Differences differences;
    for (const AccessibleNameRow& row : AccessibleNameRows()) {
        // A control without an accessible name is compared as "(none)", so it appears as an
        // ordinary difference in the report.
        differences.Expect("the accessible name of " + NameOf(row.box),
                           window.AccessibleName(row.box).value_or("(none)"),
                           std::string(row.name));
    }
    return differences.Take();
}

// Writes B as (3, 4, 0), which with A at zero has length 5 and gives 0.6 and 0.8; the remaining
// boxes must still be zero. The inputs are whole numbers, so only the output depends on the
// separator. Pass the separator that should appear: for a regional "/", which gives way to a
// point, that is ".". The two boxes keep their new values afterwards.
std::vector<std::string> CheckDecimalSeparator(WindowDriver& window, std::string_view separator) {
    Differences differences;
    window.Write(Control::txtBX, "3");
    window.Write(Control::txtBY, "4");
    const std::string sep(separator);
    differences.Expect("the output with the separator \"" + sep + "\"", window.Text(ui::kOutputBox),
                       "(0" + sep + "6/0" + sep + "8/0)");
    return differences.Take();
}

} // namespace zarvel::test
