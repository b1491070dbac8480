// The XSETTINGS property on arbitrary bytes, which any client of the X server
// may write: the parser must stay within them, and what it reads must read
// the same once written out again.
#include "xsettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace {

void Put(std::vector<unsigned char>& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void PutText(std::vector<unsigned char>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.resize((out.size() + 3) & ~std::size_t{3});
}

// The settings as a manager would write them, least significant byte first.
std::vector<unsigned char> Written(const zarvel::ui::XSettings& settings) {
    std::vector<unsigned char> out;
    Put(out, 0, 4);
    Put(out, settings.serial, 4);
    Put(out, static_cast<std::uint32_t>(settings.settings.size()), 4);
    for (const zarvel::ui::XSetting& setting : settings.settings) {
        Put(out, static_cast<std::uint32_t>(setting.value.index()), 1);
        Put(out, 0, 1);
        Put(out, static_cast<std::uint32_t>(setting.name.size()), 2);
        PutText(out, setting.name);
        Put(out, 0, 4);
        if (const auto* number = std::get_if<std::int32_t>(&setting.value)) {
            Put(out, static_cast<std::uint32_t>(*number), 4);
        } else if (const auto* text = std::get_if<std::string>(&setting.value)) {
            Put(out, static_cast<std::uint32_t>(text->size()), 4);
            PutText(out, *text);
        } else {
            const auto& colour = std::get<zarvel::ui::XSettingsColour>(setting.value);
            for (const std::uint16_t channel :
                 {colour.red, colour.blue, colour.green, colour.alpha}) {
                Put(out, channel, 2);
            }
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = zarvel::ui::ParseXSettings(std::span(data, size));
    if (!parsed) {
        return 0;
    }
    (void)zarvel::ui::XSettingsString(*parsed, "Net/ThemeName");
    // Each setting takes at least 12 bytes of the property.
    if (parsed->settings.size() > size / 12) {
        std::fprintf(stderr, "%zu settings from %zu bytes\n", parsed->settings.size(), size);
        std::abort();
    }
    const std::vector<unsigned char> written = Written(*parsed);
    const auto again = zarvel::ui::ParseXSettings(written);
    if (!again || again->serial != parsed->serial || again->settings != parsed->settings) {
        std::fprintf(stderr, "the settings read differently once written out\n");
        std::abort();
    }
    return 0;
}
