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
    const auto [firstEnd, secondEnd] =
        std::mismatch(first.begin(), first.end(), second.begin(), second.end());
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
        if (codePoint.valid && unicode::IsFormatCharacter(codePoint.value)) {
            // shows nothing, so counts for nothing
        } else if (ascii) {
            readable += *ascii;
        } else {
            readable += typed.substr(pos, codePoint.length);
        }
        pos += codePoint.length;
    }
    return readable;
}

std::string_view FittingInsertion(std::string_view text, std::size_t from, std::size_t to,
                                  std::string_view inserted, std::size_t maxCharacters) {
    // Where the insertion's own characters end, up to its first line break
    // (a character of its own). Joined to the text around it, its characters
    // lose at most two to their neighbours, so those past maxCharacters + 2
    // never fit.
    const std::size_t mostThatMayFit = std::max(maxCharacters, maxCharacters + 2);
    std::vector<std::size_t> characterEnds{0};
    while (characterEnds.back() < inserted.size() && characterEnds.size() <= mostThatMayFit) {
        const std::size_t start = characterEnds.back();
        const DecodedCodePoint first = unicode::CodePointAt(inserted, start);
        if (first.valid && IsLineBreak(first.value)) {
            break;
        }
        characterEnds.push_back(
            unicode::VisibleCharacterEnd(inserted, start, kMostCodePointsInACharacter));
    }

    enum class Outcome { Fits, TooMany, TooLong };
    const auto outcome = [&](std::size_t cut) {
        std::string edited(text.substr(0, from));
        edited.append(inserted.substr(0, cut));
        edited.append(text.substr(to));
        std::size_t characters = 0;
        for (std::size_t pos = 0; pos < edited.size(); ++characters) {
            const std::size_t end =
                unicode::VisibleCharacterEnd(edited, pos, kMostCodePointsInACharacter + 1);
            if (characters == maxCharacters) {
                return Outcome::TooMany;
            }
            if (unicode::VisibleCharacterEnd(edited.substr(pos, end - pos), 0,
                                             kMostCodePointsInACharacter) != end - pos) {
                return Outcome::TooLong;
            }
            pos = end;
        }
        return Outcome::Fits;
    };
    // The longest that fits. A character that would grow too long, joined to
    // the text before it, keeps as many of its code points as fit; no other
    // character is split.
    for (std::size_t i = characterEnds.size() - 1; i > 0; --i) {
        for (std::size_t cut = characterEnds[i]; cut > characterEnds[i - 1];) {
            const Outcome result = outcome(cut);
            if (result == Outcome::Fits) {
                return inserted.substr(0, cut);
            }
            if (result == Outcome::TooMany) {
                break;
            }
            do {
                --cut;
            } while (cut > characterEnds[i - 1] && unicode::IsContinuationByte(inserted[cut]));
        }
    }
    return {};
}

std::string_view FittingInsertionAtUtf16(std::string_view text, std::size_t fromUtf16,
                                         std::size_t toUtf16, std::string_view inserted,
                                         std::size_t maxCharacters) {
    return FittingInsertion(text, unicode::Utf8OffsetOfUtf16(text, fromUtf16),
                            unicode::Utf8OffsetOfUtf16(text, toUtf16), inserted, maxCharacters);
}

CoordinateEdit LimitedCoordinateEdit(std::string_view before, std::string_view after,
                                     std::size_t maxCharacters) {
    const std::size_t start = CommonStart(before, after);
    const std::size_t end = after.size() - CommonEnd(before, after, start);
    const std::string_view inserted = after.substr(start, end - start);
    const std::size_t replacedEnd = before.size() - (after.size() - end);
    const std::string_view kept =
        FittingInsertion(before, start, replacedEnd, inserted, maxCharacters);

    CoordinateEdit edit;
    edit.text.assign(after.substr(0, start));
    edit.text.append(kept);
    edit.text.append(after.substr(end));
    edit.caretByte = start + kept.size();
    edit.caretUtf16 = unicode::Utf16Length(std::string_view(edit.text).substr(0, edit.caretByte));
    return edit;
}

} // namespace zarvel::ui
