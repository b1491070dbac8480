// UTF-8 text as people see it: code points read strictly, the characters a
// user perceives (extended grapheme clusters) and the length the toolkits
// count in (UTF-16). No toolkit here; the tables are made from the Unicode
// Character Database of one version by tools/unicode_tables.py and kept in the
// repository, so every build behaves the same whatever the machine has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zarvel::ui::unicode {

// The Unicode version whose grapheme cluster rules VisibleCharacterEnd
// implements; the tables and the tests' cases must be of the same version.
inline constexpr std::string_view unicodeVersion = "15.1.0";

// One code point read from UTF-8, or one byte that starts none.
struct DecodedCodePoint {
    char32_t value = 0;
    std::size_t length = 1; // in bytes
    bool valid = false;     // an invalid byte stands alone and is no code point
};

// The code point at `pos` (< text.size()), read strictly: overlong forms,
// surrogates, values past U+10FFFF and cut-off sequences are invalid, one
// byte at a time, so reading on from pos + length never skips a valid one.
DecodedCodePoint CodePointAt(std::string_view text, std::size_t pos);

constexpr bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// The value of a decimal digit of any script (general category Nd).
std::optional<unsigned> DecimalDigitValue(char32_t codePoint);

// Whether a code point is a format character (general category Cf): a mark
// that directs the text's layout, such as U+200F RIGHT-TO-LEFT MARK or
// U+200D ZERO WIDTH JOINER, and that shows nothing of its own.
bool IsFormatCharacter(char32_t codePoint);

// Where the character the user sees that starts at `start` (< text.size())
// ends: a letter with its combining marks, an emoji with its modifiers or
// joined parts, and a flag are one character each. Invalid bytes are one
// character each. With `maxCodePoints`, a longer character ends after that
// many code points, and no more of the text is read.
std::size_t VisibleCharacterEnd(std::string_view text, std::size_t start,
                                std::size_t maxCodePoints = SIZE_MAX);

// How many characters the user sees in `text`.
std::size_t VisibleCharacterCount(std::string_view text);

// The length of `text` in UTF-16 code units, what the toolkits' caret
// positions count; an invalid byte counts as one replacement character.
std::size_t Utf16Length(std::string_view text);

// How many bytes of `text` come before `units` UTF-16 code units (all of
// them when the text is shorter); never inside a code point.
std::size_t Utf8OffsetOfUtf16(std::string_view text, std::size_t units);

} // namespace zarvel::ui::unicode
