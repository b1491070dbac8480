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
// Invisible format characters (general category Cf: direction marks,
// zero-width joiners and spaces, byte order marks), which come with text
// copied from right-to-left pages, are left out, so what the box shows is
// what counts. Everything else, invalid UTF-8 included, stays byte for
// byte, so ASCII text reads exactly as before and a ',' still ends the
// number.
std::string ReadableCoordinate(std::string_view typed);

// The most code points one character of a coordinate box keeps: more than
// any letter with its marks or emoji sequence needs. A longer cluster (a
// letter pasted with a million combining marks) is cut after that many, so
// no paste makes one character of any size.
inline constexpr std::size_t kMostCodePointsInACharacter = 32;

// What a coordinate box takes of `inserted`, typed or pasted in place of
// bytes [from, to) of its `text`: the insertion up to its first line break,
// and of that as many whole characters as leave the text at most
// `maxCharacters` long, each character of at most
// kMostCodePointsInACharacter code points. A prefix of `inserted`; empty
// when not one character fits. Reads only as much of `inserted` as can fit,
// however long it is.
std::string_view FittingInsertion(std::string_view text, std::size_t from, std::size_t to,
                                  std::string_view inserted, std::size_t maxCharacters);

// The same for a selection from `fromUtf16` to `toUtf16` UTF-16 code units,
// as the toolkits count their carets.
std::string_view FittingInsertionAtUtf16(std::string_view text, std::size_t fromUtf16,
                                         std::size_t toUtf16, std::string_view inserted,
                                         std::size_t maxCharacters);

// How many UTF-16 code units at the start of a paste can matter to a box of
// `maxCharacters`: its first characters, each of at most
// kMostCodePointsInACharacter code points, two of them perhaps joining the
// text around. A front end reads no more of a paste than this.
constexpr std::size_t MostUtf16UnitsThatMayFit(std::size_t maxCharacters) {
    return 2 * kMostCodePointsInACharacter * (maxCharacters + 2);
}

// A coordinate box's text after an edit, with where its caret belongs.
struct CoordinateEdit {
    std::string text;
    // Just after the part of the edit that was kept, in bytes of `text` and
    // in UTF-16 code units (what the toolkits' caret positions count).
    std::size_t caretByte = 0;
    std::size_t caretUtf16 = 0;
};

// Applies a single-line box's limits to an edit that turned `before` into
// `after`, for edits the front end could not limit as they were made. The
// inserted part (what lies between their common start and common end) is
// cut as FittingInsertion cuts it. So an eighth typed character gives
// `before` back, and a paste at the end keeps its first characters that
// fit; deleting is never limited. When the text differs from `after`, the
// front end sets it and puts the caret at the position given.
CoordinateEdit LimitedCoordinateEdit(std::string_view before, std::string_view after,
                                     std::size_t maxCharacters);

} // namespace zarvel::ui
