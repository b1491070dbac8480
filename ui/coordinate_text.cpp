#include "coordinate_text.h"

#include "coordinate_unicode_tables.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace zarvel::ui {
namespace {

using unicode::GraphemeBreak;

template <typename Range, std::size_t size>
constexpr bool SortedAndDisjoint(const Range (&ranges)[size]) {
    for (std::size_t i = 0; i < size; ++i) {
        if (ranges[i].last < ranges[i].first || (i > 0 && ranges[i].first <= ranges[i - 1].last)) {
            return false;
        }
    }
    return true;
}
static_assert(SortedAndDisjoint(unicode::decimalDigits));
static_assert(SortedAndDisjoint(unicode::graphemeBreaks));

// The range of `ranges` that holds `codePoint`, if any.
template <typename Range, std::size_t size>
const Range* FindRange(const Range (&ranges)[size], char32_t codePoint) {
    const Range* const found =
        std::lower_bound(std::begin(ranges), std::end(ranges), codePoint,
                         [](const Range& range, char32_t value) { return range.last < value; });
    return found != std::end(ranges) && found->first <= codePoint ? found : nullptr;
}

std::optional<char> AsciiDigit(char32_t codePoint) {
    if (const auto* range = FindRange(unicode::decimalDigits, codePoint)) {
        const auto value = range->firstValue + (codePoint - range->first);
        return static_cast<char>('0' + value);
    }
    return std::nullopt;
}

GraphemeBreak BreakProperty(char32_t codePoint) {
    if (const auto* range = FindRange(unicode::graphemeBreaks, codePoint)) {
        return range->value;
    }
    return GraphemeBreak::other;
}

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1; // in bytes
    bool valid = false;     // an invalid byte stands alone and is no code point
};

constexpr bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The code point at `pos`, read strictly: overlong forms, surrogates, values
// past U+10FFFF and cut-off sequences are invalid, one byte at a time.
CodePoint DecodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[pos + i]);
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80U) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char secondMin = 0x80U;
    unsigned char secondMax = 0xBFU;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        value = lead & 0x0FU;
        secondMin = lead == 0xE0U ? 0xA0U : 0x80U; // overlong
        secondMax = lead == 0xEDU ? 0x9FU : 0xBFU; // surrogates
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        value = lead & 0x07U;
        secondMin = lead == 0xF0U ? 0x90U : 0x80U; // overlong
        secondMax = lead == 0xF4U ? 0x8FU : 0xBFU; // past U+10FFFF
    } else {
        return {};
    }
    if (text.size() - pos < length || byte(1) < secondMin || byte(1) > secondMax) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return {};
        }
        value = (value << 6U) | (byte(i) & 0x3FU);
    }
    return {value, length, true};
}

constexpr bool IsLineBreak(char32_t codePoint) {
    return (codePoint >= U'\n' && codePoint <= U'\r') || codePoint == U'\u0085' ||
           codePoint == U'\u2028' || codePoint == U'\u2029';
}

// What the calculation reads for a code point that stands for a digit, a sign,
// a decimal point or a space; nothing for the others.
std::optional<char> ReadableAscii(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<char>(codePoint);
    }
    switch (codePoint) {
    case U'\u2212': // MINUS SIGN
    case U'\uFF0D': // FULLWIDTH HYPHEN-MINUS
        return '-';
    case U'\uFF0B': // FULLWIDTH PLUS SIGN
        return '+';
    case U'\uFF0E': // FULLWIDTH FULL STOP
    case U'\u066B': // ARABIC DECIMAL SEPARATOR: never a thousands separator
        return '.';
    case U'\u00A0': // NO-BREAK SPACE
    case U'\u2007': // FIGURE SPACE
    case U'\u202F': // NARROW NO-BREAK SPACE
    case U'\u3000': // IDEOGRAPHIC SPACE
        return ' ';
    default:
        return AsciiDigit(codePoint);
    }
}

// Whether a code point continues the visible character before it, after the
// grapheme cluster rules of Unicode Standard Annex #29. The character so far
// ends in `regionalIndicators` regional indicators, and `pictographicJoiner`
// tells whether it ends in a pictograph, extending marks and a joiner.
bool ContinuesCharacter(GraphemeBreak previous, GraphemeBreak next, std::size_t regionalIndicators,
                        bool pictographicJoiner) {
    using enum GraphemeBreak;
    const auto alwaysAlone = [](GraphemeBreak property) {
        return property == control || property == cr || property == lf;
    };
    if (previous == cr && next == lf) {
        return true;
    }
    if (alwaysAlone(previous) || alwaysAlone(next)) {
        return false;
    }
    if (previous == hangulL &&
        (next == hangulL || next == hangulV || next == hangulLV || next == hangulLVT)) {
        return true;
    }
    if ((previous == hangulLV || previous == hangulV) && (next == hangulV || next == hangulT)) {
        return true;
    }
    if ((previous == hangulLVT || previous == hangulT) && next == hangulT) {
        return true;
    }
    if (next == extend || next == zwj || next == spacingMark || previous == prepend) {
        return true;
    }
    if (previous == zwj && next == extendedPictographic) {
        return pictographicJoiner;
    }
    if (previous == regionalIndicator && next == regionalIndicator) {
        return regionalIndicators % 2 == 1; // flags are pairs
    }
    return false;
}

// Where the visible character that starts at `start` ends.
std::size_t CharacterEnd(std::string_view text, std::size_t start) {
    using enum GraphemeBreak;
    const auto propertyOf = [](const CodePoint& codePoint) {
        return codePoint.valid ? BreakProperty(codePoint.value) : other;
    };
    CodePoint current = DecodeAt(text, start);
    GraphemeBreak previous = propertyOf(current);
    std::size_t pos = start + current.length;
    std::size_t regionalIndicators = previous == regionalIndicator ? 1 : 0;
    bool afterPictographic = previous == extendedPictographic; // and extending marks
    bool pictographicJoiner = false;
    while (pos < text.size()) {
        current = DecodeAt(text, pos);
        const GraphemeBreak next = propertyOf(current);
        if (!ContinuesCharacter(previous, next, regionalIndicators, pictographicJoiner)) {
            break;
        }
        regionalIndicators = next == regionalIndicator ? regionalIndicators + 1 : 0;
        pictographicJoiner = next == zwj && afterPictographic;
        afterPictographic = next == extendedPictographic || (next == extend && afterPictographic);
        previous = next;
        pos += current.length;
    }
    return pos;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint codePoint = DecodeAt(text, pos);
        units += codePoint.valid && codePoint.value > 0xFFFF ? 2 : 1;
        pos += codePoint.length;
    }
    return units;
}

// The length of the longest common start of two texts that ends between
// code points in both.
std::size_t CommonStart(std::string_view first, std::string_view second) {
    const auto [firstEnd, secondEnd] = std::ranges::mismatch(first, second);
    const auto common = static_cast<std::size_t>(firstEnd - first.begin());
    std::size_t pos = 0;
    while (pos < common) {
        const std::size_t longer =
            std::max(DecodeAt(first, pos).length, DecodeAt(second, pos).length);
        if (pos + longer > common) {
            break;
        }
        pos += longer;
    }
    return pos;
}

// The same for the common end, which must not reach into the first
// `minimumStart` bytes of either text.
std::size_t CommonEnd(std::string_view first, std::string_view second, std::size_t minimumStart) {
    const std::size_t available = std::min(first.size(), second.size()) - minimumStart;
    std::size_t length = 0;
    while (length < available &&
           first[first.size() - 1 - length] == second[second.size() - 1 - length]) {
        ++length;
    }
    // A continuation byte never starts a code point, and a lead byte before it
    // never takes in one that is not a continuation.
    const auto startsCodePoint = [](std::string_view text, std::size_t pos) {
        return pos == text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]));
    };
    while (length > 0 && !(startsCodePoint(first, first.size() - length) &&
                           startsCodePoint(second, second.size() - length))) {
        --length;
    }
    return length;
}

} // namespace

std::string ReadableCoordinate(std::string_view typed) {
    std::string readable;
    readable.reserve(typed.size());
    for (std::size_t pos = 0; pos < typed.size();) {
        const CodePoint codePoint = DecodeAt(typed, pos);
        const std::optional<char> ascii =
            codePoint.valid ? ReadableAscii(codePoint.value) : std::nullopt;
        if (ascii) {
            readable += *ascii;
        } else {
            readable += typed.substr(pos, codePoint.length);
        }
        pos += codePoint.length;
    }
    return readable;
}

std::size_t VisibleCharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = CharacterEnd(text, pos)) {
        ++count;
    }
    return count;
}

CoordinateEdit LimitedCoordinateEdit(std::string_view before, std::string_view after,
                                     std::size_t maxCharacters) {
    const std::size_t start = CommonStart(before, after);
    const std::size_t end = after.size() - CommonEnd(before, after, start);
    const std::string_view kept = after.substr(0, start);
    const std::string_view following = after.substr(end);

    std::string_view inserted = after.substr(start, end - start);
    for (std::size_t pos = 0; pos < inserted.size();) {
        const CodePoint codePoint = DecodeAt(inserted, pos);
        if (codePoint.valid && IsLineBreak(codePoint.value)) {
            inserted = inserted.substr(0, pos);
            break;
        }
        pos += codePoint.length;
    }

    // Where the inserted text's own characters end. Joined to the text around
    // it, its characters lose at most two to their neighbours, so those past
    // maxCharacters + 2 never fit.
    const std::size_t mostThatMayFit = std::max(maxCharacters, maxCharacters + 2);
    std::vector<std::size_t> characterEnds{0};
    while (characterEnds.back() < inserted.size() && characterEnds.size() <= mostThatMayFit) {
        characterEnds.push_back(CharacterEnd(inserted, characterEnds.back()));
    }

    CoordinateEdit edit;
    for (auto cut = characterEnds.rbegin(); cut != characterEnds.rend(); ++cut) {
        edit.text.assign(kept);
        edit.text.append(inserted.substr(0, *cut));
        edit.text.append(following);
        edit.caretByte = start + *cut;
        if (*cut == 0 || VisibleCharacterCount(edit.text) <= maxCharacters) {
            break;
        }
    }
    edit.caretUtf16 = Utf16Length(std::string_view(edit.text).substr(0, edit.caretByte));
    return edit;
}

} // namespace zarvel::ui
