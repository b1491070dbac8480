#include "coordinate_edit.h"

#include "coordinate_text.h"
#include "unicode_text.h"

#include <algorithm>
#include <string>

namespace zarvel::ui {
namespace {

// Whether `text` could stand in a box of `maxCharacters` as it is.
bool Fits(std::string_view text, std::size_t maxCharacters) {
    return FittingInsertion({}, 0, 0, text, maxCharacters).size() == text.size();
}

} // namespace

EditDecision DecideCoordinateEdit(std::string_view text, std::size_t selectionStart,
                                  std::size_t selectionEnd, std::string_view inserted,
                                  std::size_t maxCharacters, InsertionKind kind) {
    const std::size_t from = std::min(selectionStart, selectionEnd);
    const std::size_t to = std::max(selectionStart, selectionEnd);
    const std::size_t fromByte = unicode::Utf8OffsetOfUtf16(text, from);
    const std::size_t toByte = unicode::Utf8OffsetOfUtf16(text, to);
    const std::string_view kept = FittingInsertion(text, fromByte, toByte, inserted, maxCharacters);
    EditDecision decision{kept};
    const bool replacesNothing = fromByte == toByte;
    switch (kind) {
    case InsertionKind::Typing:
        // A character cut down would be another character than the one typed.
        decision.refused = kept.size() != inserted.size();
        decision.signal = decision.refused;
        break;
    case InsertionKind::Paste:
        // A paste of which nothing fits still replaces a selection.
        decision.refused = kept.empty() && replacesNothing;
        decision.signal = decision.refused && !inserted.empty();
        break;
    }
    // Taking out part of a character (a joiner between emoji) can leave more
    // characters than the box holds: such an edit is refused whole.
    if (!decision.refused && kept.empty() && !replacesNothing) {
        std::string rest(text.substr(0, fromByte));
        rest.append(text.substr(toByte));
        decision.refused = !Fits(rest, maxCharacters);
        decision.signal = decision.refused;
    }
    if (decision.refused) {
        decision.insert = {};
    }
    return decision;
}

} // namespace zarvel::ui
