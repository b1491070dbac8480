// Connecting to the Wayland compositor's socket without waiting on it for ever.
#pragma once

#include <chrono>
#include <string>

namespace zarvel::desktop {

// The socket path libwayland connects to: WAYLAND_DISPLAY (wayland-0 when it
// is unset) as it stands when absolute, else in XDG_RUNTIME_DIR. Empty where
// there is none to connect to.
std::string WaylandSocketPath();

struct WaylandSocket {
    int fd = -1;       // non-blocking; -1 when not connected
    const char* why{}; // when not connected and it was not for want of a compositor
};

// Connects to the socket at `path` by `deadline`. A compositor that is not
// there (no socket, nobody listening) is no compositor; one whose queue of
// connections stays full is one that does not answer.
WaylandSocket ConnectToWaylandSocket(const std::string& path,
                                     std::chrono::steady_clock::time_point deadline);

} // namespace zarvel::desktop
