/*
 * Checks the way from what a user types to a computed direction, and the limits on what a box
 * accepts. ReadableCoordinate turns foreign digits, signs and spaces into ASCII, and its results
 * go into DirectionText as the six coordinates. Two functions keep a box to its limit:
 * LimitedCoordinateEdit works from the whole text before and after an edit and also places the
 * caret, while FittingInsertion is told which bytes are replaced and returns the part of the
 * insertion to keep. The last test runs the Unicode break cases through the first of these for
 * each amount of room.
 */
#include "coordinate_text.h"
#include "direction.h"
#include "grapheme_break_cases.h"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

namespace zarvel::ui {
namespace {

// Rows may share a `why`, as the two Persian ones do, since GoogleTest numbers the tests itself.
struct ReadableCase {
    const char* why;
    std::string typed;
    std::string readable;
};

void PrintTo(const ReadableCase& c, std::ostream* os) {
    *os << c.why;
}

class ReadableCoordinateTest : public testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableCoordinateTest, MapsWhatTheCalculationCannotRead) {
    EXPECT_EQ(ReadableCoordinate(GetParam().typed), GetParam().readable);
}

// Expected texts are compared byte for byte, so each mapped space must still yield one ASCII
// space: a figure space and an ideographic space before ３ give two spaces and a 3. Literals such
// as "\xDB" "4" are split because a hex escape takes in every hex digit that follows; joined, the
// 4 would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadableCoordinateTest,
    testing::Values(
        // Digits of other scripts, their zeros and nines too.
        ReadableCase{"Persian", "۳", "3"}, ReadableCase{"Persian", "-۴۰.۹", "-40.9"},
        ReadableCase{"Arabic-Indic", "٣٠٩", "309"}, ReadableCase{"Devanagari", "३०९", "309"},
        ReadableCase{"Bengali", "৩", "3"}, ReadableCase{"Thai", "๓", "3"},
        ReadableCase{"full-width", "３０９", "309"},
        ReadableCase{"mathematical bold (4-byte)", "\U0001D7D1", "3"},
        ReadableCase{"Adlam (4-byte)", "\U0001E953", "3"},
        ReadableCase{"mixed scripts", "1۲३４٥", "12345"},
        // Signs, points and spaces.
        ReadableCase{"minus sign", "−4", "-4"},
        ReadableCase{"full-width sign and point", "－４．５", "-4.5"},
        ReadableCase{"full-width plus", "＋１．５", "+1.5"},
        ReadableCase{"Arabic decimal separator", "۱٫۵", "1.5"},
        ReadableCase{"no-break space", "\u00A03", " 3"},
        ReadableCase{"narrow no-break space", "\u202F−3", " -3"},
        ReadableCase{"figure and ideographic space", "\u2007\u3000３", "  3"},
        // A ',' and the Arabic thousands separator still end the number.
        ReadableCase{"comma", "1,5", "1,5"}, ReadableCase{"comma", "0,5", "0,5"},
        ReadableCase{"Arabic thousands separator", "۱٬۵", "1٬5"},
        // Numbers that are no decimal digits stay.
        ReadableCase{"superscript, fraction, roman", "²½Ⅻ", "²½Ⅻ"},
        ReadableCase{"ASCII", "  -12.5e+3xyz", "  -12.5e+3xyz"}, ReadableCase{"empty", "", ""},
        // Invalid UTF-8 stays byte for byte: never a digit.
        ReadableCase{"lone continuation", "\xA3", "\xA3"},
        ReadableCase{"cut-off Persian digit",
                     "\xDB"
                     "4",
                     "\xDB"
                     "4"},
        ReadableCase{"overlong '3'", "\xC0\xB3", "\xC0\xB3"},
        ReadableCase{"overlong Arabic-Indic digit", "\xE0\x99\xA3", "\xE0\x99\xA3"},
        ReadableCase{"surrogate",
                     "\xED\xA0\x80"
                     "1",
                     "\xED\xA0\x80"
                     "1"},
        ReadableCase{"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        ReadableCase{"cut off at the end", "7\xEF\xBC", "7\xEF\xBC"},
        // Invisible format characters, as text copied from right-to-left
        // pages brings them, count for nothing: what the box shows counts.
        ReadableCase{"right-to-left mark before", "\u200F12", "12"},
        ReadableCase{"left-to-right mark before", "\u200E-12", "-12"},
        ReadableCase{"Arabic letter mark before", "\u061C۱۲", "12"},
        ReadableCase{"right-to-left override around", "\u202E12\u202C", "12"},
        ReadableCase{"isolates around", "\u2067-1.5\u2069", "-1.5"},
        ReadableCase{"zero-width space inside", "1\u200B2", "12"},
        ReadableCase{"zero-width joiner inside", "1\u200D2", "12"},
        ReadableCase{"byte order mark before", "\uFEFF7", "7"},
        ReadableCase{"soft hyphen inside", "1\u00AD2", "12"}));

// Starts at NUL, which the one-character string holds as a real byte of length 1. From 0x80 on a
// single byte is no longer a character in UTF-8, so the loop ends there.
TEST(ReadableCoordinateTest, LeavesEveryAsciiCharacterAsItIs) {
    for (int c = 0; c < 0x80; ++c) {
        const std::string text(1, static_cast<char>(c));
        EXPECT_EQ(ReadableCoordinate(text), text) << "character " << c;
    }
}

// The calculation itself on what users type.
struct TypedPointsCase {
    std::array<std::string, 6> typed; // A's X, Y, Z, then B's X, Y, Z
    std::string direction;
};

// Only B is printed, as A is the origin in all rows but the one with a no-break space.
void PrintTo(const TypedPointsCase& c, std::ostream* os) {
    *os << "B = (" << c.typed[3] << ", " << c.typed[4] << ", " << c.typed[5] << ")";
}

class TypedPointsTest : public testing::TestWithParam<TypedPointsCase> {};

// The direction is B minus A divided by its length: A at the origin and B = (3, 4, 0) have length
// 5 and give (0.6/0.8/0). Comparing the final text shows that the mapped strings are really
// readable by the calculation, not just equal to an expected spelling.
TEST_P(TypedPointsTest, GiveTheDirectionOfTheirNumbers) {
    const auto& t = GetParam().typed;
    EXPECT_EQ(DirectionText(ReadableCoordinate(t[0]), ReadableCoordinate(t[1]),
                            ReadableCoordinate(t[2]), ReadableCoordinate(t[3]),
                            ReadableCoordinate(t[4]), ReadableCoordinate(t[5])),
              GetParam().direction);
}

// The row with spaces has A's X as 1 and B's X as 4, so the difference is again 3 and 4. In the
// last row "\xDB\xB3" is a whole Persian 3, but the lone "\xDB" stays unmapped and counts as 0,
// which leaves (3, 0, 0) and so (1/0/0).
INSTANTIATE_TEST_SUITE_P(
    Table, TypedPointsTest,
    testing::Values(TypedPointsCase{{"0", "0", "0", "۳", "۴", "0"}, "(0.6/0.8/0)"},
                    TypedPointsCase{{"0", "0", "0", "٣", "٤", "٠"}, "(0.6/0.8/0)"},
                    TypedPointsCase{{"0", "0", "0", "३", "४", "0"}, "(0.6/0.8/0)"},
                    TypedPointsCase{{"０", "０", "０", "３", "－４", "０"}, "(0.6/-0.8/0)"},
                    TypedPointsCase{{"0", "0", "0", "−3", "−4", "0"}, "(-0.6/-0.8/0)"},
                    TypedPointsCase{{"\u00A01", "0", "0", "\u202F4", "4", "0"}, "(0.6/0.8/0)"},
                    TypedPointsCase{{"0", "0", "0", "۱٫۵", "۲", "0"}, "(0.6/0.8/0)"},
                    TypedPointsCase{{"0", "0", "0", "１．５", "2", "0"}, "(0.6/0.8/0)"},
                    // A ',' ends the number as before: 1,5 is 1 and 0,5 is 0.
                    TypedPointsCase{{"0", "0", "0", "1,5", "0,5", "0"}, "(1/0/0)"},
                    TypedPointsCase{{"0", "0", "0", "\xDB\xB3", "\xDB", "0"}, "(1/0/0)"}));

// `before` and `after` are the box's whole text around one edit, and `text` is what the box should
// then hold. The caret is expected after the kept part of the insertion, given both in bytes and
// in UTF-16 units: "123" and four emoji end at byte 3 + 4 * 4 = 19 but at unit 3 + 4 * 2 = 11.
struct EditCase {
    const char* why;
    std::string before;
    std::string after;
    std::string text;
    std::size_t caretByte;
    std::size_t caretUtf16;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.why;
}

class LimitedCoordinateEditTest : public testing::TestWithParam<EditCase> {};

// The limit of 7 applies to what an edit adds. A text that was already longer may be shortened
// step by step: nine characters less one stay eight and are not cut to seven.
TEST_P(LimitedCoordinateEditTest, KeepsTheBoxToSevenCharactersOnOneLine) {
    const EditCase& c = GetParam();
    const CoordinateEdit edit = LimitedCoordinateEdit(c.before, c.after, 7);
    EXPECT_EQ(edit.text, c.text);
    EXPECT_EQ(edit.caretByte, c.caretByte);
    EXPECT_EQ(edit.caretUtf16, c.caretUtf16);
}

const std::string grinning = "\U0001F600";                               // one code point, 4 bytes
const std::string thumbsUp = "\U0001F44D\U0001F3FD";                     // with a skin tone
// Three emoji of 4 bytes and two joiners of 3 make 18 bytes, or 8 UTF-16 units, yet one character;
// after "123456" the caret is thus at 24 and 14.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // joined
// Each flag is a pair of regional indicators, and a run of them pairs off from its start. Three
// flags in a row are six code points but three characters, so a cut has to fall between pairs.
const std::string germanFlag = "\U0001F1E9\U0001F1EA";
const std::string frenchFlag = "\U0001F1EB\U0001F1F7";
const std::string eAcute = "e\u0301"; // e and a combining accent

// In "paste over a selection" the texts share "12" at the start and "67" at the end, which leaves
// room for three of "abcdef": "12abc67", caret at 5. In the last row ã and é both begin with byte
// C3, so the common start must be taken back to a character boundary; ending it after C3 would
// split the é.
INSTANTIATE_TEST_SUITE_P(
    Table, LimitedCoordinateEditTest,
    testing::Values(
        EditCase{"7th typed character", "123456", "1234567", "1234567", 7, 7},
        EditCase{"8th typed character", "1234567", "12345678", "1234567", 7, 7},
        EditCase{"8th typed in the middle", "1234567", "123x4567", "1234567", 3, 3},
        EditCase{"paste into an empty box", "", "12345678", "1234567", 7, 7},
        EditCase{"paste in the middle", "12", "1abcdefgh2", "1abcde2", 6, 6},
        EditCase{"paste over a selection", "1234567", "12abcdef67", "12abc67", 5, 5},
        EditCase{"deleting", "1234567", "127", "127", 2, 2},
        EditCase{"deleting from a text set too long", "123456789", "12345678", "12345678", 8, 8},
        EditCase{"four emoji fill the box", "123",
                 "123" + grinning + grinning + grinning + grinning,
                 "123" + grinning + grinning + grinning + grinning, 19, 11},
        EditCase{"a fifth emoji does not fit", "123",
                 "123" + grinning + grinning + grinning + grinning + grinning,
                 "123" + grinning + grinning + grinning + grinning, 19, 11},
        EditCase{"emoji as the 7th character", "123456", "123456" + grinning + grinning,
                 "123456" + grinning, 10, 8},
        EditCase{"emoji with a skin tone", "123456", "123456" + thumbsUp + "7", "123456" + thumbsUp,
                 14, 10},
        EditCase{"joined emoji", "123456", "123456" + family + family, "123456" + family, 24, 14},
        EditCase{"flags", "12345", "12345" + germanFlag + frenchFlag + germanFlag,
                 "12345" + germanFlag + frenchFlag, 21, 13},
        EditCase{"flag as the 7th character", "123456", "123456" + germanFlag + frenchFlag,
                 "123456" + germanFlag, 14, 10},
        EditCase{"accent kept with its letter", "", "123456" + eAcute + "x", "123456" + eAcute, 9,
                 8},
        EditCase{"accent typed on a full box", "123456e", "123456" + eAcute, "123456" + eAcute, 9,
                 8},
        EditCase{"pasted LF", "", "12\n34", "12", 2, 2},
        EditCase{"pasted CR LF", "", "12\r\n34", "12", 2, 2},
        EditCase{"pasted line separator", "", "12\u202834", "12", 2, 2},
        EditCase{"pasted next line", "", "12\u008534", "12", 2, 2},
        EditCase{"pasted paragraph separator", "9", "\u20291234569", "9", 0, 0},
        EditCase{"line break after a selection", "1234567", "1x\n567", "1x567", 2, 2},
        EditCase{"invalid bytes count one each", "",
                 "\xFF\xFE"
                 "12345678",
                 "\xFF\xFE"
                 "12345",
                 7, 7},
        EditCase{"replacing a character of the same lead byte", "12345\u00E3", "12345\u00E9\u00E9",
                 "12345\u00E9\u00E9", 9, 7}));

// What a box takes of what the user typed or pasted, where it was put: the
// selection it replaces and the text around it are the toolkit's own, not a
// difference guessed from two texts.
struct InsertionCase {
    const char* why;
    std::string text;
    std::size_t from; // the replaced bytes of `text`
    // One past the last replaced byte; equal to `from` when nothing is selected and the text goes
    // in at the caret.
    std::size_t to;
    std::string inserted;
    // The part of `inserted` to put in, not the resulting text of the box. Empty means that
    // nothing of it fits.
    std::string kept;
};

void PrintTo(const InsertionCase& c, std::ostream* os) {
    *os << c.why;
}

class FittingInsertionTest : public testing::TestWithParam<InsertionCase> {};

// Room is what the remaining text leaves: replacing bytes 2 to 4 of "1234567" keeps five
// characters, so two of "abcdef" go in. An accent at the end of a full box still fits, because it
// joins the 7 and adds no character.
TEST_P(FittingInsertionTest, KeepsTheFirstCharactersThatFit) {
    const InsertionCase& c = GetParam();
    EXPECT_EQ(FittingInsertion(c.text, c.from, c.to, c.inserted, 7), c.kept);
}

// `start`, then `piece` `times` times, then `end`.
std::string Repeated(std::string_view start, std::string_view piece, std::size_t times,
                     std::string_view end = {}) {
    // With an empty `start` the result is the pieces alone, as the rows with only combining marks
    // need.
    std::string text(start);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    text += end;
    return text;
}

// In the first row the paste ends in the same 0 that it replaces. Comparing whole texts could take
// that 0 for the old one; the given range rules this out, so the first seven pasted digits stay.
// The joined emoji is cut by code points: one emoji, fifteen pairs of joiner and emoji, and a last
// joiner make 1 + 30 + 1 = 32.
INSTANTIATE_TEST_SUITE_P(
    Table, FittingInsertionTest,
    testing::Values(
        // A paste that ends as the replaced text ended keeps its own start.
        InsertionCase{"paste over the selected 0", "0", 0, 1, "123456780", "1234567"},
        InsertionCase{"paste over all of 12", "12", 0, 2, "3456789012", "3456789"},
        InsertionCase{"paste over part of a full box", "1234567", 2, 4, "abcdef", "ab"},
        InsertionCase{"typed eighth character", "1234567", 7, 7, "8", ""},
        InsertionCase{"typed over a selection in a full box", "1234567", 0, 1, "9", "9"},
        InsertionCase{"accent on the 7th character", "1234567", 7, 7, "\u0301", "\u0301"},
        InsertionCase{"line break ends the paste", "", 0, 0, "12\n34", "12"},
        InsertionCase{"line break first", "5", 1, 1, "\r\n12", ""},
        // One character has at most 32 code points: a letter pasted with
        // forty combining marks keeps 31 of them.
        InsertionCase{"a letter with forty marks", "", 0, 0, Repeated("a", "\u0301", 40),
                      Repeated("a", "\u0301", 31)},
        InsertionCase{"marks joining the character before", "1", 1, 1, Repeated("", "\u0301", 40),
                      Repeated("", "\u0301", 31)},
        InsertionCase{"a long joined emoji after digits", "12", 2, 2,
                      Repeated("\U0001F600", "\u200D\U0001F600", 20),
                      Repeated("\U0001F600", "\u200D\U0001F600", 15, "\u200D")}));

// However much is pasted, a box reads no more of it than can fit.
TEST(FittingInsertionTest, ReadsOnlyWhatCanFit) {
    const std::string marks = Repeated("a", "\u0301", 5'000'000); // 10 MB, one character
    // The letter takes one byte and each of the 31 marks two, so 63 bytes remain of the ten
    // million.
    EXPECT_EQ(FittingInsertion("", 0, 0, marks, 7).size(), 1 + 31 * 2);
    // The opposite extreme: every byte is a character of its own. The old "1" is replaced, so all
    // seven places are free.
    const std::string digits(10'000'000, '9');
    EXPECT_EQ(FittingInsertion("1", 0, 1, digits, 7), "9999999");
}

// Searches for strings rather than single chars because the last three breaks take two or three
// bytes in UTF-8. CR LF needs no entry of its own, as either half is found.
bool HasLineBreak(std::string_view text) {
    for (const std::string_view lineBreak :
         {"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"}) {
        if (text.find(lineBreak) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Pasting each of the Unicode database's break cases into an empty box that
// has room for n characters keeps exactly its first n.
TEST(PasteIntoAnEmptyBoxTest, KeepsTheFirstCharactersThatFit) {
    for (const BreakCase& c : graphemeBreakCases) {
        const std::string_view text = c.text;
        // A box ends a paste at its first line break, so such a case would keep fewer than its
        // first n characters and say nothing about the limit.
        if (HasLineBreak(text)) {
            continue;
        }
        // Bytes in the first `room` characters. With character lengths 1 and 3 the expected
        // prefixes are 0, 1 and 4 bytes for room 0, 1 and 2.
        std::size_t length = 0;
        // Runs one past the last index, so that room for the whole text is tested too; the check
        // below keeps that last round from reading beyond the lengths.
        for (std::size_t room = 0; room <= c.characterLengths.size(); ++room) {
            EXPECT_EQ(LimitedCoordinateEdit("", text, room).text, text.substr(0, length))
                << "GraphemeBreakTest.txt line " << c.line << ", room for " << room;
            if (room < c.characterLengths.size()) {
                length += c.characterLengths[room];
            }
        }
    }
}

} // namespace
} // namespace zarvel::ui
