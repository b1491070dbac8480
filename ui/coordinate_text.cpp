#include "coordinate_text.h"

#include "unicode_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zarvel::ui {
namespace {

using unicode::DecodedCodePoint;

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
        if (const auto digit = unicode::DecimalDigitValue(codePoint)) {
            return static_cast<char>('0' + *digit);
        }
        return std::nullopt;
    }
}

// The length of the longest common start of two texts that ends between
// code points in both.
std::size_t CommonStart(std::string_view first, std::string_view second) {
    const auto [firstEnd, secondEnd] = std::ranges::mismatch(first, second);
    const auto common = static_cast<std::size_t>(firstEnd - first.begin());
    std::size_t pos = 0;
    while (pos < common) {
        const std::size_t longer = std::max(unicode::CodePointAt(first, pos).length,
                                            unicode::CodePointAt(second, pos).length);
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
        return pos == text.size() || !unicode::IsContinuationByte(text[pos]);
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
        const DecodedCodePoint codePoint = unicode::CodePointAt(typed, pos);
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

CoordinateEdit LimitedCoordinateEdit(std::string_view before, std::string_view after,
                                     std::size_t maxCharacters) {
    const std::size_t start = CommonStart(before, after);
    const std::size_t end = after.size() - CommonEnd(before, after, start);
    const std::string_view kept = after.substr(0, start);
    const std::string_view following = after.substr(end);

    std::string_view inserted = after.substr(start, end - start);
    for (std::size_t pos = 0; pos < inserted.size();) {
        const DecodedCodePoint codePoint = unicode::CodePointAt(inserted, pos);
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
        characterEnds.push_back(unicode::VisibleCharacterEnd(inserted, characterEnds.back()));
    }

    CoordinateEdit edit;
    for (auto cut = characterEnds.rbegin(); cut != characterEnds.rend(); ++cut) {
        edit.text.assign(kept);
        edit.text.append(inserted.substr(0, *cut));
        edit.text.append(following);
        edit.caretByte = start + *cut;
        if (*cut == 0 || unicode::VisibleCharacterCount(edit.text) <= maxCharacters) {
            break;
        }
    }
    edit.caretUtf16 = unicode::Utf16Length(std::string_view(edit.text).substr(0, edit.caretByte));
    return edit;
}

} // namespace zarvel::ui
