// LimitedCoordinateEdit on arbitrary edits of arbitrary bytes, and
// ReadableCoordinate on what they give. An input is the limit (its first
// byte mod 16), where the replaced range of `before` starts and ends (a byte
// each: up to 127 bytes from the start, or with the high bit set from the
// end), then `before`, a 0xFF byte and the inserted text (none without a
// 0xFF). The checks that need UTF-8 read it their own way, so they
// share as little as they can with the code under test.
#include "coordinate_text.h"
#include "unicode_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using zarvel::ui::CoordinateEdit;
namespace unicode = zarvel::ui::unicode;

void Check(bool holds, const char* what, std::string_view before = {},
           std::string_view after = {}) {
    if (!holds) {
        std::fprintf(stderr, "%s (before: %zu bytes, after: %zu bytes)\n", what, before.size(),
                     after.size());
        std::abort();
    }
}

constexpr bool IsContinuation(unsigned char byte) {
    return byte >= 0x80U && byte <= 0xBFU;
}

// The code points in the longest character of a valid UTF-8 text.
std::size_t LongestCharacter(std::string_view text) {
    std::size_t longest = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = unicode::VisibleCharacterEnd(text, pos);
        std::size_t codePoints = 0;
        for (std::size_t i = pos; i < end; ++i) {
            codePoints += IsContinuation(static_cast<unsigned char>(text[i])) ? 0 : 1;
        }
        longest = std::max(longest, codePoints);
        pos = end;
    }
    return longest;
}

// The well-formed byte sequences of UTF-8, table by table.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) {
            return static_cast<unsigned char>(text[i + k]);
        };
        const unsigned char lead = byte(0);
        std::size_t length = 1;
        unsigned char low = 0x80U;
        unsigned char high = 0xBFU;
        if (lead <= 0x7FU) {
            length = 1;
        } else if (lead >= 0xC2U && lead <= 0xDFU) {
            length = 2;
        } else if (lead == 0xE0U) {
            length = 3;
            low = 0xA0U;
        } else if (lead == 0xEDU) {
            length = 3;
            high = 0x9FU;
        } else if (lead >= 0xE1U && lead <= 0xEFU) {
            length = 3;
        } else if (lead == 0xF0U) {
            length = 4;
            low = 0x90U;
        } else if (lead == 0xF4U) {
            length = 4;
            high = 0x8FU;
        } else if (lead >= 0xF1U && lead <= 0xF3U) {
            length = 4;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        if (length > 1 && (byte(1) < low || byte(1) > high)) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (!IsContinuation(byte(k))) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// For valid UTF-8: every byte but a continuation starts a code point, and a
// 4-byte one takes two UTF-16 units.
std::size_t Utf16LengthOfValid(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        units += (IsContinuation(byte) ? 0 : 1) + (byte >= 0xF0U ? 1 : 0);
    }
    return units;
}

bool StartsCodePointOfValid(std::string_view text, std::size_t pos) {
    return pos == text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]));
}

// Where reading code points from the start lands, invalid bytes one by one.
bool IsCodePointBoundary(std::string_view text, std::size_t pos) {
    std::size_t at = 0;
    while (at < pos) {
        at += unicode::CodePointAt(text, at).length;
    }
    return at == pos;
}

// The first line break in valid UTF-8: LF, VT, FF, CR, NEL, LS or PS.
std::size_t FirstLineBreak(std::string_view text) {
    std::size_t first = text.size();
    for (const std::string_view lineBreak :
         {"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"}) {
        first = std::min(first, text.find(lineBreak));
    }
    return first;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What holds for any bytes: the caret lies between code points of the text,
// the text is a start of `after` up to the caret and a common end of both
// texts after it, and more than `limit` characters come only from deleting.
void CheckAnyEdit(std::string_view before, std::string_view after, std::size_t limit,
                  const CoordinateEdit& edit) {
    const std::string_view text = edit.text;
    Check(edit.caretByte <= text.size(), "caret past the end", before, after);
    Check(IsCodePointBoundary(text, edit.caretByte), "caret inside a code point", before, after);
    const std::string_view head = text.substr(0, edit.caretByte);
    const std::string_view tail = text.substr(edit.caretByte);
    Check(edit.caretUtf16 == unicode::Utf16Length(head), "caret in UTF-16 is wrong", before, after);
    Check(StartsWith(after, head), "text up to the caret is not what was typed", before, after);
    Check(EndsWith(after, tail) && EndsWith(before, tail) && text.size() <= after.size(),
          "text after the caret is not the old end", before, after);
    if (unicode::VisibleCharacterCount(text) > limit) {
        Check(StartsWith(before, head) && text.size() <= before.size(),
              "more characters than the limit from an insertion", before, after);
    }
}

// For valid UTF-8, the edit as LimitedCoordinateEdit defines it: the common
// start and end of both texts, cut to code points, and in between the
// inserted text up to its first line break, of which a start of whole
// characters is kept: all of them when they fit, else no more than fit.
void CheckValidEdit(std::string_view before, std::string_view after, std::size_t limit,
                    const CoordinateEdit& edit) {
    Check(IsValidUtf8(edit.text), "invalid UTF-8 from valid", before, after);
    Check(edit.caretUtf16 ==
              Utf16LengthOfValid(std::string_view(edit.text).substr(0, edit.caretByte)),
          "caret in UTF-16 is wrong", before, after);

    const auto [beforeEnd, afterEnd] = std::ranges::mismatch(before, after);
    auto start = static_cast<std::size_t>(beforeEnd - before.begin());
    while (!StartsCodePointOfValid(before, start) || !StartsCodePointOfValid(after, start)) {
        --start;
    }
    const std::size_t available = std::min(before.size(), after.size()) - start;
    std::size_t common = 0;
    while (common < available &&
           before[before.size() - 1 - common] == after[after.size() - 1 - common]) {
        ++common;
    }
    while (!StartsCodePointOfValid(before, before.size() - common) ||
           !StartsCodePointOfValid(after, after.size() - common)) {
        --common;
    }
    const std::string_view kept = after.substr(0, start);
    const std::string_view following = after.substr(after.size() - common);
    std::string_view inserted = after.substr(start, after.size() - common - start);
    inserted = inserted.substr(0, FirstLineBreak(inserted));

    Check(edit.caretByte >= start && edit.caretByte - start <= inserted.size(),
          "caret outside the inserted text", before, after);
    const std::size_t cut = edit.caretByte - start;
    std::string expected(kept);
    expected.append(inserted.substr(0, cut));
    expected.append(following);
    Check(edit.text == expected, "text is not old start + inserted start + old end", before, after);

    // A character is cut only where it would be longer than a box keeps.
    constexpr std::size_t kMost = zarvel::ui::kMostCodePointsInACharacter;
    std::size_t characterEnd = 0;
    while (characterEnd < cut) {
        characterEnd = unicode::VisibleCharacterEnd(inserted, characterEnd, kMost);
    }
    if (characterEnd != cut) {
        std::string whole(kept);
        whole.append(inserted.substr(0, characterEnd));
        whole.append(following);
        Check(LongestCharacter(whole) > kMost, "an inserted character split", before, after);
    }
    if (cut > 0) {
        Check(unicode::VisibleCharacterCount(edit.text) <= limit,
              "more characters than the limit kept", before, after);
        Check(LongestCharacter(edit.text) <= kMost, "a character too long kept", before, after);
    }
    if (cut < inserted.size()) {
        std::string longer(kept);
        longer.append(inserted.substr(0, unicode::VisibleCharacterEnd(inserted, cut, kMost)));
        longer.append(following);
        Check(unicode::VisibleCharacterCount(longer) > limit || LongestCharacter(longer) > kMost,
              "an inserted character that fits was dropped", before, after);
    }
}

// What the calculation reads: valid stays valid, ASCII stays as it is, every
// digit is an ASCII one, no format character is left, and reading it again
// changes nothing. (Leaving out a format character between two invalid bytes
// can make them one valid code point, so the last holds for valid text.)
void CheckReadable(std::string_view typed) {
    const std::string readable = zarvel::ui::ReadableCoordinate(typed);
    Check(readable.size() <= typed.size(), "readable text longer than typed", typed);
    if (std::ranges::all_of(typed, [](char c) { return static_cast<unsigned char>(c) < 0x80U; })) {
        Check(readable == typed, "ASCII changed", typed);
    }
    if (IsValidUtf8(typed)) {
        Check(IsValidUtf8(readable), "invalid UTF-8 from valid", typed);
        Check(zarvel::ui::ReadableCoordinate(readable) == readable,
              "readable text reads differently", typed);
        for (std::size_t pos = 0; pos < readable.size();) {
            const auto codePoint = unicode::CodePointAt(readable, pos);
            Check(codePoint.value < 0x80 || !unicode::DecimalDigitValue(codePoint.value),
                  "a digit not made ASCII", typed);
            Check(!unicode::IsFormatCharacter(codePoint.value), "a format character left", typed);
            pos += codePoint.length;
        }
    }
}

// A position in `text` from one input byte, moved back to a code point start.
std::size_t PositionIn(std::string_view text, unsigned char byte) {
    const std::size_t offset = std::min<std::size_t>(byte & 0x7FU, text.size());
    std::size_t pos = (byte & 0x80U) != 0 ? text.size() - offset : offset;
    while (pos > 0 && pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos]))) {
        --pos;
    }
    return pos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::size_t limit = data[0] % 16U;
    const std::string_view texts(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t separator = std::min(texts.find('\xFF'), texts.size());
    const std::string_view before = texts.substr(0, separator);
    const std::string_view inserted = texts.substr(std::min(separator + 1, texts.size()));
    const std::size_t start = PositionIn(before, data[1]);
    const std::size_t end = std::max(start, PositionIn(before, data[2]));

    std::string after(before.substr(0, start));
    after.append(inserted);
    after.append(before.substr(end));

    const CoordinateEdit edit = zarvel::ui::LimitedCoordinateEdit(before, after, limit);
    CheckAnyEdit(before, after, limit, edit);
    if (IsValidUtf8(before) && IsValidUtf8(after)) {
        CheckValidEdit(before, after, limit, edit);
    }
    Check(zarvel::ui::LimitedCoordinateEdit(before, before, limit).text == before,
          "no edit changed the text", before);
    CheckReadable(after);
    return 0;
}
