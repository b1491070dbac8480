// Bounds what AT-SPI clients ask of Qt's own request handlers, before Qt
// sees it.
#pragma once

namespace zarvel::accessibility {

// Where Qt talks AT-SPI; once per process, after the application exists.
void GuardAtSpiRequests();

} // namespace zarvel::accessibility
