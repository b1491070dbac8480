// The one decision on what a coordinate box takes of a typed character or a
// paste. Every front end asks it before an insertion enters a box, so that a
// refused edit leaves the box and its undo history as they were.
#pragma once

#include <cstddef>
#include <string_view>

namespace zarvel::ui {

enum class InsertionKind {
    Typing, // one keystroke's text: goes in whole or not at all
    Paste,  // keeps its first characters that fit, up to its first line break
};

struct EditDecision {
    // A prefix of the inserted text: what goes in place of the selection.
    std::string_view insert;
    // Nothing changes: not the text, not the selection, not the undo history.
    bool refused = false;
    // Something the user gave was refused; Windows' edits beep for it.
    bool signal = false;
};

// What a box of `maxCharacters` user-perceived characters, holding `text`,
// takes of `inserted` (UTF-8) in place of the selection between the UTF-16
// offsets `selectionStart` and `selectionEnd` (as toolkits and browsers
// count; either order, each clamped to the text). Reads only as much of
// `inserted` as can fit, however long it is. A deletion is a paste of
// nothing; an edit is refused when what it leaves of the text would not fit
// the box (it took a joiner out of a character).
EditDecision DecideCoordinateEdit(std::string_view text, std::size_t selectionStart,
                                  std::size_t selectionEnd, std::string_view inserted,
                                  std::size_t maxCharacters, InsertionKind kind);

} // namespace zarvel::ui
