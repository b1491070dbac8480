// Decimal fixed-point values with four places and the conversions between
// text, double and fixed point that the direction calculation is built from.
// Every rounding here is part of what the user sees, so each one is exact and
// deterministic: no locale, no floating-point environment, no x87 surprises.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The digits must not depend on how the compiler evaluates doubles: x87
// extended precision rounds twice and changes them.
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "build for 32-bit x86 with -msse2 -mfpmath=sse"
#endif

namespace zarvel {

// A numeric step left the range of its result type, or a division had a zero
// divisor. what() is the short text the window shows for it.
class ArithmeticFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Overflow : public ArithmeticFailure {
  public:
    Overflow() : ArithmeticFailure("Overflow") {}
};

class DivisionByZero : public ArithmeticFailure {
  public:
    DivisionByZero() : ArithmeticFailure("Division by zero") {}
};

// A signed 64-bit count of ten-thousandths.
class Currency {
  public:
    static constexpr std::int64_t countsPerUnit = 10'000;

    constexpr Currency() noexcept = default;

    static constexpr Currency fromCount(std::int64_t count) noexcept {
        Currency value;
        value.count_ = count;
        return value;
    }

    constexpr std::int64_t count() const noexcept { return count_; }

    friend constexpr bool operator==(Currency, Currency) noexcept = default;

    // Exact; a result outside the 64-bit range throws Overflow.
    friend constexpr Currency operator+(Currency lhs, Currency rhs) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(lhs.count_, rhs.count_, &sum)) {
            throw Overflow();
        }
        return fromCount(sum);
    }

    friend constexpr Currency operator-(Currency lhs, Currency rhs) {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(lhs.count_, rhs.count_, &difference)) {
            throw Overflow();
        }
        return fromCount(difference);
    }

  private:
    std::int64_t count_ = 0;
};

// Reads the number at the start of `text`: leading blanks, an optional sign,
// digits with at most one '.', an optional exponent. Only '.' is a decimal
// point. No digits reads as 0; trailing text is ignored. The result is the
// nearest double; a value beyond the double range throws Overflow.
double NumberFromText(std::string_view text);

// Rounds value * 10,000 (computed in double) to the nearest count, halves to
// even. NaN, infinities and counts outside the 64-bit range throw Overflow.
Currency CurrencyFromDouble(double value);

// The double nearest to count / 10,000.
double DoubleFromCurrency(Currency value) noexcept;

// Rounds to the nearest integer, halves to even; outside the 16-bit range
// (or NaN) throws Overflow.
std::int16_t IntegerFromDouble(double value);

// The shortest plain decimal form: "-" for negatives, the integer part, and
// only when there is a fraction, the separator and its digits without
// trailing zeros. Never "-0".
std::string TextFromCurrency(Currency value, std::string_view decimalSeparator = ".");

} // namespace zarvel
