/*
 * Derives the compositor's socket path from the environment and opens a non-blocking stream
 * connection to it before a deadline. An empty path from the first function makes the second
 * return unconnected at once. A failure without a reason is reported as no compositor, one with a
 * reason as a compositor that did not answer; on success the caller has to close the descriptor.
 */
#include "wayland_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarvel::desktop {

std::string WaylandSocketPath() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') {
        name = "wayland-0";
    }
    if (name[0] == '/') {
        return name;
    }
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir == nullptr || *runtimeDir == '\0') {
        return {};
    }
    return std::string(runtimeDir) + '/' + name;
}

WaylandSocket ConnectToWaylandSocket(const std::string& path,
                                     std::chrono::steady_clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte must stay free for the terminating zero, which the zeroed address supplies: with a
    // sun_path of 108 bytes, a path of 107 fits and one of 108 is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return {};
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return {};
    }
    // A local connection is made at once or refused at once, except while the
    // listener's queue is full: then EAGAIN, and nothing to poll for but time.
    constexpr auto kRetryInterval = std::chrono::milliseconds(10);
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return {fd};
        }
        const int error = errno;
        if (error != EAGAIN && error != EINTR) {
            close(fd);
            return {}; // no socket, or nobody listening on it
        }
        // Checked after the attempt, so even a deadline already past gets one try.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            close(fd);
            return {-1, "took no connection"};
        }
        // Rounded up, since 0.4 ms cut to 0 would make the loop spin; with 25 ms left it sleeps
        // 10.
        const auto wait = std::min<std::chrono::steady_clock::duration>(left, kRetryInterval);
        poll(nullptr, 0,
             static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    }
}

} // namespace zarvel::desktop
