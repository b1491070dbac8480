#include "announcer.h"

#include "form1.h"

#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>
#include <string>

namespace zarvel::win32 {
namespace {

// Not in the headers for Windows 7, which the program targets.
constexpr DWORD kLiveRegionChangedEvent = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;                     // LiveSetting's Polite
constexpr int kNotificationActionCompleted = 2; // NotificationKind_ActionCompleted
constexpr int kNotificationMostRecent = 3;      // NotificationProcessing_MostRecent

// The provider is only passed on, so it is held as the IUnknown it derives from.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

// UI Automation's functions, or null where the system lacks them.
struct UiAutomation {
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;
};

template <typename Function> Function Lookup(HMODULE module, const char* name) {
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

UiAutomation LoadUiAutomation() {
    // From the system folder only, never from beside the program.
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 32) {
        return {};
    }
    const std::wstring dll = std::wstring(path, length) + L"\\uiautomationcore.dll";
    HMODULE module = LoadLibraryW(dll.c_str()); // kept for the program's life
    if (module == nullptr) {
        return {};
    }
    UiAutomation functions;
    functions.hostProviderFromHwnd =
        Lookup<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd");
    functions.raiseNotificationEvent =
        Lookup<RaiseNotificationEvent>(module, "UiaRaiseNotificationEvent");
    if (functions.hostProviderFromHwnd == nullptr || functions.raiseNotificationEvent == nullptr) {
        FreeLibrary(module);
        return {};
    }
    return functions;
}

class ProviderReference {
  public:
    ProviderReference() = default;
    ProviderReference(const ProviderReference&) = delete;
    ProviderReference& operator=(const ProviderReference&) = delete;
    ~ProviderReference() {
        if (provider != nullptr) {
            provider->Release();
        }
    }
    IUnknown* provider = nullptr;
};

bool RaiseSystemNotification(HWND control, const wchar_t* text) {
    static const UiAutomation uiAutomation = LoadUiAutomation();
    if (uiAutomation.raiseNotificationEvent == nullptr) {
        return false;
    }
    ProviderReference host;
    if (FAILED(uiAutomation.hostProviderFromHwnd(control, &host.provider)) ||
        host.provider == nullptr) {
        return false;
    }
    BSTR display = SysAllocString(text);
    // One activity for every result: the newest replaces any not yet spoken.
    BSTR activity = SysAllocString(L"Zarvel.Direction");
    const bool raised =
        display != nullptr && activity != nullptr &&
        SUCCEEDED(uiAutomation.raiseNotificationEvent(host.provider, kNotificationActionCompleted,
                                                      kNotificationMostRecent, display, activity));
    SysFreeString(activity);
    SysFreeString(display);
    return raised;
}

bool MakeSystemLiveRegion(HWND control) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return false;
    }
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    const HRESULT result = services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT),
                                                 CHILDID_SELF, kLiveSettingProperty, polite);
    services->Release();
    return SUCCEEDED(result);
}

} // namespace

const AnnouncementSystem& SystemAnnouncements() {
    static const AnnouncementSystem system{&RaiseSystemNotification, &MakeSystemLiveRegion};
    return system;
}

void Announcer::Announce(HWND control, std::string_view text) noexcept {
    try {
        const std::wstring wide = WideFromUtf8(text);
        if (system_.raiseNotification(control, wide.c_str())) {
            return;
        }
        if (liveRegion_ == LiveRegion::NotTried) {
            liveRegion_ =
                system_.makePoliteLiveRegion(control) ? LiveRegion::Ready : LiveRegion::Refused;
        }
        if (liveRegion_ == LiveRegion::Ready) {
            NotifyWinEvent(kLiveRegionChangedEvent, control, OBJID_CLIENT, CHILDID_SELF);
        }
    } catch (...) {
        // Out of memory for the text: this result goes unannounced.
    }
}

} // namespace zarvel::win32
