#include "wayland_compositor.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

namespace zarvel::desktop {

namespace {

// The Wayland client library is opened here only when there is a compositor
// to ask: linked into the program, it and libffi would be loaded at every
// start, on X11 too. Qt's Wayland platform opens the same library next.
class WaylandClientLibrary {
  public:
    WaylandClientLibrary() : handle_(dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL)) {}

    [[nodiscard]] bool Loaded() const {
        return connect && disconnect && roundtrip && marshalFlags && addListener && destroy &&
               getVersion && registryInterface;
    }

    template <typename Function> Function* Find(const char* name) const {
        return handle_ == nullptr ? nullptr : reinterpret_cast<Function*>(dlsym(handle_, name));
    }

  private:
    void* handle_;

  public:
    decltype(&wl_display_connect) connect =
        Find<decltype(wl_display_connect)>("wl_display_connect");
    decltype(&wl_display_disconnect) disconnect =
        Find<decltype(wl_display_disconnect)>("wl_display_disconnect");
    decltype(&wl_display_roundtrip) roundtrip =
        Find<decltype(wl_display_roundtrip)>("wl_display_roundtrip");
    decltype(&wl_proxy_marshal_flags) marshalFlags =
        Find<decltype(wl_proxy_marshal_flags)>("wl_proxy_marshal_flags");
    decltype(&wl_proxy_add_listener) addListener =
        Find<decltype(wl_proxy_add_listener)>("wl_proxy_add_listener");
    decltype(&wl_proxy_destroy) destroy = Find<decltype(wl_proxy_destroy)>("wl_proxy_destroy");
    decltype(&wl_proxy_get_version) getVersion =
        Find<decltype(wl_proxy_get_version)>("wl_proxy_get_version");
    const wl_interface* registryInterface = Find<const wl_interface>("wl_registry_interface");
};

void OnGlobal(void* offered, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        *static_cast<bool*>(offered) = true;
    }
}

void OnGlobalRemoved(void* /*offered*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

} // namespace

WaylandTitleBars AskWaylandCompositorAboutTitleBars() {
    const WaylandClientLibrary wayland;
    if (!wayland.Loaded()) {
        return WaylandTitleBars::kNoCompositor;
    }
    wl_display* display = wayland.connect(nullptr);
    if (display == nullptr) {
        return WaylandTitleBars::kNoCompositor;
    }
    // What wl_display_get_registry() and wl_registry_add_listener() of the
    // protocol header do, through the library opened here.
    auto* displayProxy = reinterpret_cast<wl_proxy*>(display);
    wl_proxy* registry =
        wayland.marshalFlags(displayProxy, WL_DISPLAY_GET_REGISTRY, wayland.registryInterface,
                             wayland.getVersion(displayProxy), 0, nullptr);
    bool offered = false;
    bool answered = false;
    if (registry != nullptr) {
        wayland.addListener(
            registry,
            reinterpret_cast<void (**)()>(const_cast<wl_registry_listener*>(&kRegistryListener)),
            &offered);
        answered = wayland.roundtrip(display) >= 0;
        wayland.destroy(registry);
    }
    wayland.disconnect(display);
    if (!answered) {
        return WaylandTitleBars::kNoCompositor;
    }
    return offered ? WaylandTitleBars::kCompositorDrawn : WaylandTitleBars::kClientDrawn;
}

} // namespace zarvel::desktop
