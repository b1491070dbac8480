// The Unicode Character Database's own grapheme cluster break cases: the
// characters users see are the clusters that it marks.
#pragma once

#include <cstddef>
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

} // namespace zarvel::ui
