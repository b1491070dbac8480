// Follows the desktop's accessibility status, so that a screen reader started
// after the program still finds it.
#pragma once

namespace zarvel::accessibility {

// Where Qt talks AT-SPI; once per process, after the application exists.
void FollowAccessibilityStatus();

} // namespace zarvel::accessibility
