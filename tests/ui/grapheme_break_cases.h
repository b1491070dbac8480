// The Unicode Character Database's own grapheme cluster break cases: the
// characters users see are the clusters that it marks. The cases are kept in
// the repository (tools/unicode_tables.py update), of the rules' version.
#pragma once

#include "unicode_text.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zarvel::ui {

struct BreakCase {
    int line; // in GraphemeBreakTest.txt
    const char* text;
    std::vector<std::size_t> characterLengths; // in bytes
};

inline const BreakCase graphemeBreakCases[] = {
#include "grapheme_break_cases.inc"
};
static_assert(std::string_view(ZARVEL_BREAK_CASES_UNICODE_VERSION) == unicode::unicodeVersion,
              "grapheme_break_cases.inc is of another Unicode version than the rules");

} // namespace zarvel::ui
