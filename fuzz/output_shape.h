// The shapes of the texts the program writes, checked character by character
// so that the check shares nothing with the code that writes them.
#pragma once

#include <cstddef>
#include <string_view>

namespace zarvel::fuzz {

// "-"? integer part without leading zeros, then optionally the separator and
// one to `maxPlaces` fraction digits, the last not '0'. Never "-0".
constexpr bool IsCurrencyText(std::string_view text, char separator, std::size_t maxPlaces) {
    auto isDigit = [](char c) {
        return c >= '0' && c <= '9';
    };
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        ++pos;
    }
    const std::size_t integerStart = pos;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    const std::size_t integerDigits = pos - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) {
        return false;
    }
    if (pos == text.size()) {
        return !(negative && text.substr(integerStart) == "0");
    }
    if (text[pos] != separator) {
        return false;
    }
    ++pos;
    const std::size_t fractionStart = pos;
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    const std::size_t fractionDigits = pos - fractionStart;
    return pos == text.size() && fractionDigits >= 1 && fractionDigits <= maxPlaces &&
           text.back() != '0';
}

// "(" x "/" y "/" z ")" with each component in whole hundredths.
constexpr bool IsDirectionText(std::string_view text, char separator) {
    if (text.size() < 7 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    text = text.substr(1, text.size() - 2);
    for (int component = 0; component < 3; ++component) {
        const std::size_t end = component < 2 ? text.find('/') : text.size();
        if (end == std::string_view::npos || !IsCurrencyText(text.substr(0, end), separator, 2)) {
            return false;
        }
        text = component < 2 ? text.substr(end + 1) : std::string_view();
    }
    return true;
}

static_assert(IsDirectionText("(0.6/0.8/0)", '.'));
static_assert(IsDirectionText("(-1/0/0)", '.'));
static_assert(IsDirectionText("(0,67/-0,33/0,67)", ','));
static_assert(IsDirectionText("(327.67/-1.22/10)", '.'));
static_assert(!IsDirectionText("(-0/0/0)", '.'));
static_assert(!IsDirectionText("(0.60/0.8/0)", '.'));
static_assert(!IsDirectionText("(0.123/0/0)", '.'));
static_assert(!IsDirectionText("(0.6/0.8/0", '.'));
static_assert(!IsDirectionText("(0.6/0.8)", '.'));
static_assert(!IsDirectionText("(0.6/0.8/0/0)", '.'));
static_assert(!IsDirectionText("(0,6/0.8/0)", '.'));
static_assert(!IsDirectionText("(01/0/0)", '.'));
static_assert(!IsDirectionText("(1./0/0)", '.'));
static_assert(!IsDirectionText("(.5/0/0)", '.'));
static_assert(IsCurrencyText("-922337203685477.5808", '.', 4));
static_assert(!IsCurrencyText("-0", '.', 4));

} // namespace zarvel::fuzz
