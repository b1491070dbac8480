#include "colour_scheme.h"

#include "xsettings_x11.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QPainter>
#include <QProxyStyle>
#include <QSettings>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOption>
#include <QtGlobal>
#include <memory>
#include <string>

namespace zarvel::desktop {

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kPortalSettings = "org.freedesktop.portal.Settings";
// A desktop that has not answered by then has no preference worth waiting for.
constexpr int kPortalTimeoutMs = 250;

bool IsTrue(const QString& value) {
    return value == QLatin1String("1") ||
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QPalette DarkPalette() {
    const QColor text(232, 232, 232);
    const QColor disabledText(128, 128, 128);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(50, 50, 50));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(33, 33, 33));
    palette.setColor(QPalette::AlternateBase, QColor(44, 44, 44));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 90, 90));
    palette.setColor(QPalette::Light, QColor(82, 82, 82));
    palette.setColor(QPalette::Midlight, QColor(68, 68, 68));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(24, 24, 24));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Deep enough for white selected text at 7:1.
    palette.setColor(QPalette::Highlight, QColor(30, 86, 160));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Link, QColor(120, 170, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Black on white, or white on black, with the boxes set off from the window.
QPalette HighContrastPalette(bool inverse) {
    const QColor ink = inverse ? Qt::white : Qt::black;
    const QColor paper = inverse ? Qt::black : Qt::white;
    QPalette palette;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Light,
                                           QPalette::Midlight, QPalette::ToolTipBase}) {
        palette.setColor(role, paper);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
          QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::ToolTipText}) {
        palette.setColor(role, ink);
    }
    palette.setColor(QPalette::Base, inverse ? QColor(40, 40, 40) : paper);
    palette.setColor(QPalette::AlternateBase, inverse ? QColor(40, 40, 40) : paper);
    palette.setColor(QPalette::Highlight, inverse ? QColor(255, 255, 0) : QColor(0, 0, 150));
    palette.setColor(QPalette::HighlightedText, inverse ? Qt::black : Qt::white);
    palette.setColor(QPalette::PlaceholderText,
                     inverse ? QColor(190, 190, 190) : QColor(80, 80, 80));
    palette.setColor(QPalette::Link, inverse ? QColor(120, 200, 255) : QColor(0, 0, 200));
    const QColor disabledText = inverse ? QColor(170, 170, 170) : QColor(90, 90, 90);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Qt's own light palette, with a selection deep enough for white text at
// 4.5:1 (Qt's light blue gives 3.6:1).
QPalette LightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(29, 95, 153));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// How a box's frame is drawn in a scheme: its outline, and the focused
// box's two-pixel ring.
struct BoxFrame {
    QColor outline;
    QColor focus;
};

// At least 3:1 against the window and against the box, so that the boxes
// and the focus can be told without the text: Fusion outlines a box in a
// shade of the window colour (2:1 at best) and shows the focus as a thin
// line in a shade of the selection colour, lost on a dark window.
BoxFrame BoxFrameFor(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::Dark:
        return {QColor(140, 140, 140), QColor(90, 160, 230)};
    case ColourScheme::HighContrast:
        return {Qt::black, QColor(0, 0, 150)};
    case ColourScheme::HighContrastInverse:
        return {Qt::white, QColor(255, 255, 0)};
    case ColourScheme::NoPreference:
    case ColourScheme::Light:
        break;
    }
    return {QColor(122, 122, 122), QColor(29, 95, 153)};
}

// Fusion, with the boxes' outline drawn over in the scheme's colours; the
// rest of the frame (fill, inner shadow) and its width stay Fusion's.
class BoxFrameStyle final : public QProxyStyle {
  public:
    explicit BoxFrameStyle(BoxFrame frame)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), frame_(frame) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_FrameLineEdit) {
            return;
        }
        const bool focused = option->state.testFlag(State_HasFocus);
        // Where Fusion draws its outline: on pixel centres, corners rounded.
        const QRectF outline = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(focused ? frame_.focus : frame_.outline);
        painter->drawRoundedRect(outline, 2, 2);
        if (focused) {
            // One pixel in: the margin a box keeps between frame and text.
            painter->drawRoundedRect(outline.adjusted(1, 1, -1, -1), 1.5, 1.5);
        }
        painter->restore();
    }

  private:
    BoxFrame frame_;
};

// The portal's color-scheme: 1 prefers dark, 2 light, 0 neither.
ColourScheme SchemeFromPortalValue(QVariant value) {
    // Read answers a variant, and older portals wrap that in one more.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    switch (value.toUInt()) {
    case 1:
        return ColourScheme::Dark;
    case 2:
        return ColourScheme::Light;
    default:
        return ColourScheme::NoPreference;
    }
}

QString GtkSettingsFilePath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty()) {
        configHome = QDir::homePath() + QLatin1String("/.config");
    }
    return configHome + QLatin1String("/gtk-3.0/settings.ini");
}

// Keeps the sources up to date while the program runs, and the scheme
// applied whenever what they give together changes.
class SchemeFollower final : public QObject {
    Q_OBJECT

  public:
    explicit SchemeFollower(SchemeSources sources)
        : QObject(QCoreApplication::instance()), sources_(std::move(sources)) {}

    void Start() {
        sources_.portal = SchemeFromPortal();
        ListenToPortal();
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
        if (group == QLatin1String("org.freedesktop.appearance") &&
            key == QLatin1String("color-scheme")) {
            sources_.portal = SchemeFromPortalValue(QVariant::fromValue(value));
            Reapply();
        }
    }

  private:
    static std::optional<QString> ThemeNameFrom(const std::optional<std::string>& name) {
        return name ? std::optional(QString::fromStdString(*name)) : std::nullopt;
    }

    // Without a service name, so that a portal that starts later is heard
    // too and nothing waits here for the bus to look up its owner.
    void ListenToPortal() {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            bus.connect(QString(), QLatin1String(kPortalPath), QLatin1String(kPortalSettings),
                        QStringLiteral("SettingChanged"), this,
                        SLOT(PortalSettingChanged(QString, QString, QDBusVariant)));
        }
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

ColourScheme SchemeFromGtkThemeName(const QString& theme) {
    if (theme.isEmpty()) {
        return ColourScheme::NoPreference;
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

ColourScheme SchemeFromPortal() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return ColourScheme::NoPreference;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Calling a service that is not running would have the bus start it, or
    // wait for it in vain.
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(QLatin1String(kPortalService))) {
        return ColourScheme::NoPreference;
    }
    QDBusMessage read =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kPortalSettings), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(read, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return ColourScheme::NoPreference;
    }
    return SchemeFromPortalValue(reply.arguments().constFirst());
}

namespace {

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

QPalette PaletteFor(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::Dark:
        return DarkPalette();
    case ColourScheme::HighContrast:
        return HighContrastPalette(false);
    case ColourScheme::HighContrastInverse:
        return HighContrastPalette(true);
    case ColourScheme::NoPreference:
    case ColourScheme::Light:
        break;
    }
    return LightPalette();
}

void ApplyColourScheme(ColourScheme scheme) {
    // Fusion draws every part from the palette, so the boxes, the menu and
    // the selection all follow it; the boxes' frames take the scheme's own.
    QApplication::setStyle(new BoxFrameStyle(BoxFrameFor(scheme)));
    QApplication::setPalette(PaletteFor(scheme));
}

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
