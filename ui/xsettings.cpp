#include "xsettings.h"

#include <cstddef>

namespace zarvel::ui {

namespace {

enum class SettingType : unsigned char { Integer = 0, String = 1, Colour = 2 };

// Reads the property front to back; every read checks what is left, so a
// length from the property never reaches past its end.
class Reader {
  public:
    Reader(std::span<const unsigned char> bytes, bool mostSignificantFirst)
        : bytes_(bytes), msbFirst_(mostSignificantFirst) {}

    bool Skip(std::size_t count) {
        if (count > bytes_.size() - at_) {
            return false;
        }
        at_ += count;
        return true;
    }

    std::optional<std::uint32_t> Number(std::size_t width) {
        if (width > bytes_.size() - at_) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t index = msbFirst_ ? i : width - 1 - i;
            value = (value << 8) | bytes_[at_ + index];
        }
        at_ += width;
        return value;
    }

    // Text of the given length, padded to a multiple of four bytes.
    std::optional<std::string> Text(std::uint32_t length) {
        // Compared before padding: a length near 2^32 would wrap round to a
        // small padded one where std::size_t has 32 bits.
        const std::size_t left = bytes_.size() - at_;
        if (length > left) {
            return std::nullopt;
        }
        const std::size_t padded = (std::size_t{length} + 3) / 4 * 4;
        if (padded > left) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += padded;
        return text;
    }

  private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
    bool msbFirst_;
};

std::optional<XSetting> ReadSetting(Reader& reader) {
    const auto type = reader.Number(1);
    const bool unused = reader.Skip(1);
    const auto nameLength = reader.Number(2);
    if (!type || !unused || !nameLength) {
        return std::nullopt;
    }
    auto name = reader.Text(*nameLength);
    // The serial of the manager's last change to this setting.
    if (!name || !reader.Number(4)) {
        return std::nullopt;
    }
    XSetting setting{std::move(*name), std::int32_t{0}};
    switch (static_cast<SettingType>(*type)) {
    case SettingType::Integer: {
        const auto value = reader.Number(4);
        if (!value) {
            return std::nullopt;
        }
        setting.value = static_cast<std::int32_t>(*value);
        return setting;
    }
    case SettingType::String: {
        const auto length = reader.Number(4);
        auto text = length ? reader.Text(*length) : std::nullopt;
        if (!text) {
            return std::nullopt;
        }
        setting.value = std::move(*text);
        return setting;
    }
    case SettingType::Colour: {
        // Stored as red, blue, green, alpha.
        const auto red = reader.Number(2);
        const auto blue = reader.Number(2);
        const auto green = reader.Number(2);
        const auto alpha = reader.Number(2);
        if (!red || !blue || !green || !alpha) {
            return std::nullopt;
        }
        setting.value =
            XSettingsColour{static_cast<std::uint16_t>(*red), static_cast<std::uint16_t>(*green),
                            static_cast<std::uint16_t>(*blue), static_cast<std::uint16_t>(*alpha)};
        return setting;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<XSettings> ParseXSettings(std::span<const unsigned char> property) {
    if (property.empty() || property[0] > 1) {
        return std::nullopt;
    }
    // The first byte names the byte order: 0 least significant first, 1 most.
    Reader reader(property, property[0] == 1);
    XSettings result;
    const bool header = reader.Skip(4);
    const auto serial = reader.Number(4);
    const auto count = reader.Number(4);
    if (!header || !serial || !count) {
        return std::nullopt;
    }
    result.serial = *serial;
    // No reserve for the count: it comes from the property, and a setting
    // takes at least 12 bytes, so the loop ends where the bytes do.
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto setting = ReadSetting(reader);
        if (!setting) {
            return std::nullopt;
        }
        result.settings.push_back(std::move(*setting));
    }
    return result;
}

std::optional<std::string> XSettingsString(const XSettings& settings, std::string_view name) {
    // A manager writes each name once; should one appear twice, the last counts.
    std::optional<std::string> found;
    for (const XSetting& setting : settings.settings) {
        if (setting.name == name) {
            const auto* text = std::get_if<std::string>(&setting.value);
            found = text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
        }
    }
    return found;
}

} // namespace zarvel::ui
