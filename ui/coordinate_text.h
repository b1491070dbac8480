// Coordinates as people type them, in UTF-8: the text the calculation reads,
// and the rule that keeps a coordinate box to its length and to one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvel::ui {

// The text to hand to the calculation for what the user typed; the box keeps
// showing the typed text. The calculation reads only ASCII digits, '+', '-',
// '.' and leading spaces, so what a keyboard of another script or a web page
// gives for those becomes them: every decimal digit of any script (Persian
// '۳', Devanagari '३', full-width '３', ...) its ASCII digit; the minus sign
// U+2212 and the full-width '＋', '－', '．' their ASCII forms; the Arabic
// decimal separator '٫' a '.'; no-break and ideographic spaces a space.
// Everything else, invalid UTF-8 included, stays byte for byte, so ASCII
// text reads exactly as before and a ',' still ends the number.
std::string ReadableCoordinate(std::string_view typed);

// A coordinate box's text after an edit, with where its caret belongs.
struct CoordinateEdit {
    std::string text;
    // Just after the part of the edit that was kept, in bytes of `text` and
    // in UTF-16 code units (what the toolkits' caret positions count).
    std::size_t caretByte = 0;
    std::size_t caretUtf16 = 0;
};

// Applies a single-line box's limits to an edit that turned `before` into
// `after`. The inserted part (what lies between their common start and
// common end) ends at its first line break, and of the rest of it only as
// many whole visible characters (unicode_text.h) are kept as leave the text
// at most `maxCharacters` long; a character is never split. So an eighth
// typed character gives `before` back, and a paste keeps its first
// characters that fit. Deleting is never limited. When the text differs
// from `after`, the front end sets it and puts the caret at the position
// given.
CoordinateEdit LimitedCoordinateEdit(std::string_view before, std::string_view after,
                                     std::size_t maxCharacters);

} // namespace zarvel::ui
