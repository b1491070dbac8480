// The dark preference as read from gtk-3.0/settings.ini: what GTK's own
// settings files hold (comments, quotes, spaces, other groups, CRLF) and what
// the program makes of it; the portal's value as any client could send it;
// and which source has the say.
#include "colour_scheme_choice.h"
#include "portal_colour_scheme.h"

#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zarvel::desktop {

// For GoogleTest's messages.
static void PrintTo(ColourScheme scheme, std::ostream* out) {
    // Indexed by the scheme's numeric value, so the names must stand in the enumerators' order,
    // and a new scheme needs a name here too.
    constexpr const char* kNames[] = {"NoPreference", "Light", "Dark", "HighContrast",
                                      "HighContrastInverse"};
    *out << kNames[static_cast<int>(scheme)];
}

namespace {

// settings.ini in DIR holding CONTENTS; empty when it could not be written.
QString WriteSettingsFile(const QTemporaryDir& dir, const char* contents) {
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    // Empty contents write 0 bytes, which is no failure: the file then exists and is empty.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) < 0) {
        return {};
    }
    // The QFile closes as the function returns, which puts the contents on disk before a caller
    // reads them. The path is good for as long as the caller's QTemporaryDir, which deletes its
    // directory when destroyed.
    return path;
}

// One row of the table: the file's text and the scheme it should give. The name becomes part of
// the test's name.
struct SettingsCase {
    const char* name;
    const char* contents;
    ColourScheme expected;
};

// GoogleTest finds this by the argument's type and shows the case's name in its messages, where it
// would otherwise dump the struct's bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class GtkSettingsFileTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(GtkSettingsFileTest, GivesTheScheme) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteSettingsFile(dir, GetParam().contents);
    // Stops here when the file could not be written; otherwise a case expecting no preference
    // could pass without its contents ever being read.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(SchemeFromGtkSettingsFile(path), GetParam().expected);
}

// Short names for the tables below. None is a scheme, NoPreference, and not the same as
// std::nullopt, which the portal's table uses for a value that says nothing.
constexpr auto Dark = ColourScheme::Dark;
constexpr auto Light = ColourScheme::Light;
constexpr auto None = ColourScheme::NoPreference;
constexpr auto HighContrast = ColourScheme::HighContrast;
constexpr auto Inverse = ColourScheme::HighContrastInverse;

// A dark preference of 0 gives None, not Light; Light takes a theme name such as Adwaita. The two
// settings also combine: in group_twice the first [Settings] supplies the dark preference and the
// second the theme HighContrast, which together give Inverse, while the theme under [Other]
// between them is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, GtkSettingsFileTest,
    testing::Values(
        SettingsCase{"prefer_dark", "[Settings]\ngtk-application-prefer-dark-theme=1\n", Dark},
        SettingsCase{"spaces_true_crlf",
                     "[Settings]\r\ngtk-application-prefer-dark-theme = True \r\n", Dark},
        SettingsCase{"prefer_light", "[Settings]\ngtk-application-prefer-dark-theme=0\n", None},
        // GTK's booleans are true, false, 1 and 0.
        SettingsCase{"not_a_boolean", "[Settings]\ngtk-application-prefer-dark-theme=yes\n", None},
        SettingsCase{"comments",
                     "# written by the desktop\n[Settings]\n"
                     "#gtk-application-prefer-dark-theme=1\n"
                     "# gtk-theme-name=Adwaita-dark\n; gtk-theme-name=HighContrast\n",
                     None},
        SettingsCase{"quoted_theme", "[Settings]\ngtk-theme-name = \"Adwaita-dark\"\n", Dark},
        SettingsCase{"light_theme",
                     "[Settings]\ngtk-font-name=Cantarell 11\n"
                     "gtk-theme-name=Adwaita\n",
                     Light},
        SettingsCase{"other_group",
                     "[Other]\ngtk-application-prefer-dark-theme=1\n"
                     "[Settings]\ngtk-theme-name=Adwaita\n",
                     Light},
        SettingsCase{"no_group", "gtk-application-prefer-dark-theme=1\n", None},
        SettingsCase{"group_name_is_case_sensitive",
                     "[settings]\ngtk-application-prefer-dark-theme=1\n", None},
        SettingsCase{"group_twice",
                     "[Settings]\ngtk-application-prefer-dark-theme=1\n"
                     "[Other]\ngtk-theme-name=Adwaita\n[Settings]\ngtk-theme-name=HighContrast\n",
                     Inverse},
        SettingsCase{"last_of_a_key_wins",
                     "[Settings]\ngtk-application-prefer-dark-theme=1\n"
                     "gtk-application-prefer-dark-theme=0\n",
                     None},
        SettingsCase{"unreadable_line_passed_over",
                     "[Settings]\nnot a setting\ngtk-application-prefer-dark-theme=1\n", Dark},
        SettingsCase{"dark_preference_over_theme",
                     "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n",
                     Dark},
        SettingsCase{"high_contrast", "[Settings]\ngtk-theme-name=HighContrast\n", HighContrast},
        SettingsCase{"inverse_stays_inverse",
                     "[Settings]\ngtk-theme-name=HighContrastInverse\n"
                     "gtk-application-prefer-dark-theme=1\n",
                     Inverse},
        SettingsCase{"empty", "", None}),
    [](const testing::TestParamInfo<SettingsCase>& param) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must be
        // unique within the suite.
        return std::string(param.param.name);
    });

TEST(GtkSettingsFile, MissingFileHasNoPreference) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory is new and nothing was written into it, so the path names no file. The outcome
    // is the same as for an empty file.
    EXPECT_EQ(SchemeFromGtkSettingsFile(dir.filePath(QStringLiteral("settings.ini"))), None);
}

// What each source states in one case. An empty gtkTheme or a portal of None leaves the say to the
// others. For xsettingsTheme, std::nullopt means no value at all, while "" is a value that names
// no theme. settingsFile is the file's contents, not its path.
struct SourcesCase {
    const char* name;
    const char* gtkTheme;
    ColourScheme portal;
    std::optional<std::string_view> xsettingsTheme;
    const char* settingsFile;
    ColourScheme expected;
};

void PrintTo(const SourcesCase& c, std::ostream* out) {
    *out << c.name;
}

class SchemeSourcesTest : public testing::TestWithParam<SourcesCase> {};

// Which source has the say when several state a preference.
TEST_P(SchemeSourcesTest, FollowsGtksOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is written even when the case has no settings, so "" stands for an empty file and
    // not for a missing one.
    const QString path = WriteSettingsFile(dir, GetParam().settingsFile);
    ASSERT_FALSE(path.isEmpty());
    SchemeSources sources;
    sources.gtkTheme = QString::fromUtf8(GetParam().gtkTheme);
    sources.portal = GetParam().portal;
    // Without a value the member is left as SchemeSources sets it up.
    if (GetParam().xsettingsTheme) {
        const std::string_view theme = *GetParam().xsettingsTheme;
        // The length is passed along because a NUL may be part of the name: taken as a C string,
        // "Adwaita\0-dark" would end after 7 of its 13 bytes and the case would test plain
        // Adwaita.
        sources.xsettingsTheme = QString::fromUtf8(theme.data(), std::ssize(theme));
    }
    sources.gtkSettingsFile = path;
    EXPECT_EQ(SchemeFrom(sources), GetParam().expected);
}

using namespace std::string_view_literals;

constexpr auto kDarkFile = "[Settings]\ngtk-application-prefer-dark-theme=1\n";

// The rows go down the order of precedence. In the first, three sources say dark and gtkTheme
// alone decides for Light; in the second the portal overrules what is left. After that XSETTINGS
// and the file work together: the XSETTINGS theme replaces the file's theme name, but the file's
// dark preference still applies, so HighContrast with kDarkFile gives Inverse.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeSourcesTest,
    testing::Values(
        SourcesCase{"gtk_theme_over_all", "Adwaita", Dark, "Adwaita-dark", kDarkFile, Light},
        SourcesCase{"portal_over_xsettings", "", Light, "Adwaita-dark", kDarkFile, Light},
        SourcesCase{"xsettings_without_portal", "", None, "Adwaita-dark", "", Dark},
        SourcesCase{"xsettings_theme_over_files_theme", "", None, "Adwaita",
                    "[Settings]\ngtk-theme-name=Adwaita-dark\n", Light},
        SourcesCase{"files_dark_preference_still_counts", "", None, "Adwaita", kDarkFile, Dark},
        SourcesCase{"files_dark_preference_inverts_high_contrast", "", None, "HighContrast",
                    kDarkFile, Inverse},
        SourcesCase{"xsettings_high_contrast", "", None, "HighContrast", "", HighContrast},
        SourcesCase{"xsettings_empty_name", "", None, "", kDarkFile, Dark},
        SourcesCase{"no_xsettings_manager", "", None, std::nullopt, kDarkFile, Dark},
        // A theme name is all of its bytes: with a NUL inside it names no
        // theme there is, however it ends, and the file's preference still
        // counts.
        SourcesCase{"xsettings_name_with_nul", "", None, "Adwaita\0-dark"sv, "", Light},
        SourcesCase{"xsettings_name_with_nul_before_variant", "", None, "Adwaita\0:dark"sv, "",
                    Light},
        SourcesCase{"xsettings_name_with_nul_and_files_dark_preference", "", None,
                    "Adwaita\0-dark"sv, kDarkFile, Dark},
        SourcesCase{"none", "", None, std::nullopt, "", None}),
    [](const testing::TestParamInfo<SourcesCase>& param) { return std::string(param.param.name); });

// An expected None means that the portal stated no preference; std::nullopt means that the value
// could not be taken as a statement at all.
struct PortalValueCase {
    const char* name;
    QVariant value;
    std::optional<ColourScheme> expected;
};

void PrintTo(const PortalValueCase& c, std::ostream* out) {
    *out << c.name;
}

// Wraps the value as a D-Bus variant. Calling it on its own result gives a variant inside a
// variant, as in_two_variants needs.
QVariant InVariant(const QVariant& value) {
    return QVariant::fromValue(QDBusVariant(value));
}

class PortalValueTest : public testing::TestWithParam<PortalValueCase> {};

// Only the uint32 the portal documents says anything; a value of another
// type, which a portal never sends, is no word on the scheme.
TEST_P(PortalValueTest, ReadsOnlyAUint32) {
    EXPECT_EQ(SchemeFromPortalValue(GetParam().value), GetParam().expected);
}

// The C++ type of each literal is what is tested: 1U is stored as an unsigned int and reads as
// Dark, while 1, true and the uchar 1 hold the same number in other types and give std::nullopt. A
// number without a meaning, 7U, is still of the right type and therefore gives None.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalValueTest,
    testing::Values(PortalValueCase{"dark", InVariant(1U), Dark},
                    PortalValueCase{"light", InVariant(2U), Light},
                    PortalValueCase{"no_preference", InVariant(0U), None},
                    PortalValueCase{"unknown_number", InVariant(7U), None},
                    PortalValueCase{"in_two_variants", InVariant(InVariant(1U)), Dark},
                    PortalValueCase{"text", InVariant(QStringLiteral("1")), std::nullopt},
                    PortalValueCase{"signed", InVariant(1), std::nullopt},
                    PortalValueCase{"byte", InVariant(QVariant::fromValue<uchar>(1)), std::nullopt},
                    PortalValueCase{"boolean", InVariant(true), std::nullopt},
                    PortalValueCase{"nothing", InVariant(QVariant()), std::nullopt}),
    [](const testing::TestParamInfo<PortalValueCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace zarvel::desktop
