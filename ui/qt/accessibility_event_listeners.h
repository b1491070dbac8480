// Closes a gap in Qt's AT-SPI adaptor through which a screen reader's event
// listeners can go unseen.
#pragma once

class QObject;

namespace zarvel::accessibility {

// Has Qt's adaptor, once registered, read the screen readers' event
// listeners again.
void RereadEventListeners(QObject* qtAdaptor);

} // namespace zarvel::accessibility
