/*
 * Checks the conversions between text, doubles, fixed-point currency and small integers. A
 * Currency holds a 64-bit count of ten-thousandths, so 0.71 is the count 7100. Each table of cases
 * pairs a struct and its PrintTo, which names a row in test output, with a parameterised test that
 * runs once per row. Separate tests require values outside a type's range to throw Overflow rather
 * than wrap or saturate. The locale fixture repeats a sample of the conversions while process-wide
 * number settings use a comma, and restores them afterwards.
 */
#include "currency.h"
#include "direction.h"
#include "prerequisite.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace zarvel {
namespace {

// The counts are not symmetric: the minimum stands for -922337203685477.5808 and the maximum for
// 922337203685477.5807, so the minimum cannot be negated.
constexpr std::int64_t kMinCount = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Serves as input that must throw, never as an expected value, because NaN compares unequal even
// to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The text is a std::string rather than a C string so that a row can hold a null byte in the
// middle.
struct TextCase {
    std::string text;
    double expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the struct. One row is 10002 characters long.
void PrintTo(const TextCase& c, std::ostream* os) {
    // Long cases would make unreadable test names.
    constexpr std::size_t shown = 24;
    *os << '\'' << c.text.substr(0, shown) << (c.text.size() > shown ? "...'" : "'");
}

class NumberFromTextTest : public testing::TestWithParam<TextCase> {};

// The comparison is exact, with no tolerance, because the parser has to return the nearest double.
TEST_P(NumberFromTextTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(NumberFromText(GetParam().text), GetParam().expected);
}

// In the row with the null byte the literal is split so that \0 and 5 are not read as one octal
// escape, and the length 3 keeps the null; reading stops there and gives 1. In the last row the
// digit 1 stands at the 401st decimal place, so its value is 10^-401 times 10^405, or 10000: a
// range check on the exponent alone would wrongly reject it.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFromTextTest,
    testing::Values(
        // No digits at all reads as 0.
        TextCase{"", 0}, TextCase{" ", 0}, TextCase{"-", 0}, TextCase{"+", 0}, TextCase{".", 0},
        TextCase{"e5", 0}, TextCase{".e5", 0}, TextCase{"abc", 0}, TextCase{"- 5", 0},
        TextCase{"\xff", 0}, TextCase{"\xd9\xa3", 0},
        // Leading blanks, optional sign, a point before, among or after the digits.
        TextCase{"  7", 7}, TextCase{"\t\n7", 7}, TextCase{".5", 0.5}, TextCase{"5.", 5},
        TextCase{"+.5", 0.5}, TextCase{"-12x", -12}, TextCase{"0.71", 0.71},
        // Exponents, and exponent letters without digits after them.
        TextCase{"1e3", 1000}, TextCase{"1E+3", 1000}, TextCase{"1e-3", 0.001}, TextCase{"1e", 1},
        TextCase{"1e+", 1}, TextCase{"2.5e1x", 25}, TextCase{"1e-999", 0},
        // Trailing text is ignored; only '.' is a decimal point.
        TextCase{"12abc", 12}, TextCase{"1.5.3", 1.5}, TextCase{"1,5", 1}, TextCase{"0,5", 0},
        TextCase{std::string("1\0"
                             "5",
                             3),
                 1},
        // Correctly rounded: a tie between 2^53 and 2^53 + 2 goes to the even
        // one, and a digit far to the right breaks it.
        TextCase{"9007199254740993", 9007199254740992.0},
        TextCase{"9007199254740993.00000000000000001", 9007199254740994.0},
        TextCase{std::string(5000, '0') + "1." + std::string(5000, '9'), 2.0},
        TextCase{"0." + std::string(400, '0') + "1e405", 10000.0}));

// The limit applies to the value, not to the written exponent: 0.0000001e316 is 1e309, above the
// largest double of about 1.8e308, and 400 nines overflow with no exponent at all. One exponent
// has too many digits for a 64-bit integer, so it must not wrap while being read.
TEST(NumberFromText, BeyondTheDoubleRangeOverflows) {
    for (const std::string& text :
         std::initializer_list<std::string>{"1e999", "-1e999", "1e309", "0.0000001e316",
                                            "1e99999999999999999999999", std::string(400, '9')}) {
        EXPECT_THROW(NumberFromText(text), Overflow) << text;
    }
}

// Underflow is no failure, unlike overflow. EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign
// needs signbit. The smallest subnormal must survive and not be flushed to zero.
TEST(NumberFromText, TinyValuesReadAsZeroWithTheirSign) {
    EXPECT_EQ(NumberFromText("1e-99999999999999999999"), 0.0);
    EXPECT_TRUE(std::signbit(NumberFromText("-1e-999")));
    EXPECT_EQ(NumberFromText("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
}

// ',' as the decimal point, for the C++ locale; needs nothing installed.
class CommaNumpunct : public std::numpunct<char> {
  protected:
    // With '.' as the separator between groups of three digits, a stream that followed this locale
    // would put points into long numbers as well as commas.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Numbers are read and written the same way whatever the user's regional
// settings: the C++ global locale (streams) and the C library's (strtod,
// printf) both get ',' as their decimal point here.
class CommaLocaleTest : public testing::Test {
  protected:
    // The new locale takes ownership of the facet, so nothing here deletes it. Passing nullptr to
    // setlocale just asks for the current name; the name is copied because a later setlocale call
    // may overwrite the returned buffer.
    void SetUp() override {
        savedCppLocale_ =
            std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
        const char* const name = std::setlocale(LC_NUMERIC, nullptr);
        savedCLocale_ = name != nullptr ? name : "C";
    }

    // Both settings belong to the whole process, so without this the tests that run later would
    // inherit the commas. GoogleTest calls it even when the test body fails or is skipped.
    void TearDown() override {
        std::setlocale(LC_NUMERIC, savedCLocale_.c_str());
        std::locale::global(savedCppLocale_);
    }

    // A failed setlocale returns null and changes nothing, so the next name can be tried; the
    // first that works stays in effect.
    static bool SetCommaCLocale() {
        // The first name is glibc's, the others the Windows C runtime's.
        for (const char* name : {"de_DE.UTF-8", "German_Germany.1252", "deu_deu"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                return true;
            }
        }
        return false;
    }

    // Run with a comma locale active. A comma appears in the output only where it is passed as the
    // separator, and no digits are grouped. In the last line the length is the square root of 0.25
    // + 1.44, or 1.3, and 0.5/1.3 and 1.2/1.3 round to 0.38 and 0.92.
    static void ExpectPointNumbers() {
        EXPECT_EQ(NumberFromText("1.5"), 1.5);
        EXPECT_EQ(NumberFromText("0,5"), 0.0);
        EXPECT_EQ(NumberFromText("-2.5e-1"), -0.25);
        EXPECT_EQ(TextFromCurrency(Currency::fromCount(7100)), "0.71");
        EXPECT_EQ(TextFromCurrency(Currency::fromCount(-12345678), ","), "-1234,5678");
        EXPECT_EQ(TextFromCurrency(Currency::fromCount(kMaxCount)), "922337203685477.5807");
        EXPECT_EQ(DoubleFromCurrency(Currency::fromCount(kMaxCount)), 922337203685477.5807);
        EXPECT_EQ(DirectionText("0", "0", "0", "0.5", "1.2", "0"), "(0.38/0.92/0)");
    }

  private:
    std::locale savedCppLocale_;
    std::string savedCLocale_;
};

TEST_F(CommaLocaleTest, CurrencyIgnoresTheCppLocale) {
    std::ostringstream stream;
    // Without this probe the test would pass for the wrong reason if the locale had not been
    // installed.
    stream << 1.5;
    ASSERT_EQ(stream.str(), "1,5") << "the ',' locale is not in effect";
    ExpectPointNumbers();
}

TEST_F(CommaLocaleTest, CurrencyIgnoresTheCLocale) {
    if (!SetCommaCLocale()) {
        SKIP_OR_FAIL_WITHOUT_PREREQUISITE(
            "a C library locale with ',' as decimal point (de_DE.UTF-8: tools/setup-machine)");
    }
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    ExpectPointNumbers();
}

struct DoubleToCountCase {
    double value;
    std::int64_t count;
};

// Seventeen significant digits tell any two doubles apart, which the default six would not for the
// rows near the range limits.
void PrintTo(const DoubleToCountCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.value;
}

class CurrencyFromDoubleTest : public testing::TestWithParam<DoubleToCountCase> {};

TEST_P(CurrencyFromDoubleTest, RoundsToTenThousandthsHalfToEven) {
    EXPECT_EQ(CurrencyFromDouble(GetParam().value).count(), GetParam().count);
}

// 0.00025 gives 2.5 and goes down to 2, while 0.00035 gives 3.5 and goes up to 4. Near the limit
// doubles are coarser than counts: products there lie 1024 apart, so -922337203685477.0 gives
// -9223372036854769664 and not -9223372036854770000. The last literal is stored as
// -922337203685477.625, and its product rounds to -2^63, which is kMinCount.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyFromDoubleTest,
    testing::Values(DoubleToCountCase{0.71, 7100}, DoubleToCountCase{1.414213562, 14142},
                    DoubleToCountCase{0.00004, 0},
                    // The product for 0.00015 lies just below 1.5.
                    DoubleToCountCase{0.00015, 1},
                    // These products are exact halves.
                    DoubleToCountCase{0.00005, 0}, DoubleToCountCase{0.00025, 2},
                    DoubleToCountCase{0.00035, 4}, DoubleToCountCase{-0.00005, 0},
                    DoubleToCountCase{-0.00025, -2}, DoubleToCountCase{-0.00035, -4},
                    DoubleToCountCase{-0.0, 0}, DoubleToCountCase{-1, -10000},
                    DoubleToCountCase{-922337203685477.0, -9223372036854769664},
                    DoubleToCountCase{-922337203685477.5808, kMinCount}));

// The two positive literals near the limit are the same double, 922337203685477.625, which lies
// above the largest count although its negative is accepted in the table. NaN fails every ordered
// comparison, so a check for too small or too large alone would let it through.
TEST(CurrencyFromDouble, OutsideTheRangeOverflows) {
    for (const double value :
         {1e15, -1e15, 922337203685477.58, 922337203685477.5807, kInfinity, -kInfinity, kNaN}) {
        EXPECT_THROW(CurrencyFromDouble(value), Overflow) << value;
    }
}

struct CountToDoubleCase {
    std::int64_t count;
    double value;
};

void PrintTo(const CountToDoubleCase& c, std::ostream* os) {
    *os << c.count;
}

class DoubleFromCurrencyTest : public testing::TestWithParam<CountToDoubleCase> {};

// The compiler turns the expected literal into the nearest double, so a result one unit off in the
// last place fails.
TEST_P(DoubleFromCurrencyTest, IsTheNearestDouble) {
    EXPECT_EQ(DoubleFromCurrency(Currency::fromCount(GetParam().count)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DoubleFromCurrencyTest,
    testing::Values(CountToDoubleCase{0, 0.0}, CountToDoubleCase{7100, 0.71},
                    CountToDoubleCase{-1, -0.0001}, CountToDoubleCase{14142, 1.4142},
                    // Beyond 2^53 converting the count first rounds twice and
                    // misses these by one unit in the last place.
                    CountToDoubleCase{5258986265376043509, 525898626537604.4},
                    CountToDoubleCase{-591064915700530116, -59106491570053.01},
                    CountToDoubleCase{2465472999760127277, 246547299976012.72},
                    CountToDoubleCase{-2936778832763679545, -293677883276367.94},
                    CountToDoubleCase{kMinCount, -922337203685477.5808},
                    CountToDoubleCase{kMaxCount, 922337203685477.5807}));

// Results are exact up to the very ends of the range, and a negative operand by itself is no
// overflow: the minimum minus -1 is one count above the minimum.
TEST(CurrencyArithmetic, IsExactInsideTheRange) {
    const auto max = Currency::fromCount(kMaxCount);
    const auto min = Currency::fromCount(kMinCount);
    EXPECT_EQ(max + min, Currency::fromCount(-1));
    EXPECT_EQ(min - Currency::fromCount(-1), Currency::fromCount(kMinCount + 1));
    EXPECT_EQ(Currency::fromCount(30000) - Currency::fromCount(10000), Currency::fromCount(20000));
}

TEST(CurrencyArithmetic, LeavingTheRangeOverflows) {
    const auto one = Currency::fromCount(1);
    const auto max = Currency::fromCount(kMaxCount);
    const auto min = Currency::fromCount(kMinCount);
    EXPECT_THROW(max + one, Overflow);
    EXPECT_THROW(min + Currency::fromCount(-1), Overflow);
    EXPECT_THROW(min - one, Overflow);
    EXPECT_THROW(max - Currency::fromCount(-1), Overflow);
    // The minimum has no positive counterpart, so subtraction cannot be done by negating the right
    // operand and adding.
    EXPECT_THROW(Currency() - min, Overflow);
}

struct RoundCase {
    double value;
    int expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.value;
}

class IntegerFromDoubleTest : public testing::TestWithParam<RoundCase> {};

TEST_P(IntegerFromDoubleTest, RoundsHalfToEven) {
    EXPECT_EQ(IntegerFromDouble(GetParam().value), GetParam().expected);
}

// Adding 0.5 and taking the floor would fail here: 0.49999999999999994 + 0.5 is rounded to 1.0 in
// double arithmetic, but the answer is 0. -32768.5 is a tie that goes to the even -32768 and so
// still fits.
INSTANTIATE_TEST_SUITE_P(Table, IntegerFromDoubleTest,
                         testing::Values(RoundCase{12.5, 12}, RoundCase{13.5, 14},
                                         RoundCase{-0.5, 0}, RoundCase{-70.71, -71},
                                         RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2},
                                         RoundCase{0.49999999999999994, 0},
                                         RoundCase{-0.49999999999999994, 0},
                                         RoundCase{32767.4, 32767}, RoundCase{-32768.5, -32768}));

TEST(IntegerFromDouble, OutsideTheRangeOverflows) {
    for (const double value :
         {32767.5, 32768.0, -32768.6, -32769.0, 1e300, kInfinity, -kInfinity, kNaN}) {
        EXPECT_THROW(IntegerFromDouble(value), Overflow) << value;
    }
}

struct FormatCase {
    std::int64_t count;
    std::string point;
    std::string comma;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.count;
}

class TextFromCurrencyTest : public testing::TestWithParam<FormatCase> {};

TEST_P(TextFromCurrencyTest, WritesTheShortestPlainForm) {
    const auto value = Currency::fromCount(GetParam().count);
    EXPECT_EQ(TextFromCurrency(value), GetParam().point);
    EXPECT_EQ(TextFromCurrency(value, ","), GetParam().comma);
}

// Trailing zeros go from the fraction but not from the whole part: 12200 is "1.22", 100000 is
// "10". The count -1 must keep its sign although its whole part is 0, and kMinCount has to be
// written without negating it as a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFromCurrencyTest,
    testing::Values(FormatCase{7100, "0.71", "0,71"}, FormatCase{-10000, "-1", "-1"},
                    FormatCase{0, "0", "0"}, FormatCase{12200, "1.22", "1,22"},
                    FormatCase{-3300, "-0.33", "-0,33"}, FormatCase{25000, "2.5", "2,5"},
                    FormatCase{12345678, "1234.5678", "1234,5678"},
                    FormatCase{-1, "-0.0001", "-0,0001"}, FormatCase{100000, "10", "10"},
                    FormatCase{10010, "1.001", "1,001"},
                    FormatCase{kMinCount, "-922337203685477.5808", "-922337203685477,5808"},
                    FormatCase{kMaxCount, "922337203685477.5807", "922337203685477,5807"}));

} // namespace
} // namespace zarvel
