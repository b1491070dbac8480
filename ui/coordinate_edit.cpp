#include "coordinate_edit.h"

#include "coordinate_text.h"
#include "unicode_text.h"

#include <algorithm>

namespace zarvel::ui {

EditDecision DecideCoordinateEdit(std::string_view text, std::size_t selectionStart,
                                  std::size_t selectionEnd, std::string_view inserted,
                                  std::size_t maxCharacters, InsertionKind kind) {
    const std::size_t from = std::min(selectionStart, selectionEnd);
    const std::size_t to = std::max(selectionStart, selectionEnd);
    const std::string_view kept = FittingInsertionAtUtf16(text, from, to, inserted, maxCharacters);
    EditDecision decision{kept};
    switch (kind) {
    case InsertionKind::Typing:
        // A character cut down would be another character than the one typed.
        decision.refused = kept.size() != inserted.size();
        decision.signal = decision.refused;
        break;
    case InsertionKind::Paste: {
        // A paste of which nothing fits still replaces a selection.
        const bool replacesNothing =
            unicode::Utf8OffsetOfUtf16(text, from) == unicode::Utf8OffsetOfUtf16(text, to);
        decision.refused = kept.empty() && replacesNothing;
        decision.signal = decision.refused && !inserted.empty();
        break;
    }
    }
    if (decision.refused) {
        decision.insert = {};
    }
    return decision;
}

} // namespace zarvel::ui
