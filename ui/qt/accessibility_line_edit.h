// The accessible interface of the window's line edits: what a screen reader
// reads of a box and how dictation and voice control edit it.
#pragma once

#include <QString>

class QAccessibleInterface;
class QLineEdit;

namespace zarvel::accessibility {

// The box's coordinate limit, kept on the box; an edit of a box without one
// keeps only the line edit's own maximum length.
inline constexpr const char* kCoordinateLimitProperty = "zarvelCoordinateLimit";

QAccessibleInterface* AccessibleLineEdit(QLineEdit* edit);

} // namespace zarvel::accessibility
