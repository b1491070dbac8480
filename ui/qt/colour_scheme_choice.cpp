#include "colour_scheme_choice.h"

#include <QChar>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace zarvel::desktop {

namespace {

bool IsTrue(const QString& value) {
    return value == QLatin1String("1") ||
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The two settings of gtk-3.0/settings.ini that choose light or dark.
struct GtkSettings {
    bool preferDark = false;
    QString themeName;
};

GtkSettings ReadGtkSettingsFile(const QString& path) {
    // A GTK key file, read as INI: groups, quoted values and spaces around '='
    // read the same, and a '#' comment is a key that matches nothing. A line
    // QSettings cannot read is passed over; the rest of the file still counts.
    const QSettings settings(path, QSettings::IniFormat);
    const auto text = [&settings](QAnyStringView key) {
        const QVariant value = settings.value(key);
        // An unquoted comma makes a list: the text as written.
        return value.metaType() == QMetaType::fromType<QStringList>()
                   ? value.toStringList().join(QLatin1Char(','))
                   : value.toString();
    };
    return {IsTrue(text(u"Settings/gtk-application-prefer-dark-theme")),
            text(u"Settings/gtk-theme-name")};
}

ColourScheme SchemeFromGtkSettings(const GtkSettings& gtk) {
    const ColourScheme fromThemeName = SchemeFromGtkThemeName(gtk.themeName);
    if (gtk.preferDark && fromThemeName == ColourScheme::HighContrast) {
        return ColourScheme::HighContrastInverse;
    }
    if (gtk.preferDark && fromThemeName != ColourScheme::HighContrastInverse) {
        return ColourScheme::Dark;
    }
    return fromThemeName;
}

} // namespace

ColourScheme SchemeFromGtkThemeName(const QString& theme) {
    if (theme.isEmpty()) {
        return ColourScheme::NoPreference;
    }
    // A name is all of its characters: one with a NUL inside names no theme
    // there is, whatever follows the NUL.
    if (theme.contains(QChar(u'\0'))) {
        return ColourScheme::Light;
    }
    const QString name = theme.section(QLatin1Char(':'), 0, 0);
    const bool darkVariant =
        theme.section(QLatin1Char(':'), 1).compare(QLatin1String("dark"), Qt::CaseInsensitive) ==
            0 ||
        name.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive);
    if (name.compare(QLatin1String("HighContrastInverse"), Qt::CaseInsensitive) == 0) {
        return ColourScheme::HighContrastInverse;
    }
    if (name.compare(QLatin1String("HighContrast"), Qt::CaseInsensitive) == 0) {
        return darkVariant ? ColourScheme::HighContrastInverse : ColourScheme::HighContrast;
    }
    return darkVariant ? ColourScheme::Dark : ColourScheme::Light;
}

ColourScheme SchemeFromGtkSettingsFile(const QString& path) {
    return SchemeFromGtkSettings(ReadGtkSettingsFile(path));
}

ColourScheme SchemeFrom(const SchemeSources& sources) {
    if (!sources.gtkTheme.isEmpty()) {
        return SchemeFromGtkThemeName(sources.gtkTheme);
    }
    if (sources.portal != ColourScheme::NoPreference) {
        return sources.portal;
    }
    // As in GTK, a theme name the desktop publishes counts over the file's,
    // whose dark preference still counts; an empty name publishes none.
    GtkSettings gtk = ReadGtkSettingsFile(sources.gtkSettingsFile);
    if (sources.xsettingsTheme && !sources.xsettingsTheme->isEmpty()) {
        gtk.themeName = *sources.xsettingsTheme;
    }
    return SchemeFromGtkSettings(gtk);
}

} // namespace zarvel::desktop
