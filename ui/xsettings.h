// The settings an XSETTINGS manager (Xfce's, MATE's, Cinnamon's, xsettingsd)
// publishes to X11 programs: the _XSETTINGS_SETTINGS property of the window
// that owns the screen's _XSETTINGS_S<screen> selection. Reading it from the
// X server is the front end's part; this only reads the property's bytes,
// which any program on the display may have written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarvel::ui {

struct XSettingsColour {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0;
    friend bool operator==(const XSettingsColour&, const XSettingsColour&) = default;
};

struct XSetting {
    std::string name;
    std::variant<std::int32_t, std::string, XSettingsColour> value;
    friend bool operator==(const XSetting&, const XSetting&) = default;
};

struct XSettings {
    std::uint32_t serial = 0;
    std::vector<XSetting> settings;
};

// The settings in a property's bytes, in either byte order; nothing at all
// when any part of it is cut short or of an unknown type, as GTK does.
std::optional<XSettings> ParseXSettings(std::span<const unsigned char> property);

// The value of a string setting such as "Net/ThemeName", if it is there.
std::optional<std::string> XSettingsString(const XSettings& settings, std::string_view name);

} // namespace zarvel::ui
