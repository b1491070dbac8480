#include "wayland_compositor.h"

#include "wayland_socket.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

namespace zarvel::desktop {

namespace {

// Long enough for a compositor on a loaded machine, short enough that a
// compositor that hangs does not hold up the start noticeably. A healthy one
// answers within a few milliseconds (measured with weston and sway).
constexpr auto kAnswerTime = std::chrono::milliseconds(300);

// The Wayland client library is opened here only when there is a compositor
// to ask: linked into the program, it and libffi would be loaded at every
// start, on X11 too. Qt's Wayland platform opens the same library next.
class WaylandClientLibrary {
  public:
    WaylandClientLibrary() : handle_(dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL)) {}

    [[nodiscard]] bool Loaded() const {
        return connect && connectToFd && disconnect && getFd && flush && prepareRead &&
               cancelRead && readEvents && dispatchPending && marshalFlags && addListener &&
               destroy && getVersion && registryInterface && callbackInterface;
    }

    template <typename Function> Function* Find(const char* name) const {
        return handle_ == nullptr ? nullptr : reinterpret_cast<Function*>(dlsym(handle_, name));
    }

  private:
    void* handle_;

  public:
    decltype(&wl_display_connect) connect =
        Find<decltype(wl_display_connect)>("wl_display_connect");
    decltype(&wl_display_connect_to_fd) connectToFd =
        Find<decltype(wl_display_connect_to_fd)>("wl_display_connect_to_fd");
    decltype(&wl_display_disconnect) disconnect =
        Find<decltype(wl_display_disconnect)>("wl_display_disconnect");
    decltype(&wl_display_get_fd) getFd = Find<decltype(wl_display_get_fd)>("wl_display_get_fd");
    decltype(&wl_display_flush) flush = Find<decltype(wl_display_flush)>("wl_display_flush");
    decltype(&wl_display_prepare_read) prepareRead =
        Find<decltype(wl_display_prepare_read)>("wl_display_prepare_read");
    decltype(&wl_display_cancel_read) cancelRead =
        Find<decltype(wl_display_cancel_read)>("wl_display_cancel_read");
    decltype(&wl_display_read_events) readEvents =
        Find<decltype(wl_display_read_events)>("wl_display_read_events");
    decltype(&wl_display_dispatch_pending) dispatchPending =
        Find<decltype(wl_display_dispatch_pending)>("wl_display_dispatch_pending");
    decltype(&wl_proxy_marshal_flags) marshalFlags =
        Find<decltype(wl_proxy_marshal_flags)>("wl_proxy_marshal_flags");
    decltype(&wl_proxy_add_listener) addListener =
        Find<decltype(wl_proxy_add_listener)>("wl_proxy_add_listener");
    decltype(&wl_proxy_destroy) destroy = Find<decltype(wl_proxy_destroy)>("wl_proxy_destroy");
    decltype(&wl_proxy_get_version) getVersion =
        Find<decltype(wl_proxy_get_version)>("wl_proxy_get_version");
    const wl_interface* registryInterface = Find<const wl_interface>("wl_registry_interface");
    const wl_interface* callbackInterface = Find<const wl_interface>("wl_callback_interface");
};

void OnGlobal(void* offered, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        *static_cast<bool*>(offered) = true;
    }
}

void OnGlobalRemoved(void* /*offered*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

void OnDone(void* done, wl_callback* /*callback*/, uint32_t /*data*/) {
    *static_cast<bool*>(done) = true;
}

constexpr wl_callback_listener kCallbackListener{OnDone};

template <typename Listener> void (**Handlers(const Listener& listener))() {
    return reinterpret_cast<void (**)()>(const_cast<Listener*>(&listener));
}

constexpr const char* kNoAnswer = "did not answer";

// What wl_display_roundtrip() does, with a deadline: sends what is queued and
// dispatches what comes back until `done`. Returns why it stopped short, or
// nullptr.
const char* DispatchUntil(const WaylandClientLibrary& wayland, wl_display* display,
                          const bool& done, std::chrono::steady_clock::time_point deadline) {
    pollfd socket{wayland.getFd(display), 0, 0};
    while (!done) {
        while (wayland.prepareRead(display) != 0) {
            if (wayland.dispatchPending(display) < 0) {
                return "answered with something other than Wayland";
            }
            if (done) {
                return nullptr;
            }
        }
        const bool sent = wayland.flush(display) >= 0;
        if (!sent && errno != EAGAIN) {
            wayland.cancelRead(display);
            return "closed the connection";
        }
        socket.events = static_cast<short>(POLLIN | (sent ? 0 : POLLOUT));
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = left.count() > 0 ? poll(&socket, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wayland.cancelRead(display);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            return kNoAnswer;
        }
        if (!(socket.revents & (POLLIN | POLLHUP | POLLERR))) {
            wayland.cancelRead(display); // only room to send
            continue;
        }
        if (wayland.readEvents(display) < 0 || wayland.dispatchPending(display) < 0) {
            return errno == EPIPE || errno == ECONNRESET
                       ? "closed the connection"
                       : "answered with something other than Wayland";
        }
    }
    return nullptr;
}

// Once: the check runs once per start.
void SayWhyNot(const std::string& path, const char* why, bool outOfTime) {
    std::fprintf(stderr,
                 "zarvel-calc: the Wayland compositor at %s %s%s; starting as if it offered no "
                 "title bars\n",
                 path.c_str(), why,
                 outOfTime ? (" within " + std::to_string(kAnswerTime.count()) + " ms").c_str()
                           : "");
}

} // namespace

WaylandTitleBars AskWaylandCompositorAboutTitleBars() {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    const WaylandClientLibrary wayland;
    if (!wayland.Loaded()) {
        return WaylandTitleBars::kNoCompositor;
    }
    // A socket handed over by the parent is connected already; one named is
    // connected here, where the wait for it has an end.
    const bool handedOver = std::getenv("WAYLAND_SOCKET") != nullptr;
    const std::string path = handedOver ? "WAYLAND_SOCKET" : WaylandSocketPath();
    wl_display* display = nullptr;
    if (handedOver) {
        display = wayland.connect(nullptr);
    } else {
        const WaylandSocket socket = ConnectToWaylandSocket(path, deadline);
        if (socket.fd < 0) {
            if (socket.why != nullptr) {
                SayWhyNot(path, socket.why, true);
            }
            return WaylandTitleBars::kNoCompositor;
        }
        display = wayland.connectToFd(socket.fd);
        if (display == nullptr) {
            close(socket.fd);
        }
    }
    if (display == nullptr) {
        return WaylandTitleBars::kNoCompositor;
    }
    // What wl_display_get_registry() and wl_display_sync() of the protocol
    // header do, through the library opened here; the sync's callback comes
    // after every global.
    auto* displayProxy = reinterpret_cast<wl_proxy*>(display);
    const uint32_t version = wayland.getVersion(displayProxy);
    wl_proxy* registry = wayland.marshalFlags(displayProxy, WL_DISPLAY_GET_REGISTRY,
                                              wayland.registryInterface, version, 0, nullptr);
    wl_proxy* callback = wayland.marshalFlags(displayProxy, WL_DISPLAY_SYNC,
                                              wayland.callbackInterface, version, 0, nullptr);
    bool offered = false;
    bool done = false;
    const char* whyNot = "could not be asked";
    if (registry != nullptr && callback != nullptr) {
        wayland.addListener(registry, Handlers(kRegistryListener), &offered);
        wayland.addListener(callback, Handlers(kCallbackListener), &done);
        whyNot = DispatchUntil(wayland, display, done, deadline);
    }
    if (callback != nullptr) {
        wayland.destroy(callback);
    }
    if (registry != nullptr) {
        wayland.destroy(registry);
    }
    wayland.disconnect(display);
    if (whyNot != nullptr) {
        SayWhyNot(path, whyNot, whyNot == kNoAnswer);
        return WaylandTitleBars::kNoCompositor;
    }
    return offered ? WaylandTitleBars::kCompositorDrawn : WaylandTitleBars::kClientDrawn;
}

} // namespace zarvel::desktop
