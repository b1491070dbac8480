#include "fixed_window.h"

#include "wayland_maximize_guard.h"
#ifdef ZARVEL_WAYLAND_COMPOSITOR
#include "wayland_compositor.h"
#endif

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace zarvel::desktop {

namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

#ifndef ZARVEL_WAYLAND_COMPOSITOR
// A Qt without the Wayland platform (the portable program's) has no use for
// the answer.
enum class WaylandTitleBars { kNoCompositor, kClientDrawn, kCompositorDrawn };
#endif

WaylandTitleBars AskWaylandCompositor() {
#ifdef ZARVEL_WAYLAND_COMPOSITOR
    return AskWaylandCompositorAboutTitleBars();
#else
    return WaylandTitleBars::kNoCompositor;
#endif
}

bool PlatformChosenByUser(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") {
            return true;
        }
    }
    return false;
}

// Returns the window to the normal state whenever it is maximized or made
// full-screen. On X11 the window manager then has nothing to undo. On Wayland
// the compositor's own maximize is undone by wayland_maximize_guard.h.
class NormalStateKeeper : public QObject {
  public:
    explicit NormalStateKeeper(QWidget& window)
        : QObject(&window), window_(window),
          onWayland_(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // The QWindow comes with show(); until then there is nothing to watch.
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            if (event->type() == QEvent::WindowStateChange && !event->spontaneous()) {
                RefuseRequest();
            } else if (event->type() == QEvent::Show && window_.windowHandle() != qwindow_) {
                qwindow_ = window_.windowHandle();
                if (qwindow_ != nullptr) {
                    qwindow_->installEventFilter(this);
                }
            }
        } else if (watched == qwindow_ && event->type() == QEvent::WindowStateChange &&
                   event->spontaneous() && !onWayland_) {
            WindowSystemStateChanged();
        }
        return false;
    }

  private:
    // The program's own request (showMaximized() and the like): on X11 it
    // is taken back before the window manager acts on it; on Wayland it has
    // gone out already, and the compositor's answer comes back to the guard.
    void RefuseRequest() {
        const Qt::WindowStates states = window_.windowState();
        if (states & kLargerStates) {
            window_.setWindowState(states & ~kLargerStates);
        }
    }

    void WindowSystemStateChanged() {
        const Qt::WindowStates states = qwindow_->windowStates();
        if (states & kLargerStates) {
            qwindow_->setWindowStates(states & ~kLargerStates);
        }
    }

    QWidget& window_;
    QPointer<QWindow> qwindow_;
    bool onWayland_;
};

// Size hints any X11 window manager can meet; and where a tiling window
// manager (i3, sway with X11 windows) or a script forces another size all the
// same, the controls keep their size and places relative to each other,
// centred on the window's colour, as a tiling compositor shows a Wayland
// window of fixed size. A window too small keeps its top left, where typing
// starts.
class ForcedSizes : public QObject {
  public:
    explicit ForcedSizes(QWidget& window)
        : QObject(&window), window_(window), fixedSize_(window.minimumSize()) {
        for (QObject* child : window.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && !widget->isWindow()) {
                places_.push_back({widget, widget->pos()});
            }
        }
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show &&
            window_.windowHandle() != nullptr) {
            // Qt declares a resize step of one logical pixel on X11, 2 device
            // pixels at 1.5x, and a window manager that steps from a base of
            // 0 (i3) cuts 215 down to 214. From a base of the window's own
            // size every step lands on it. Set on the QWindow, which exists
            // from here on and declares its hints when it is mapped, after this.
            window_.windowHandle()->setBaseSize(fixedSize_);
        } else if (watched == &window_ && event->type() == QEvent::Resize) {
            const QSize size = window_.size();
            const QPoint offset(std::max(0, (size.width() - fixedSize_.width()) / 2),
                                std::max(0, (size.height() - fixedSize_.height()) / 2));
            for (const auto& [widget, place] : places_) {
                if (widget != nullptr) {
                    widget->move(place + offset);
                }
            }
        }
        return false;
    }

  private:
    struct Place {
        QPointer<QWidget> widget;
        QPoint place;
    };
    QWidget& window_;
    QSize fixedSize_;
    std::vector<Place> places_;
};

} // namespace

void ChooseWindowSystem(int argc, char* argv[]) {
    const bool onX11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    // On X11 alone there is no compositor to ask, and the start pays nothing.
    const WaylandTitleBars titleBars = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                           ? WaylandTitleBars::kNoCompositor
                                           : AskWaylandCompositor();
    // Where the compositor draws the title bar (KWin, sway), it also keeps the
    // fixed size and leaves out maximize, and the window is sharp at any scale
    // on Wayland, where through XWayland it is enlarged. Elsewhere (mutter,
    // weston) XWayland's window managers do what Qt's title bar does not. Each
    // list falls back to the other window system.
    if (!PlatformChosenByUser(argc, argv) && onX11) {
        qputenv("QT_QPA_PLATFORM",
                titleBars == WaylandTitleBars::kCompositorDrawn ? "wayland;xcb" : "xcb;wayland");
    }
    // Where it draws none and the window is on Wayland all the same, Qt's own
    // title bar gives it a caption, a close button and a way to be moved; its
    // maximize button goes to KeepWindowNormal's guard. Where the compositor
    // draws one, Qt's would only get in its way until the compositor answers.
    if (titleBars == WaylandTitleBars::kCompositorDrawn &&
        qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION") &&
        !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
}

void KeepWindowNormal(QWidget& window) {
    new NormalStateKeeper(window); // owned by the window
    new ForcedSizes(window);       // owned by the window
    UndoWaylandMaximize(window);
}

} // namespace zarvel::desktop
