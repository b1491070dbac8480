#include "fixed_window.h"

#include "wayland_maximize_guard.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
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
    UndoWaylandMaximize(window);
}

} // namespace zarvel::desktop
