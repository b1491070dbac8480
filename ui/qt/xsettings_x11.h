// The desktop's theme name as X11 desktops publish it (Xfce, MATE, Cinnamon:
// XSETTINGS' Net/ThemeName), read from the X server without GTK and followed
// while the program runs.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace zarvel::desktop {

class XSettingsThemeWatch final : public QAbstractNativeEventFilter {
  public:
    using ThemeNameChanged = std::function<void(const std::optional<std::string>&)>;

    // Reads the theme name once and then tells each change of it; nothing
    // where the program does not run on X11. Needs the QGuiApplication.
    static std::unique_ptr<XSettingsThemeWatch> Start(ThemeNameChanged changed);
    ~XSettingsThemeWatch() override;
    XSettingsThemeWatch(const XSettingsThemeWatch&) = delete;
    XSettingsThemeWatch& operator=(const XSettingsThemeWatch&) = delete;

    // Nothing without a manager, or when its settings name no theme.
    const std::optional<std::string>& ThemeName() const { return themeName_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    XSettingsThemeWatch(xcb_connection_t* connection, xcb_window_t root, int screen,
                        ThemeNameChanged changed);
    bool IsOwnWindow(xcb_window_t window) const;
    std::optional<std::string> FollowOwner();
    std::optional<std::string> ReadThemeName() const;
    void Update(std::optional<std::string> themeName);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_window_t owner_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t settings_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
    std::optional<std::string> themeName_;
    ThemeNameChanged changed_;
};

} // namespace zarvel::desktop
