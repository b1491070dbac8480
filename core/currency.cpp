#include "currency.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace zarvel {
namespace {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Independent of the floating-point environment's rounding mode.
double RoundHalfToEven(double value) {
    // value - trunc(value) is exact, so an exact half is recognised as one.
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return std::round(value);
}

// The parts of the longest number-shaped prefix of a text.
struct NumberPrefix {
    bool negative = false;
    std::string_view mantissa;     // digits with at most one '.', no sign
    std::string_view withExponent; // mantissa plus its exponent, if any
    bool hasDigit = false;
};

NumberPrefix ScanNumberPrefix(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    NumberPrefix prefix;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        prefix.negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos;
    bool seenPoint = false;
    while (pos < text.size()) {
        if (IsDigit(text[pos])) {
            prefix.hasDigit = true;
        } else if (text[pos] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        ++pos;
    }
    prefix.mantissa = text.substr(start, pos - start);
    prefix.withExponent = prefix.mantissa;
    if (prefix.hasDigit && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponentEnd = pos + 1;
        if (exponentEnd < text.size() && (text[exponentEnd] == '+' || text[exponentEnd] == '-')) {
            ++exponentEnd;
        }
        const std::size_t firstExponentDigit = exponentEnd;
        while (exponentEnd < text.size() && IsDigit(text[exponentEnd])) {
            ++exponentEnd;
        }
        if (exponentEnd > firstExponentDigit) {
            prefix.withExponent = text.substr(start, exponentEnd - start);
        }
    }
    return prefix;
}

// from_chars reports both overflow and underflow as out of range. Tells
// which: the value is at least 1 exactly when its leading significant digit
// sits at a non-negative decimal place.
bool ExceedsOne(const NumberPrefix& prefix) {
    const std::string_view mantissa = prefix.mantissa;
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t leading = mantissa.find_first_not_of("0.");
    if (leading == std::string_view::npos) {
        return false;
    }
    // Decimal place of the leading digit plus one: 1 for "5", 0 for ".5".
    const auto integerDigits = static_cast<std::int64_t>(point);
    std::int64_t scale = leading < point ? integerDigits - static_cast<std::int64_t>(leading)
                                         : integerDigits - static_cast<std::int64_t>(leading) + 1;
    std::string_view exponent = prefix.withExponent.substr(mantissa.size());
    if (!exponent.empty()) {
        exponent.remove_prefix(1); // the 'e'
        bool negativeExponent = false;
        if (exponent.front() == '+' || exponent.front() == '-') {
            negativeExponent = exponent.front() == '-';
            exponent.remove_prefix(1);
        }
        constexpr std::int64_t saturation = std::int64_t{1} << 40;
        std::int64_t magnitude = 0;
        for (const char digit : exponent) {
            magnitude = std::min(saturation, magnitude * 10 + (digit - '0'));
        }
        scale += negativeExponent ? -magnitude : magnitude;
    }
    return scale > 0;
}

// Reads a whole decimal number of the shape ScanNumberPrefix finds,
// correctly rounded. Beyond the double range, or so small it rounds to
// zero, it is out of range and `value` is left as it was.
std::errc ReadDecimal(std::string_view number, double& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    // libc++ before floating-point from_chars (the WebAssembly build's): its
    // C library's strtod rounds correctly too, and no locale is ever set
    // there, so it reads '.' as from_chars does.
    const std::string terminated(number);
    char* end = nullptr;
    const double read = std::strtod(terminated.c_str(), &end);
    if (end != terminated.c_str() + terminated.size()) {
        return std::errc::invalid_argument;
    }
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    const bool nonZero = mantissa.find_first_not_of("0.") != std::string_view::npos;
    if (std::isinf(read) || (read == 0.0 && nonZero)) {
        return std::errc::result_out_of_range;
    }
    value = read;
    return std::errc();
#else
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc() && end != number.data() + number.size()) {
        return std::errc::invalid_argument;
    }
    return error;
#endif
}

} // namespace

double NumberFromText(std::string_view text) {
    const NumberPrefix prefix = ScanNumberPrefix(text);
    if (!prefix.hasDigit) {
        return 0.0;
    }
    const std::string_view number = prefix.withExponent;
    double magnitude = 0.0;
    const std::errc error = ReadDecimal(number, magnitude);
    if (error == std::errc::result_out_of_range) {
        if (ExceedsOne(prefix)) {
            throw Overflow();
        }
        magnitude = 0.0;
    } else if (error != std::errc()) {
        // The prefix was already checked to be a number; this cannot happen.
        throw std::logic_error("unreadable number prefix");
    }
    return prefix.negative ? -magnitude : magnitude;
}

Currency CurrencyFromDouble(double value) {
    const double scaled = RoundHalfToEven(value * static_cast<double>(Currency::countsPerUnit));
    // 2^63 is exact in a double; anything not strictly inside fails, NaN included.
    constexpr double limit = 9223372036854775808.0;
    if (!(scaled >= -limit && scaled < limit)) {
        throw Overflow();
    }
    return Currency::fromCount(static_cast<std::int64_t>(scaled));
}

double DoubleFromCurrency(Currency value) noexcept {
    const std::int64_t count = value.count();
    constexpr std::int64_t exactLimit = std::int64_t{1} << 53;
    if (count >= -exactLimit && count <= exactLimit) {
        // The count is exact as a double, so the division rounds once.
        return static_cast<double>(count) / static_cast<double>(Currency::countsPerUnit);
    }
    // Beyond 2^53 the count itself would round first; let the correctly
    // rounded decimal reader do the single rounding instead.
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), count);
    char* end = written.ptr;
    // "<count>e-4" reads as count / 10,000.
    *end++ = 'e';
    *end++ = '-';
    *end++ = '4';
    double result = 0.0;
    ReadDecimal(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())),
                result);
    return result;
}

std::int16_t IntegerFromDouble(double value) {
    const double rounded = RoundHalfToEven(value);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        throw Overflow();
    }
    return static_cast<std::int16_t>(rounded);
}

std::string TextFromCurrency(Currency value, std::string_view decimalSeparator) {
    const std::int64_t count = value.count();
    // The most negative count has no positive counterpart in int64_t.
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const auto perUnit = static_cast<std::uint64_t>(Currency::countsPerUnit);
    const std::uint64_t whole = magnitude / perUnit;
    std::uint64_t fraction = magnitude % perUnit;

    std::string text;
    if (count < 0) {
        text += '-';
    }
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), whole);
    text.append(digits.data(), written.ptr);
    if (fraction != 0) {
        text += decimalSeparator;
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        std::array<char, 4> fractionDigits{};
        for (int place = places - 1; place >= 0; --place) {
            fractionDigits[static_cast<std::size_t>(place)] =
                static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        text.append(fractionDigits.data(), static_cast<std::size_t>(places));
    }
    return text;
}

} // namespace zarvel
