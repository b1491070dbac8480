// Tells a screen reader that starts after the program which window is
// active.
#pragma once

class QObject;

namespace zarvel::accessibility {

// Follows the event listeners on the accessibility bus through Qt's AT-SPI
// adaptor `qtAdaptor`, once it is registered.
void TellLateListenersTheActiveWindow(QObject* qtAdaptor);

} // namespace zarvel::accessibility
