#include "xsettings_x11.h"

#include "xsettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <span>
#include <utility>

namespace zarvel::desktop {

namespace {

// More than any manager writes; a property cut off at this length reads as
// malformed, so no setting of it counts.
constexpr std::uint32_t kMostLongs = 1 << 18;

xcb_atom_t AtomFrom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<XSettingsThemeWatch> XSettingsThemeWatch::Start(ThemeNameChanged changed) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // The screen DISPLAY names, as Qt's own connection takes it.
    if (connection == nullptr || xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        return nullptr;
    }
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = screen; roots.rem > 0 && skip > 0; --skip) {
        xcb_screen_next(&roots);
    }
    if (roots.rem == 0) {
        return nullptr;
    }
    auto watch = std::unique_ptr<XSettingsThemeWatch>(
        new XSettingsThemeWatch(connection, roots.data->root, screen, std::move(changed)));
    watch->themeName_ = watch->FollowOwner();
    QCoreApplication::instance()->installNativeEventFilter(watch.get());
    return watch;
}

XSettingsThemeWatch::XSettingsThemeWatch(xcb_connection_t* connection, xcb_window_t root,
                                         int screen, ThemeNameChanged changed)
    : connection_(connection), root_(root), changed_(std::move(changed)) {
    // All asked at once: one wait for the answers.
    const QByteArray selectionName = "_XSETTINGS_S" + QByteArray::number(screen);
    const auto intern = [connection](const QByteArray& name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()),
                               name.constData());
    };
    const xcb_intern_atom_cookie_t selection = intern(selectionName);
    const xcb_intern_atom_cookie_t settings = intern("_XSETTINGS_SETTINGS");
    const xcb_intern_atom_cookie_t manager = intern("MANAGER");
    const xcb_get_window_attributes_cookie_t rootAttributes =
        xcb_get_window_attributes(connection, root);
    selection_ = AtomFrom(connection, selection);
    settings_ = AtomFrom(connection, settings);
    manager_ = AtomFrom(connection, manager);
    // A new manager announces itself to the root window's StructureNotify
    // listeners; added to what Qt listens to there, which it must keep.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, rootAttributes, nullptr);
    if (attributes != nullptr) {
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        std::free(attributes);
    }
}

XSettingsThemeWatch::~XSettingsThemeWatch() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool XSettingsThemeWatch::IsOwnWindow(xcb_window_t window) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Listens to the selection owner's window for changes of its settings and
// for its end, and reads the theme name from its settings.
std::optional<std::string> XSettingsThemeWatch::FollowOwner() {
    owner_ = XCB_NONE;
    if (selection_ != XCB_NONE) {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection_), nullptr);
        if (reply != nullptr) {
            owner_ = reply->owner;
            std::free(reply);
        }
    }
    // Any client may name any window the owner; one of this program's own
    // windows is no manager, and its event mask is Qt's.
    if (owner_ == XCB_NONE || IsOwnWindow(owner_)) {
        owner_ = XCB_NONE;
        return std::nullopt;
    }
    // The event mask is this client's on that window and replaced as a whole:
    // what it selects there already stays. No answer means the manager is
    // gone.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, owner_), nullptr);
    if (attributes == nullptr) {
        owner_ = XCB_NONE;
        return std::nullopt;
    }
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE |
                               XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(attributes);
    // Checked, so that a manager gone meanwhile is no error of Qt's to report;
    // its answer comes before the property's, so it costs no further wait.
    const xcb_void_cookie_t listen =
        xcb_change_window_attributes_checked(connection_, owner_, XCB_CW_EVENT_MASK, &mask);
    std::optional<std::string> themeName = ReadThemeName();
    if (xcb_generic_error_t* error = xcb_request_check(connection_, listen)) {
        std::free(error);
        owner_ = XCB_NONE;
        return std::nullopt;
    }
    return themeName;
}

std::optional<std::string> XSettingsThemeWatch::ReadThemeName() const {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, owner_, settings_, settings_, 0, kMostLongs),
        nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> themeName;
    if (reply->format == 8 && reply->type == settings_) {
        const auto* bytes = static_cast<const unsigned char*>(xcb_get_property_value(reply));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        if (const auto settings = ui::ParseXSettings(std::span(bytes, length))) {
            themeName = ui::XSettingsString(*settings, "Net/ThemeName");
        }
    }
    std::free(reply);
    return themeName;
}

void XSettingsThemeWatch::Update(std::optional<std::string> themeName) {
    if (themeName != themeName_) {
        themeName_ = std::move(themeName);
        changed_(themeName_);
    }
}

bool XSettingsThemeWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                            qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
        if (owner_ != XCB_NONE && changed->window == owner_ && changed->atom == settings_) {
            Update(ReadThemeName());
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (owner_ != XCB_NONE && destroyed->window == owner_) {
            owner_ = XCB_NONE;
            Update(std::nullopt);
        }
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window == root_ && client->type == manager_ && client->format == 32 &&
            client->data.data32[1] == selection_) {
            Update(FollowOwner());
        }
        break;
    }
    default:
        break;
    }
    // Qt sees every event as well.
    return false;
}

} // namespace zarvel::desktop
