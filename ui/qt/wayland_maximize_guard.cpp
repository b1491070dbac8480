#include "wayland_maximize_guard.h"

#include "wayland_platform_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <deque>

namespace zarvel::desktop {

namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

class WaylandMaximizeUndo;

// Watches the whole application only from the window's show until its platform
// window's first queued call (Qt 6.4 applies the first configure at once, and
// the first such call answers the first frame); then the guard watches that
// object alone.
class PlatformWindowFinder : public QObject {
  public:
    PlatformWindowFinder(WaylandMaximizeUndo& guard, QWindow& window)
        : QObject(&window), guard_(guard), window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Only the window has a platform window yet, so whichever one this is
    // belongs to it.
    bool IsTheWindowsPlatformWindow(QObject* object) const {
        if (!IsWaylandPlatformWindow(*object)) {
            return false;
        }
        for (const QWindow* other : QGuiApplication::allWindows()) {
            if (other != &window_ && other->handle() != nullptr) {
                return false;
            }
        }
        return true;
    }

    WaylandMaximizeUndo& guard_;
    QWindow& window_;
};

// While Qt applies a configure from the compositor, the maximum size is
// lifted: Qt 6.4 acknowledges a compositor's maximize at once, and a
// compositor like weston then accepts only frames of the maximized size; one
// of the fixed size ends the connection, and the program with it. The window
// takes the maximized size for a frame and is then asked back to the normal
// state; the maximum returns once it is normal again.
class WaylandMaximizeUndo : public QObject {
  public:
    explicit WaylandMaximizeUndo(QWidget& window)
        : QObject(&window), window_(window), fixedMaximum_(window.maximumSize()) {
        // The QWindow and its platform window come with show().
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == platformWindow_) {
            return MayApplyConfigure(*event) && ApplyConfigure(watched, event);
        }
        if (watched == &window_) {
            if (event->type() == QEvent::Show && window_.windowHandle() != qwindow_) {
                Watch(window_.windowHandle());
            }
        } else if (watched == qwindow_ && event->type() == QEvent::WindowStateChange &&
                   event->spontaneous()) {
            WindowSystemStateChanged();
        }
        return false;
    }

    // The finder's answer.
    bool Found(QObject* platformWindow, QEvent* event) {
        StopLooking();
        platformWindow_ = platformWindow;
        platformWindow->installEventFilter(this);
        return ApplyConfigure(platformWindow, event);
    }

  private:
    void Watch(QWindow* window) {
        qwindow_ = window;
        if (window == nullptr) {
            return;
        }
        window->installEventFilter(this);
        StopLooking();
        finder_ = new PlatformWindowFinder(*this, *window);
    }

    void StopLooking() {
        if (finder_ != nullptr) {
            QCoreApplication::instance()->removeEventFilter(finder_);
            finder_->deleteLater(); // it may be the caller
            finder_ = nullptr;
        }
    }

    bool ApplyConfigure(QObject* platformWindow, QEvent* event) {
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        platformWindow->event(event);
        if (!(windowSystemStates_ & kLargerStates)) {
            window_.setMaximumSize(fixedMaximum_);
        }
        return true;
    }

    void WindowSystemStateChanged() {
        windowSystemStates_ = qwindow_->windowStates();
        if ((windowSystemStates_ & kLargerStates) && finder_ != nullptr) {
            // Qt applied the compositor's maximize without the call watched for.
            SayQtAppliedConfigureUnseen();
        }
        if ((windowSystemStates_ & kLargerStates) && !askPending_ && !gaveUp_) {
            // After the frame of the maximized size: a compositor that has
            // not seen the window maximized yet has nothing to undo.
            askPending_ = true;
            QTimer::singleShot(kReturnDelayMs, this, &WaylandMaximizeUndo::AskCompositorForNormal);
        }
    }

    // Asks again until the compositor has answered: one asked too early,
    // before it saw the maximized frame, ignores the request. A compositor
    // that ignores every request, or maximizes the window again each time,
    // wins: the asks stop for good.
    void AskCompositorForNormal() {
        askPending_ = false;
        if (qwindow_ == nullptr || !(windowSystemStates_ & kLargerStates) || gaveUp_) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        while (!asks_.empty() && now - asks_.front() > kAskWindow) {
            asks_.pop_front();
        }
        if (asks_.size() >= kMaxAsksInWindow) {
            gaveUp_ = true;
            std::fprintf(stderr,
                         "zarvel-calc: the Wayland compositor kept the window maximized through "
                         "%zu requests within %lld s; no longer asking it back\n",
                         asks_.size(), static_cast<long long>(kAskWindow.count()));
            return;
        }
        asks_.push_back(now);
        qwindow_->setWindowStates(windowSystemStates_ & ~kLargerStates);
        askPending_ = true;
        QTimer::singleShot(kReturnDelayMs, this, &WaylandMaximizeUndo::AskCompositorForNormal);
    }

    static constexpr int kReturnDelayMs = 30;
    // weston and sway answer each ask at once: one ask per maximize, seconds
    // apart as a user maximizes. A compositor that ignores the asks gets one
    // every 30 ms, and one that maximizes again each time about as many.
    static constexpr std::size_t kMaxAsksInWindow = 20;
    static constexpr auto kAskWindow = std::chrono::seconds(10);
    std::deque<std::chrono::steady_clock::time_point> asks_;
    bool gaveUp_ = false;
    QWidget& window_;
    QSize fixedMaximum_;
    QPointer<QWindow> qwindow_;
    QPointer<QObject> platformWindow_;
    QPointer<PlatformWindowFinder> finder_;
    Qt::WindowStates windowSystemStates_ = Qt::WindowNoState;
    bool askPending_ = false;
};

bool PlatformWindowFinder::eventFilter(QObject* watched, QEvent* event) {
    if (MayApplyConfigure(*event) && IsTheWindowsPlatformWindow(watched)) {
        return guard_.Found(watched, event);
    }
    return false;
}

} // namespace

void UndoWaylandMaximize(QWidget& window) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new WaylandMaximizeUndo(window); // owned by the window
    }
}

} // namespace zarvel::desktop
