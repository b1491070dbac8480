/*
 * Checks the UTF-8 helpers that the limits on a box's text are counted in: strict decoding,
 * decimal digit values, visible characters and UTF-16 length. One rule runs through decoding and
 * both counts: a byte that starts no valid code point stands alone and counts as one. The visible
 * characters are checked against the Unicode break cases, the rest against small tables and single
 * values.
 */
#include "grapheme_break_cases.h"
#include "unicode_text.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zarvel::ui::unicode {
namespace {

struct DecodeCase {
    const char* why;
    std::string text;
    // A byte offset into `text`, not a count of characters.
    std::size_t pos;
    bool valid;
    char32_t value; // when valid
    // Bytes to step over. It is 1 for invalid input as well, so a loop that advances by it always
    // moves on.
    std::size_t length;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.why;
}

class CodePointAtTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(CodePointAtTest, ReadsStrictly) {
    const DecodeCase& c = GetParam();
    const DecodedCodePoint codePoint = CodePointAt(c.text, c.pos);
    EXPECT_EQ(codePoint.valid, c.valid);
    EXPECT_EQ(codePoint.length, c.length);
    // Rows for invalid bytes carry 0 just to fill the field, so the value is compared only for
    // valid ones.
    if (c.valid) {
        EXPECT_EQ(codePoint.value, c.value);
    }
}

// The valid rows sit at the edges of each length and beside the surrogates, where a wrong bound
// shows first. In the middle row E2 88 92 gives 0x2000 + 0x200 + 0x12 = 0x2212. An error in a late
// byte still yields length 1: F0 9F 98 followed by A does not skip three bytes. NUL needs the
// count constructor, since std::string made from "\0" would be empty.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePointAtTest,
    testing::Values(DecodeCase{"ASCII", "A", 0, true, U'A', 1},
                    DecodeCase{"NUL", std::string(1, '\0'), 0, true, 0, 1},
                    DecodeCase{"smallest 2-byte", "\xC2\x80", 0, true, 0x80, 2},
                    DecodeCase{"largest 2-byte", "\xDF\xBF", 0, true, 0x7FF, 2},
                    DecodeCase{"smallest 3-byte", "\xE0\xA0\x80", 0, true, 0x800, 3},
                    DecodeCase{"just before the surrogates", "\xED\x9F\xBF", 0, true, 0xD7FF, 3},
                    DecodeCase{"just after the surrogates", "\xEE\x80\x80", 0, true, 0xE000, 3},
                    DecodeCase{"smallest 4-byte", "\xF0\x90\x80\x80", 0, true, 0x10000, 4},
                    DecodeCase{"U+10FFFF", "\xF4\x8F\xBF\xBF", 0, true, 0x10FFFF, 4},
                    DecodeCase{"in the middle",
                               "1\xE2\x88\x92"
                               "2",
                               1, true, 0x2212, 3},
                    // Invalid: one byte that starts no code point.
                    DecodeCase{"lone continuation", "\x80", 0, false, 0, 1},
                    DecodeCase{"overlong 2-byte", "\xC0\xB3", 0, false, 0, 1},
                    DecodeCase{"overlong 2-byte, C1", "\xC1\xBF", 0, false, 0, 1},
                    DecodeCase{"overlong 3-byte", "\xE0\x9F\xBF", 0, false, 0, 1},
                    DecodeCase{"overlong 4-byte", "\xF0\x8F\xBF\xBF", 0, false, 0, 1},
                    DecodeCase{"surrogate", "\xED\xA0\x80", 0, false, 0, 1},
                    DecodeCase{"past U+10FFFF", "\xF4\x90\x80\x80", 0, false, 0, 1},
                    DecodeCase{"lead past F4", "\xF5\x80\x80\x80", 0, false, 0, 1},
                    DecodeCase{"FF", "\xFF", 0, false, 0, 1},
                    DecodeCase{"second byte no continuation",
                               "\xC3"
                               "A",
                               0, false, 0, 1},
                    DecodeCase{"last byte no continuation",
                               "\xF0\x9F\x98"
                               "A",
                               0, false, 0, 1},
                    DecodeCase{"cut off at the end", "7\xEF\xBC", 1, false, 0, 1}));

// The result is optional so that a zero digit, value 0, stays distinct from a character that is no
// digit.
TEST(DecimalDigitValueTest, KnowsTheDigitsOfEveryScript) {
    EXPECT_EQ(DecimalDigitValue(U'0'), 0U);
    EXPECT_EQ(DecimalDigitValue(U'9'), 9U);
    EXPECT_EQ(DecimalDigitValue(U'\u0660'), 0U);           // Arabic-Indic zero
    EXPECT_EQ(DecimalDigitValue(U'\u0669'), 9U);           // Arabic-Indic nine
    EXPECT_EQ(DecimalDigitValue(U'\U0001D7D1'), 3U);       // mathematical bold three
    EXPECT_EQ(DecimalDigitValue(U'\u066A'), std::nullopt); // Arabic percent sign, after nine
    EXPECT_EQ(DecimalDigitValue(U'\u00B2'), std::nullopt); // superscript two: no Nd
    EXPECT_EQ(DecimalDigitValue(U'a'), std::nullopt);
}

TEST(VisibleCharactersTest, AreTheUnicodeGraphemeClusters) {
    for (const BreakCase& c : graphemeBreakCases) {
        const std::string_view text = c.text;
        // The count is a mere EXPECT, so after a wrong one the character ends of the same case are
        // still checked and show where the split went wrong.
        EXPECT_EQ(VisibleCharacterCount(text), c.characterLengths.size())
            << "GraphemeBreakTest.txt line " << c.line;
        std::size_t start = 0;
        for (const std::size_t length : c.characterLengths) {
            // VisibleCharacterEnd returns an offset from the start of the text, not a length,
            // hence start + length. ASSERT stops the whole test at the first wrong end.
            ASSERT_EQ(VisibleCharacterEnd(text, start), start + length)
                << "GraphemeBreakTest.txt line " << c.line << ", from byte " << start;
            start += length;
        }
    }
}

TEST(VisibleCharactersTest, CountInvalidBytesOneEach) {
    EXPECT_EQ(VisibleCharacterCount("\xFF\xFE"
                                    "12"),
              4U);
    // The three bytes are a correct beginning of a 4-byte code point, yet they count singly and
    // not as one broken character.
    EXPECT_EQ(VisibleCharacterCount("\xF0\x9F\x98"), 3U); // a cut-off emoji
    EXPECT_EQ(VisibleCharacterCount(""), 0U);
}

// `units` is what a toolkit that stores text as UTF-16 would count, as opposed to bytes.
struct Utf16Case {
    const char* why;
    std::string text;
    std::size_t units;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
    *os << c.why;
}

class Utf16LengthTest : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16LengthTest, CountsCodeUnits) {
    EXPECT_EQ(Utf16Length(GetParam().text), GetParam().units);
}

// Code points up to U+FFFF take one unit and those above take two, so the joined pair has 2 + 1 +
// 2 = 5. In the last row FF and the three bytes of a cut-off emoji add one each, which makes 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf16LengthTest,
    testing::Values(Utf16Case{"empty", "", 0}, Utf16Case{"ASCII", "-1.5", 4},
                    Utf16Case{"2- and 3-byte", "\u00E9\u20AC", 2},
                    Utf16Case{"outside the BMP, a surrogate pair", "\U0001F600", 2},
                    Utf16Case{"joined emoji", "\U0001F468\u200D\U0001F469", 5},
                    Utf16Case{"invalid bytes one each", "\xFF\xF0\x9F\x98", 4}));

} // namespace
} // namespace zarvel::ui::unicode
