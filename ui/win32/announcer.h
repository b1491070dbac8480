// Tells assistive technology about a new result without moving the focus:
// UI Automation's notification where the system has it (Windows 10 1709 and
// later), else the box as a polite live region (Windows 8 and later), else
// nothing. Every failure is silent: the window works the same without them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <string_view>
#include <windows.h>

namespace zarvel::win32 {

// The system calls that can be missing or refused; tests replace them.
struct AnnouncementSystem {
    // Raises UI Automation's notification with `text` on the control's
    // provider, so that only the newest of a burst is spoken; false when the
    // system has none or it failed.
    bool (*raiseNotification)(HWND control, const wchar_t* text);
    // Marks the control as a polite live region; false when refused.
    bool (*makePoliteLiveRegion)(HWND control);
};

// What this system offers: UI Automation is looked up at run time, as
// Windows 7 lacks the notification.
const AnnouncementSystem& SystemAnnouncements();

class Announcer {
  public:
    explicit Announcer(const AnnouncementSystem& system) : system_(system) {}

    // Presents the control's new text (UTF-8); throws nothing.
    void Announce(HWND control, std::string_view text) noexcept;

  private:
    enum class LiveRegion { NotTried, Ready, Refused };

    const AnnouncementSystem& system_;
    LiveRegion liveRegion_ = LiveRegion::NotTried; // marked once, when first needed
};

} // namespace zarvel::win32
