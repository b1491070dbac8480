// The direction from point A to point B as a vector of length one, each
// component rounded to hundredths, written "(x/y/z)".
#pragma once

#include <string>
#include <string_view>

namespace zarvel {

// Reads the six coordinate texts (A's X, Y, Z, then B's X, Y, Z) and gives the
// direction text. Throws Overflow when a value leaves its range and
// DivisionByZero when the rounded length is zero but the points differ.
std::string DirectionText(std::string_view ax, std::string_view ay, std::string_view az,
                          std::string_view bx, std::string_view by, std::string_view bz,
                          std::string_view decimalSeparator = ".");

} // namespace zarvel
