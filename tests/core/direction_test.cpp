/*
 * Checks the calculation from six coordinate texts to the written direction from point A to point
 * B. The tables feed texts through the Direction helper, one for results and one for overflows,
 * and the result table runs twice, with a point and with a comma as decimal separator. Many
 * expected values depend on intermediate results being rounded to four decimal places, so they
 * differ from what plain double arithmetic would give. The remaining tests cover the largest
 * square that fits, division by zero and the failure texts.
 */
#include "currency.h"
#include "direction.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace zarvel {
namespace {

struct DirectionCase {
    std::array<std::string, 3> pointA;
    std::array<std::string, 3> pointB;
    std::string expected; // with '.' as the decimal separator
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << '(' << c.pointA[0] << ", " << c.pointA[1] << ", " << c.pointA[2] << ") -> ("
        << c.pointB[0] << ", " << c.pointB[1] << ", " << c.pointB[2] << ')';
}

std::string Direction(const DirectionCase& c, std::string_view separator) {
    return DirectionText(c.pointA[0], c.pointA[1], c.pointA[2], c.pointB[0], c.pointB[1],
                         c.pointB[2], separator);
}

class DirectionTextTest : public testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTextTest, GivesTheRoundedUnitVector) {
    EXPECT_EQ(Direction(GetParam(), "."), GetParam().expected);
}

// Derives the expected text from the same row. This works because a point occurs in it only as a
// decimal separator; slashes divide the components.
TEST_P(DirectionTextTest, WritesTheGivenDecimalSeparator) {
    std::string expected = GetParam().expected;
    std::replace(expected.begin(), expected.end(), '.', ',');
    EXPECT_EQ(Direction(GetParam(), ","), expected);
}

// For (2, -1, 2) the length is 3, and the quotients 0.667 and -0.333 are written as 0.67 and
// -0.33. For (1, 7.9373, 0) the squares add up to 64.0007, whose root is 8.0000 at four places, so
// x is exactly 0.125. In the last row the differences are 10999998, and their three squares sum to
// about 3.63e14, well inside the range.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectionTextTest,
    testing::Values(DirectionCase{{"0", "0", "0"}, {"3", "4", "0"}, "(0.6/0.8/0)"},
                    DirectionCase{{"1", "2", "3"}, {"4", "6", "3"}, "(0.6/0.8/0)"},
                    DirectionCase{{"0", "0", "0"}, {"3", "0", "0"}, "(1/0/0)"},
                    // The length is rounded to 1.4142 before dividing.
                    DirectionCase{{"0", "0", "0"}, {"1", "1", "0"}, "(0.71/0.71/0)"},
                    // Not normalised again after rounding.
                    DirectionCase{{"0", "0", "0"}, {"1", "1", "1"}, "(0.58/0.58/0.58)"},
                    DirectionCase{{"0", "0", "0"}, {"2", "-1", "2"}, "(0.67/-0.33/0.67)"},
                    DirectionCase{{"0", "0", "0"}, {"-2", "0", "0"}, "(-1/0/0)"},
                    DirectionCase{{"100", "200", "300"}, {"-100", "50", "300"}, "(-0.8/-0.6/0)"},
                    DirectionCase{{"-1", "-1", "-1"}, {"-2", "-2", "-2"}, "(-0.58/-0.58/-0.58)"},
                    DirectionCase{{"5", "5", "5"}, {"5", "5", "5"}, "(0/0/0)"},
                    DirectionCase{{"", "", ""}, {"", "", ""}, "(0/0/0)"},
                    DirectionCase{{"abc", "0", "0"}, {"12abc", "0", "0"}, "(1/0/0)"},
                    DirectionCase{{"0", "0", "0"}, {"-", "0", "0"}, "(0/0/0)"},
                    DirectionCase{{"0", "0", "0"}, {"-5", "0", "0"}, "(-1/0/0)"},
                    DirectionCase{{"0", "0", "0"}, {"0,5", "0", "0"}, "(0/0/0)"},
                    // Coordinates count only to four places.
                    DirectionCase{{"0", "0", "0"}, {"0.00004", "0", "0"}, "(0/0/0)"},
                    // Very short vectors: the rounded square is 0.0001, the length 0.01.
                    DirectionCase{{"0", "0", "0"}, {"0.0122", "0", "0"}, "(1.22/0/0)"},
                    DirectionCase{{"0", "0", "0"}, {"0.0071", "0", "0"}, "(0.71/0/0)"},
                    // q * 100 is exactly 12.5 for x and goes to the even 12.
                    DirectionCase{{"0", "0", "0"}, {"1", "7.9373", "0"}, "(0.12/0.99/0)"},
                    DirectionCase{{"0", "0", "0"}, {"5", "6.245", "0"}, "(0.62/0.78/0)"},
                    // x rounds to zero from below and is written without a sign.
                    DirectionCase{{"0", "0", "0"}, {"-1", "1000", "0"}, "(0/1/0)"},
                    // The largest differences seven characters without an exponent allow.
                    DirectionCase{{"-999999", "-999999", "-999999"},
                                  {"9999999", "9999999", "9999999"},
                                  "(0.58/0.58/0.58)"}));

struct FailureCase {
    std::array<std::string, 3> pointA;
    std::array<std::string, 3> pointB;
};

// Borrows the other printer; the empty expected text is not printed.
void PrintTo(const FailureCase& c, std::ostream* os) {
    PrintTo(DirectionCase{c.pointA, c.pointB, ""}, os);
}

class DirectionOverflowTest : public testing::TestWithParam<FailureCase> {};

TEST_P(DirectionOverflowTest, Overflows) {
    EXPECT_THROW(Direction(DirectionCase{GetParam().pointA, GetParam().pointB, ""}, "."), Overflow);
}

// The limit is about 9.2234e14 at each step. The difference 1.8e15 exceeds it, and so does the
// square of 30370005, 922337203700025. The square of 1.8e7 is 3.24e14, so two of them still fit
// but the third takes the sum to 9.72e14.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectionOverflowTest,
    testing::Values(
        // A coordinate outside the fixed-point range, or beyond the double range.
        FailureCase{{"1e15", "0", "0"}, {"0", "0", "0"}},
        FailureCase{{"0", "0", "0"}, {"0", "0", "1e999"}},
        // A difference outside the range.
        FailureCase{{"-9e14", "0", "0"}, {"9e14", "0", "0"}},
        // A square outside the range.
        FailureCase{{"0", "0", "0"}, {"0", "30370005", "0"}},
        // Three squares in range whose sum is not.
        FailureCase{{"0", "0", "0"}, {"1.8e7", "1.8e7", "1.8e7"}}));

// The square is 922337142960016, just under the limit of 922337203685477.5807; one more in the
// coordinate overflows.
TEST(DirectionText, TheLargestSquareInRangeStillComputes) {
    EXPECT_EQ(DirectionText("0", "0", "0", "0", "30370004", "0"), "(0/1/0)");
}

// The squares are rounded one by one before they are added. 0.007 squared is 0.000049, which
// rounds to 0, so three of them still sum to 0; adding first would give 0.000147, which rounds to
// 0.0001 and a length of 0.01.
TEST(DirectionText, ALengthThatRoundsToZeroDividesByZero) {
    EXPECT_THROW(DirectionText("0", "0", "0", "0.005", "0", "0"), DivisionByZero);
    EXPECT_THROW(DirectionText("0", "0", "0", "-0.007", "0.007", "0.007"), DivisionByZero);
}

// Catching ArithmeticFailure also checks that both failures share this base, so one handler can
// show either text. FAIL is reached when nothing is thrown, which would otherwise pass unnoticed.
TEST(DirectionText, FailuresNameTheirKind) {
    try {
        DirectionText("0", "0", "0", "0.005", "0", "0");
        FAIL() << "expected a failure";
    } catch (const ArithmeticFailure& failure) {
        EXPECT_STREQ(failure.what(), "Division by zero");
    }
    try {
        DirectionText("1e15", "0", "0", "0", "0", "0");
        FAIL() << "expected a failure";
    } catch (const ArithmeticFailure& failure) {
        EXPECT_STREQ(failure.what(), "Overflow");
    }
}

} // namespace
} // namespace zarvel
