// What every front end does when a coordinate box changes, kept here once.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zarvel::ui {

// The six coordinate texts in reading order: A's X, Y, Z, then B's X, Y, Z.
using CoordinateTexts = std::array<std::string, 6>;

// The text for the output box: the direction, or, when the calculation fails,
// the failure's name ("Overflow", "Division by zero") so that a stale
// direction never stands as if it were the answer.
std::string OutputText(const CoordinateTexts& coordinates, std::string_view decimalSeparator);

} // namespace zarvel::ui
