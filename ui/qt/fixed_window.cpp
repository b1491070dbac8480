#include "fixed_window.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zarvel::desktop {

namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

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
// the compositor can maximize the window by itself (weston's Super+Shift+M),
// and Qt 6.4 acknowledges that at once; a compositor like weston then accepts
// only frames of the maximized size, and one of the fixed size ends the
// connection, and the program with it. So while Qt applies a configure from
// the compositor, the maximum size is lifted, the window takes the maximized
// size for a frame, and is then asked back to the normal state; the maximum
// returns once it is normal again.
class NormalStateKeeper : public QObject {
  public:
    explicit NormalStateKeeper(QWidget& window)
        : QObject(&window), window_(window), fixedMaximum_(window.maximumSize()),
          onWayland_(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // The QWindow comes with show(); until then there is nothing to watch.
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            if (watched == &window_ && !event->spontaneous()) {
                RefuseRequest();
            } else if (watched == window_.windowHandle() && event->spontaneous()) {
                WindowSystemStateChanged();
            }
        } else if (onWayland_ && event->type() == QEvent::MetaCall &&
                   watched->inherits("QtWaylandClient::QWaylandWindow")) {
            // Qt applies the compositor's configure events in queued calls.
            window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            watched->event(event);
            if (!(windowSystemStates_ & kLargerStates)) {
                window_.setMaximumSize(fixedMaximum_);
            }
            return true;
        }
        return false;
    }

  private:
    // The program's own request (showMaximized() and the like): on X11 it
    // is taken back before the window manager acts on it; on Wayland it has
    // gone out already, and the compositor's answer comes back below.
    void RefuseRequest() {
        const Qt::WindowStates states = window_.windowState();
        if (states & kLargerStates) {
            window_.setWindowState(states & ~kLargerStates);
        }
    }

    void WindowSystemStateChanged() {
        QWindow* window = window_.windowHandle();
        windowSystemStates_ = window->windowStates();
        if (!(windowSystemStates_ & kLargerStates)) {
            return;
        }
        if (!onWayland_) {
            window->setWindowStates(windowSystemStates_ & ~kLargerStates);
        } else if (!askPending_) {
            // After the frame of the maximized size: a compositor that has
            // not seen the window maximized yet has nothing to undo.
            askPending_ = true;
            QTimer::singleShot(kWaylandReturnDelayMs, this,
                               &NormalStateKeeper::AskCompositorForNormal);
        }
    }

    // Asks again until the compositor has answered: one asked too early,
    // before it saw the maximized frame, ignores the request.
    void AskCompositorForNormal() {
        askPending_ = false;
        QWindow* window = window_.windowHandle();
        if (window == nullptr || !(windowSystemStates_ & kLargerStates)) {
            return;
        }
        window->setWindowStates(windowSystemStates_ & ~kLargerStates);
        askPending_ = true;
        QTimer::singleShot(kWaylandReturnDelayMs, this, &NormalStateKeeper::AskCompositorForNormal);
    }

    static constexpr int kWaylandReturnDelayMs = 30;
    QWidget& window_;
    QSize fixedMaximum_;
    bool onWayland_;
    Qt::WindowStates windowSystemStates_ = Qt::WindowNoState;
    bool askPending_ = false;
};

} // namespace

void ChooseWindowSystem(int argc, char* argv[]) {
    // On a Wayland desktop DISPLAY names its XWayland server; the list falls
    // back to Wayland where no X server answers.
    if (!PlatformChosenByUser(argc, argv) && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
    // Qt's Wayland title bar has a maximize button whatever the window asks,
    // and the size the window declares to the compositor leaves the bar out.
    // Compositors that draw title bars themselves still do so.
    if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION") &&
        !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
}

void KeepWindowNormal(QWidget& window) {
    new NormalStateKeeper(window); // owned by the window
}

} // namespace zarvel::desktop
