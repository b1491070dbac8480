#include "colour_scheme.h"

#include "colour_palette.h"
#include "colour_scheme_choice.h"
#include "portal_colour_scheme.h"
#include "xsettings_x11.h"

#include <QCoreApplication>
#include <QDBusContext>
#include <QDBusVariant>
#include <QDir>
#include <QGuiApplication>
#include <QObject>
#include <QStyleHints>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zarvel::desktop {

namespace {

QString GtkSettingsFilePath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty()) {
        configHome = QDir::homePath() + QLatin1String("/.config");
    }
    return configHome + QLatin1String("/gtk-3.0/settings.ini");
}

// Keeps the sources up to date while the program runs, and the scheme
// applied whenever what they give together changes.
// A QDBusContext, to tell who sent a signal it takes.
class SchemeFollower final : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    explicit SchemeFollower(SchemeSources sources)
        : QObject(QCoreApplication::instance()), sources_(std::move(sources)) {}

    void Start() {
        sources_.portal = SchemeFromPortal();
        ListenToPortal(this, SLOT(PortalSettingChanged(QString, QString, QDBusVariant)));
        xsettings_ = XSettingsThemeWatch::Start([this](const std::optional<std::string>& name) {
            sources_.xsettingsTheme = ThemeNameFrom(name);
            // Not from within Qt's handling of the X11 event that told it.
            QMetaObject::invokeMethod(this, &SchemeFollower::Reapply, Qt::QueuedConnection);
        });
        if (xsettings_ != nullptr) {
            sources_.xsettingsTheme = ThemeNameFrom(xsettings_->ThemeName());
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // Where Qt's platform theme sees the desktop's scheme change, the
        // portal is asked again: it tells more than light or dark.
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] {
            sources_.portal = SchemeFromPortal();
            Reapply();
        });
#endif
        Reapply();
    }

  public Q_SLOTS:
    void PortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
        if (!calledFromDBus() || group != QLatin1String("org.freedesktop.appearance") ||
            key != QLatin1String("color-scheme") || !SentByPortal(message())) {
            return;
        }
        if (const std::optional<ColourScheme> scheme =
                SchemeFromPortalValue(QVariant::fromValue(value))) {
            sources_.portal = *scheme;
            Reapply();
        }
    }

  private:
    static std::optional<QString> ThemeNameFrom(const std::optional<std::string>& name) {
        return name ? std::optional(QString::fromStdString(*name)) : std::nullopt;
    }

    void Reapply() {
        const ColourScheme scheme = SchemeFrom(sources_);
        if (scheme != applied_) {
            applied_ = scheme;
            ApplyColourScheme(scheme);
        }
    }

    SchemeSources sources_;
    std::unique_ptr<XSettingsThemeWatch> xsettings_;
    std::optional<ColourScheme> applied_;
};

} // namespace

void FollowColourScheme() {
    SchemeSources sources;
    sources.gtkTheme = qEnvironmentVariable("GTK_THEME");
    if (!sources.gtkTheme.isEmpty()) {
        ApplyColourScheme(SchemeFrom(sources));
        return;
    }
    sources.gtkSettingsFile = GtkSettingsFilePath();
    // Lives as long as the application, its parent.
    (new SchemeFollower(std::move(sources)))->Start();
}

} // namespace zarvel::desktop

#include "colour_scheme.moc"
