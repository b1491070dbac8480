/*
 * Runs DecideCoordinateEdit over a table of single edits to a box of seven characters. Each row
 * gives the box's text, the selection, the incoming text and whether it was typed or pasted; the
 * one parameterized test compares all three fields of the decision. Typing goes in whole or is
 * refused, while a paste is cut to what fits. Deletions run through the same function as pastes of
 * nothing, so they too can be refused.
 */
#include "coordinate_edit.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

namespace zarvel::ui {
namespace {

// The limit counts characters as the user sees them: kSevenFamilies is 77 UTF-16 units long and
// exactly fills the box.
constexpr std::size_t kBox = 7;

struct EditCase {
    const char* why;
    std::string_view text;
    // Start and end may come in either order and may lie past the end of the text; rows below
    // cover both.
    std::size_t selectionStart; // UTF-16 code units
    std::size_t selectionEnd;
    std::string_view inserted;
    InsertionKind kind;
    // What replaces the selection. Empty with `refused` false still changes the box: the selection
    // is deleted.
    std::string_view insert;
    bool refused;
    // Set apart from `refused` because an empty paste at a bare caret is refused without a signal.
    bool signal;
};

// GoogleTest finds this by argument-dependent lookup and prints `why` for a failing row, whose
// test name is just a number.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.why;
}

class DecideCoordinateEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(DecideCoordinateEditTest, DecidesAsEveryFrontEndMust) {
    const EditCase& c = GetParam();
    const EditDecision decision =
        DecideCoordinateEdit(c.text, c.selectionStart, c.selectionEnd, c.inserted, kBox, c.kind);
    EXPECT_EQ(decision.insert, c.insert);
    EXPECT_EQ(decision.refused, c.refused);
    EXPECT_EQ(decision.signal, c.signal);
}

constexpr auto Typing = InsertionKind::Typing;
constexpr auto Paste = InsertionKind::Paste;

// One character of eleven UTF-16 units: four emoji held together by three
// zero-width joiners, the first at units 2 to 3.
#define ZARVEL_FAMILY "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"
constexpr std::string_view kFamily = ZARVEL_FAMILY;
// Seven times eleven units makes 77. Deleting units 2 to 3 splits the first family into two
// characters, so the box would hold eight; that is why a mere deletion is refused here, while the
// same cut in a single kFamily leaves two and passes.
constexpr std::string_view kSevenFamilies = ZARVEL_FAMILY ZARVEL_FAMILY ZARVEL_FAMILY ZARVEL_FAMILY
    ZARVEL_FAMILY ZARVEL_FAMILY ZARVEL_FAMILY;
#undef ZARVEL_FAMILY

INSTANTIATE_TEST_SUITE_P(
    Table, DecideCoordinateEditTest,
    testing::Values(
        EditCase{"a seventh character goes in", "123456", 6, 6, "7", Typing, "7", false, false},
        EditCase{"an eighth is refused and signalled", "1234567", 7, 7, "8", Typing, "", true,
                 true},
        EditCase{"typing over a selection in a full box", "1234567", 2, 3, "9", Typing, "9", false,
                 false},
        EditCase{"the selection in either order", "1234567", 3, 2, "9", Typing, "9", false, false},
        // An input method can commit several characters with one key: they
        // go in whole or not at all, unlike a paste.
        EditCase{"a commit of two that only one fits", "123456", 6, 6, "89", Typing, "", true,
                 true},
        EditCase{"a paste of two that only one fits", "123456", 6, 6, "89", Paste, "8", false,
                 false},
        EditCase{"a typed line break", "12", 2, 2, "\n", Typing, "", true, true},
        EditCase{"a paste up to its first line break", "", 0, 0, "12\n34", Paste, "12", false,
                 false},
        EditCase{"a paste that starts with a line break", "12", 2, 2, "\r\n3", Paste, "", true,
                 true},
        EditCase{"a paste into a full box", "1234567", 7, 7, "8", Paste, "", true, true},
        EditCase{"an empty paste changes nothing, silently", "12", 1, 1, "", Paste, "", true,
                 false},
        // Nothing of the paste fits, yet it replaces the selection.
        EditCase{"a paste of a line break over a selection", "1234567", 0, 7, "\n", Paste, "",
                 false, false},
        EditCase{"a long paste over the whole text", "0", 0, 1, "123456789", Paste, "1234567",
                 false, false},
        // One emoji with a skin tone is one character of four UTF-16 units.
        EditCase{"a character of several code points typed", "123456", 6, 6, "\U0001F44D\U0001F3FD",
                 Typing, "\U0001F44D\U0001F3FD", false, false},
        EditCase{"offsets past the end mean the end", "0", 100000, 2147483647, "7", Typing, "7",
                 false, false},
        EditCase{"offsets past the end of a full box", "1234567", 100000, 100000, "8", Paste, "",
                 true, true},
        // A deletion is a paste of nothing over what it deletes.
        EditCase{"deleting a character", "1234567", 0, 1, "", Paste, "", false, false},
        EditCase{"deleting everything", kSevenFamilies, 0, 77, "", Paste, "", false, false},
        EditCase{"taking a joiner out where the pieces fit", kFamily, 2, 3, "", Paste, "", false,
                 false},
        EditCase{"taking a joiner out of a full box", kSevenFamilies, 2, 3, "", Paste, "", true,
                 true},
        EditCase{"a paste over a joiner of a full box", kSevenFamilies, 2, 3, "1", Paste, "", true,
                 true},
        EditCase{"typing nothing over a joiner of a full box", kSevenFamilies, 3, 2, "", Typing, "",
                 true, true}),
    [](const testing::TestParamInfo<EditCase>& tested) {
        // Test names may hold only letters, digits and underscores and must be unique, so the
        // index serves instead of `why`; row0 is the first case.
        return "row" + std::to_string(tested.index);
    });

} // namespace
} // namespace zarvel::ui
