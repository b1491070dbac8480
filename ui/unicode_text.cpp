/*
 * Splits UTF-8 text into visible characters, looks up digit values and format characters, and
 * converts between byte offsets and UTF-16 units. CodePointAt does the decoding for the loops,
 * which advance by the length it returns, so that length must not be zero even for malformed
 * bytes. VisibleCharacterEnd keeps the state of the character so far and asks ContinuesCharacter
 * about each next code point. The properties come from sorted range tables, whose order is checked
 * at compile time because the binary search depends on it.
 */
#include "unicode_text.h"

#include "unicode_tables.h"

#include <algorithm>
#include <iterator>

namespace zarvel::ui::unicode {
namespace {

template <typename Range, std::size_t size>
constexpr bool SortedAndDisjoint(const Range (&ranges)[size]) {
    // Both ends of a range are inclusive: 10-19 followed by 20-25 passes, followed by 19-25 it
    // fails.
    for (std::size_t i = 0; i < size; ++i) {
        if (ranges[i].last < ranges[i].first || (i > 0 && ranges[i].first <= ranges[i - 1].last)) {
            return false;
        }
    }
    return true;
}
static_assert(SortedAndDisjoint(decimalDigits));
static_assert(SortedAndDisjoint(graphemeBreaks));
static_assert(SortedAndDisjoint(formatCharacters));
static_assert(SortedAndDisjoint(indicConjunctBreaks));
static_assert(std::string_view(tablesUnicodeVersion) == unicodeVersion,
              "ui/unicode_tables.h is of another Unicode version than the rules here: "
              "regenerate it with tools/unicode_tables.py update, or change the rules");

// The range of `ranges` that holds `codePoint`, if any.
template <typename Range, std::size_t size>
const Range* FindRange(const Range (&ranges)[size], char32_t codePoint) {
    // Finds the first range that does not end before the code point. With ranges 10-19 and 30-39,
    // both 25 and 35 land on the second, and the check of its start then rejects 25.
    const Range* const found =
        std::lower_bound(std::begin(ranges), std::end(ranges), codePoint,
                         [](const Range& range, char32_t value) { return range.last < value; });
    return found != std::end(ranges) && found->first <= codePoint ? found : nullptr;
}

GraphemeBreak BreakProperty(char32_t codePoint) {
    if (const auto* range = FindRange(graphemeBreaks, codePoint)) {
        return range->value;
    }
    return GraphemeBreak::other;
}

IndicConjunctBreak ConjunctProperty(char32_t codePoint) {
    if (const auto* range = FindRange(indicConjunctBreaks, codePoint)) {
        return range->value;
    }
    return IndicConjunctBreak::none;
}

// How far the character so far is into an Indic conjunct: a consonant
// followed by extending marks and linkers, with or without a linker yet.
enum class Conjunct : unsigned char { none, consonant, consonantLinker };

// A linker counts only after a consonant and is then remembered across extending marks. The next
// consonant starts over without one, so a conjunct of three consonants needs a linker before the
// second and another before the third.
Conjunct NextConjunct(Conjunct state, IndicConjunctBreak next) {
    switch (next) {
    case IndicConjunctBreak::consonant:
        return Conjunct::consonant;
    case IndicConjunctBreak::linker:
        return state == Conjunct::none ? Conjunct::none : Conjunct::consonantLinker;
    case IndicConjunctBreak::extend:
        return state;
    case IndicConjunctBreak::none:
        break;
    }
    return Conjunct::none;
}

// Whether a code point continues the visible character before it, after the
// grapheme cluster rules of Unicode Standard Annex #29. The character so far
// ends in `regionalIndicators` regional indicators, `pictographicJoiner`
// tells whether it ends in a pictograph, extending marks and a joiner, and
// `conjunct` whether a consonant there waits for the next one of a conjunct.
bool ContinuesCharacter(GraphemeBreak previous, GraphemeBreak next, std::size_t regionalIndicators,
                        bool pictographicJoiner, Conjunct conjunct,
                        IndicConjunctBreak nextConjunct) {
    using enum GraphemeBreak;
    const auto alwaysAlone = [](GraphemeBreak property) {
        return property == control || property == cr || property == lf;
    };
    // Must come before the test below, which would split the pair because both are characters that
    // stand alone.
    if (previous == cr && next == lf) {
        return true;
    }
    // Comes before the rules that join, so a combining mark after a line feed starts a character
    // of its own, and a prepended mark does not swallow a line end.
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
    if (conjunct == Conjunct::consonantLinker && nextConjunct == IndicConjunctBreak::consonant) {
        return true; // a conjunct, such as क्त
    }
    // A joiner after anything but a pictograph, a letter for instance, does not attach the
    // pictograph that follows.
    if (previous == zwj && next == extendedPictographic) {
        return pictographicJoiner;
    }
    // The count is of indicators before `next`. For four in a row it is 1 (join), 2 (break), then
    // 1 again in the new character (join): two flags.
    if (previous == regionalIndicator && next == regionalIndicator) {
        return regionalIndicators % 2 == 1; // flags are pairs
    }
    return false;
}

} // namespace

// Needs `pos` below text.size(), since the lead byte is read unchecked. Overlong forms,
// surrogates, values past U+10FFFF and cut-off sequences all give the default result, which the
// callers treat as not valid.
DecodedCodePoint CodePointAt(std::string_view text, std::size_t pos) {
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
    // C0 and C1 are left out because they could only encode values below 0x80, which take one
    // byte; 80 to BF cannot start a sequence.
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        value = lead & 0x0FU;
        // E0 9F BF would spell U+07FF, which fits in two bytes.
        secondMin = lead == 0xE0U ? 0xA0U : 0x80U; // overlong
        // ED A0 80 would spell U+D800, the first surrogate.
        secondMax = lead == 0xEDU ? 0x9FU : 0xBFU; // surrogates
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        value = lead & 0x07U;
        secondMin = lead == 0xF0U ? 0x90U : 0x80U; // overlong
        // F4 90 80 80 would spell U+110000.
        secondMax = lead == 0xF4U ? 0x8FU : 0xBFU; // past U+10FFFF
    } else {
        return {};
    }
    // The length test has to come first: it keeps the reads of the second byte, and those of the
    // loop below, inside the text.
    if (text.size() - pos < length || byte(1) < secondMin || byte(1) > secondMax) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuationByte(text[pos + i])) {
            return {};
        }
        // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        value = (value << 6U) | (byte(i) & 0x3FU);
    }
    return {value, length, true};
}

std::optional<unsigned> DecimalDigitValue(char32_t codePoint) {
    if (const auto* range = FindRange(decimalDigits, codePoint)) {
        // In a range starting at U+0660 with first value 0, U+0663 gives 3.
        return range->firstValue + static_cast<unsigned>(codePoint - range->first);
    }
    return std::nullopt;
}

bool IsFormatCharacter(char32_t codePoint) {
    return FindRange(formatCharacters, codePoint) != nullptr;
}

// Returns the byte offset just past the character that begins at `start`, which must be below
// text.size(). The first code point is taken whatever `maxCodePoints` says; the limit counts it
// and can end a long character early, the next call then beginning afresh in the middle of it.
std::size_t VisibleCharacterEnd(std::string_view text, std::size_t start,
                                std::size_t maxCodePoints) {
    using enum GraphemeBreak;
    const auto propertyOf = [](const DecodedCodePoint& codePoint) {
        // A malformed sequence takes part as an ordinary character, so a combining mark after it
        // still joins it.
        return codePoint.valid ? BreakProperty(codePoint.value) : other;
    };
    const auto conjunctOf = [](const DecodedCodePoint& codePoint) {
        return codePoint.valid ? ConjunctProperty(codePoint.value) : IndicConjunctBreak::none;
    };
    DecodedCodePoint current = CodePointAt(text, start);
    GraphemeBreak previous = propertyOf(current);
    Conjunct conjunct = NextConjunct(Conjunct::none, conjunctOf(current));
    std::size_t pos = start + current.length;
    std::size_t regionalIndicators = previous == regionalIndicator ? 1 : 0;
    bool afterPictographic = previous == extendedPictographic; // and extending marks
    bool pictographicJoiner = false;
    for (std::size_t codePoints = 1; pos < text.size() && codePoints < maxCodePoints;
         ++codePoints) {
        current = CodePointAt(text, pos);
        const GraphemeBreak next = propertyOf(current);
        const IndicConjunctBreak nextConjunct = conjunctOf(current);
        // The state must still describe the text before `current` here; it is brought up to date
        // only once the code point is accepted.
        if (!ContinuesCharacter(previous, next, regionalIndicators, pictographicJoiner, conjunct,
                                nextConjunct)) {
            break;
        }
        conjunct = NextConjunct(conjunct, nextConjunct);
        regionalIndicators = next == regionalIndicator ? regionalIndicators + 1 : 0;
        // Reads afterPictographic before the next line clears it for a joiner. In pictograph,
        // joiner, pictograph, the joiner sets this flag, the second pictograph joins through it,
        // and afterPictographic is true again for a further joiner.
        pictographicJoiner = next == zwj && afterPictographic;
        afterPictographic = next == extendedPictographic || (next == extend && afterPictographic);
        previous = next;
        pos += current.length;
    }
    return pos;
}

std::size_t VisibleCharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Empty text gives 0; an e with a combining accent followed by an a gives 2.
    for (std::size_t pos = 0; pos < text.size(); pos = VisibleCharacterEnd(text, pos)) {
        ++count;
    }
    return count;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const DecodedCodePoint codePoint = CodePointAt(text, pos);
        // Values above U+FFFF take a surrogate pair; a malformed sequence counts as one unit.
        // Utf8OffsetOfUtf16 must count the same way, or offsets would drift apart.
        units += codePoint.valid && codePoint.value > 0xFFFF ? 2 : 1;
        pos += codePoint.length;
    }
    return units;
}

std::size_t Utf8OffsetOfUtf16(std::string_view text, std::size_t units) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const DecodedCodePoint codePoint = CodePointAt(text, pos);
        const std::size_t size = codePoint.valid && codePoint.value > 0xFFFF ? 2 : 1;
        // Units that end inside a surrogate pair round down to its start. For an a followed by an
        // emoji of four bytes, 2 units give offset 1 and 3 units give 5; more units than the text
        // has give its end.
        if (size > units) {
            break;
        }
        units -= size;
        pos += codePoint.length;
    }
    return pos;
}

} // namespace zarvel::ui::unicode
