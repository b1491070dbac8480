// The window's labels for assistive technology: text or a named picture, and
// the boxes a caption labels.
#pragma once

class QAccessibleInterface;
class QLabel;

namespace zarvel::accessibility {

QAccessibleInterface* AccessibleLabel(QLabel* label);

} // namespace zarvel::accessibility
