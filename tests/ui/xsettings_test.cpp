// The XSETTINGS property as managers write it, in both byte orders, and as a
// broken or hostile client might leave it: whatever is cut short or unknown
// gives no settings rather than some of them.
#include "xsettings.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarvel::ui {

// GoogleTest finds this through the namespace of its argument, so it stands outside the unnamed
// namespace. It prints the name alone: when just a value differs, both lists in a failure message
// look alike and the value has to be looked up in the case.
static void PrintTo(const XSetting& setting, std::ostream* out) {
    *out << setting.name;
}

namespace {

using namespace std::string_view_literals;

// One property and what must come of it. The bytes are views into string literals, which live as
// long as the program, so cases may be copied freely.
struct PropertyCase {
    const char* name;
    // Written with the sv suffix, which takes the literal's full length; built from a plain char
    // pointer the view would end at the first NUL, often the very first byte.
    std::string_view bytes;
    // Nothing where the property must be refused as a whole.
    std::optional<std::vector<XSetting>> settings;
    // Compared only when the property is accepted, so the refused cases leave it out.
    std::uint32_t serial = 0;
};

// Names the case in test listings and failures, in place of a dump of the struct's bytes.
void PrintTo(const PropertyCase& c, std::ostream* out) {
    *out << c.name;
}

// The three kinds of setting, as xsettingsd writes them on a little-endian
// machine: the theme's name, the DPI (96 × 1024) and a colour.
constexpr std::string_view kLeastFirst = "\0\0\0\0"
                                         "\7\0\0\0"
                                         "\3\0\0\0"
                                         "\1\0\x0d\0"
                                         "Net/ThemeName\0\0\0"
                                         "\0\0\0\0"
                                         "\x0c\0\0\0"
                                         "Adwaita-dark"
                                         "\0\0\7\0"
                                         "Xft/DPI\0"
                                         "\0\0\0\0"
                                         "\0\x80\1\0"
                                         "\2\0\x0a\0"
                                         "Gtk/Accent\0\0"
                                         "\0\0\0\0"
                                         "\x11\x11\x22\x22\x33\x33\xff\xff"sv;

// The same settings with the first byte 1 and the bytes of each multi-byte number turned round:
// 98304 is 0x00018000, so "\0\1\x80\0" here and "\0\x80\1\0" above. Type bytes, names and padding
// stay where they are, and so do the colour's bytes, since both halves of each of its numbers are
// equal.
constexpr std::string_view kMostFirst = "\1\0\0\0"
                                        "\0\0\0\7"
                                        "\0\0\0\3"
                                        "\1\0\0\x0d"
                                        "Net/ThemeName\0\0\0"
                                        "\0\0\0\0"
                                        "\0\0\0\x0c"
                                        "Adwaita-dark"
                                        "\0\0\0\7"
                                        "Xft/DPI\0"
                                        "\0\0\0\0"
                                        "\0\1\x80\0"
                                        "\2\0\0\x0a"
                                        "Gtk/Accent\0\0"
                                        "\0\0\0\0"
                                        "\x11\x11\x22\x22\x33\x33\xff\xff"sv;

// What both byte orders must give. The colour's second and third numbers are 0x2222 and 0x3333 in
// the property but change places here, so a reader that filled the fields in the order of the
// bytes would fail.
const std::vector<XSetting> kThree = {
    {"Net/ThemeName", std::string("Adwaita-dark")},
    {"Xft/DPI", std::int32_t{98304}},
    {"Gtk/Accent", XSettingsColour{0x1111, 0x3333, 0x2222, 0xffff}},
};

class XSettingsPropertyTest : public testing::TestWithParam<PropertyCase> {};

// Runs one property through the parser; a refused one is done once both sides agree that there is
// nothing.
TEST_P(XSettingsPropertyTest, ReadsOrRefuses) {
    const std::string_view bytes = GetParam().bytes;
    // The span covers exactly the view's bytes, without the literal's closing NUL, so a case cut
    // short really ends where it says. Unsigned bytes keep values such as 0xff from turning
    // negative.
    const auto parsed = ParseXSettings(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    // An assertion rather than an expectation: past this line an accepted property is known to
    // have expected settings, which makes the dereference below valid.
    ASSERT_EQ(parsed.has_value(), GetParam().settings.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->serial, GetParam().serial);
        // Compares number and order as well as contents.
        EXPECT_EQ(parsed->settings, *GetParam().settings);
    }
}

// The cuts are counted from the start. The header takes 12 bytes, type and name length end at 16,
// the name's 13 letters at 29, its padding at 32, the setting's serial at 36 and the text's length
// at 40. So 40 bytes promise twelve letters and hold none, and 30 bytes stop after the first of
// three padding bytes. The serial of no_settings, "\0\0\1\0", is 256 only when read most
// significant byte first; the other way it would be 65536.
INSTANTIATE_TEST_SUITE_P(
    Cases, XSettingsPropertyTest,
    testing::Values(
        PropertyCase{"least_significant_first", kLeastFirst, kThree, 7},
        PropertyCase{"most_significant_first", kMostFirst, kThree, 7},
        PropertyCase{"no_settings",
                     "\1\0\0\0"
                     "\0\0\1\0"
                     "\0\0\0\0"sv,
                     std::vector<XSetting>{}, 256},
        // A name of four bytes takes no padding; an empty text none either.
        PropertyCase{"unpadded_name_and_empty_text",
                     "\0\0\0\0"
                     "\0\0\0\0"
                     "\2\0\0\0"
                     "\1\0\4\0"
                     "Abcd"
                     "\0\0\0\0"
                     "\0\0\0\0"
                     "\0\0\4\0"
                     "Efgh"
                     "\0\0\0\0"
                     "\xff\xff\xff\xff"sv,
                     std::vector<XSetting>{{"Abcd", std::string()}, {"Efgh", std::int32_t{-1}}}, 0},
        // A text is all of its length, a NUL inside it included: cut at the
        // NUL, "Adwaita\0-dark" would read as another theme's name.
        PropertyCase{"text_with_a_nul_inside",
                     "\0\0\0\0"
                     "\0\0\0\0"
                     "\1\0\0\0"
                     "\1\0\x0d\0"
                     "Net/ThemeName\0\0\0"
                     "\0\0\0\0"
                     "\x0d\0\0\0"
                     "Adwaita\0-dark\0\0\0"sv,
                     std::vector<XSetting>{{"Net/ThemeName", std::string("Adwaita\0-dark"sv)}}, 0},
        PropertyCase{"empty", ""sv, std::nullopt},
        PropertyCase{"header_cut_short",
                     "\0\0\0\0"
                     "\7\0\0\0"
                     "\3\0"sv,
                     std::nullopt},
        PropertyCase{"cut_in_a_text", kLeastFirst.substr(0, 40), std::nullopt},
        PropertyCase{"cut_in_a_colour", kLeastFirst.substr(0, kLeastFirst.size() - 1),
                     std::nullopt},
        PropertyCase{"cut_in_the_padding", kMostFirst.substr(0, 30), std::nullopt},
        PropertyCase{"more_settings_counted_than_there_are",
                     "\0\0\0\0"
                     "\0\0\0\0"
                     "\xff\xff\xff\xff"
                     "\0\0\4\0"
                     "Abcd"
                     "\0\0\0\0"
                     "\1\0\0\0"sv,
                     std::nullopt},
        PropertyCase{"unknown_byte_order",
                     "\2\0\0\0"
                     "\0\0\0\0"
                     "\0\0\0\0"sv,
                     std::nullopt},
        PropertyCase{"unknown_type",
                     "\0\0\0\0"
                     "\0\0\0\0"
                     "\1\0\0\0"
                     "\3\0\4\0"
                     "Abcd"
                     "\0\0\0\0"
                     "\1\0\0\0"sv,
                     std::nullopt},
        PropertyCase{"text_longer_than_the_property",
                     "\0\0\0\0"
                     "\0\0\0\0"
                     "\1\0\0\0"
                     "\1\0\4\0"
                     "Abcd"
                     "\0\0\0\0"
                     "\xff\xff\xff\xff"
                     "Efgh"sv,
                     std::nullopt},
        PropertyCase{"name_longer_than_the_property",
                     "\1\0\0\0"
                     "\0\0\0\0"
                     "\0\0\0\1"
                     "\1\0\xff\xff"
                     "Abcd"sv,
                     std::nullopt}));

// Looks names up in settings built by hand, without the parser.
TEST(XSettingsString, FindsTextOnly) {
    const XSettings settings{1,
                             {{"Net/ThemeName", std::string("Adwaita")},
                              {"Net/IconThemeName", std::int32_t{3}},
                              {"Net/ThemeName", std::string("HighContrast")}}};
    // A manager writes each name once; of two, the later is the newer.
    EXPECT_EQ(XSettingsString(settings, "Net/ThemeName"), "HighContrast");
    // The name is there but holds a number, which counts as no text and is not converted.
    EXPECT_EQ(XSettingsString(settings, "Net/IconThemeName"), std::nullopt);
    // A name that is absent gives the same answer as one of the wrong kind.
    EXPECT_EQ(XSettingsString(settings, "Gtk/FontName"), std::nullopt);
}

} // namespace
} // namespace zarvel::ui
