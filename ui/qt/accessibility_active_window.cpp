// Qt's adaptor tells the accessibility bus that a window became active when
// the window system says so, and only if someone listens for it then. A
// screen reader that starts while the program runs looks for the active
// window once, as it starts; if the program joins the bus only as the reader
// turns accessibility on, it looks too early, and knows no active window
// until a key is pressed, whose focus change it then loses. So when the
// first listener for window activation registers, the adaptor is told once
// more that the active window is active, through its own private slot,
// called by name. Checked against Qt 6.4.2 and Qt 6.8; where the slot is
// not found nothing is done.
#include "accessibility_active_window.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QWidget>

namespace zarvel::accessibility {
namespace {

const QString kRegistryService = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString kRegistryInterface = QStringLiteral("org.a11y.atspi.Registry");
// A healthy registry answers within milliseconds.
constexpr int kAnswerTimeoutMs = 2000;
constexpr auto kActivatedSlot = "windowActivated(QObject*,bool)";

// Whether an AT-SPI event name, as listeners register them, takes in a
// window's activation: "window:activate", "window:" or "window".
bool TakesInActivation(QString event) {
    event = event.toLower();
    return event == QLatin1String("window") || event == QLatin1String("window:") ||
           event.startsWith(QLatin1String("window:activate"));
}

class ActiveWindowTeller final : public QObject {
    Q_OBJECT

  public:
    explicit ActiveWindowTeller(QObject* qtAdaptor) : QObject(qtAdaptor), qtAdaptor_(qtAdaptor) {
        QDBusConnection(QStringLiteral("a11y"))
            .connect(kRegistryService, kRegistryPath, kRegistryInterface,
                     QStringLiteral("EventListenerRegistered"), this,
                     SLOT(listenerRegistered(QString, QString)));
        askListeners();
    }

  private slots:
    void listenerRegistered(const QString& /*bus*/, const QString& /*path*/) { askListeners(); }

  private:
    // One question out at a time, however many listeners register; once
    // more after its answer, which may predate the latest.
    void askListeners() {
        if (asking_) {
            askAgain_ = true;
            return;
        }
        asking_ = true;
        const QDBusMessage question =
            QDBusMessage::createMethodCall(kRegistryService, kRegistryPath, kRegistryInterface,
                                           QStringLiteral("GetRegisteredEvents"));
        auto* call = new QDBusPendingCallWatcher(
            QDBusConnection(QStringLiteral("a11y")).asyncCall(question, kAnswerTimeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            asking_ = false;
            const QDBusMessage answer = w->reply();
            if (answer.type() == QDBusMessage::ReplyMessage && answer.arguments().size() == 1) {
                follow(activationListenedFor(answer.arguments().constFirst()));
            }
            if (askAgain_) {
                askAgain_ = false;
                askListeners();
            }
        });
    }

    // The registry's listeners, a(ss): each one's bus name and event name.
    static bool activationListenedFor(const QVariant& listeners) {
        if (listeners.metaType() != QMetaType::fromType<QDBusArgument>()) {
            return false;
        }
        const auto argument = qvariant_cast<QDBusArgument>(listeners);
        if (argument.currentSignature() != QLatin1String("a(ss)")) {
            return false;
        }
        bool listened = false;
        argument.beginArray();
        while (!argument.atEnd()) {
            QString bus;
            QString event;
            argument.beginStructure();
            argument >> bus >> event;
            argument.endStructure();
            listened = listened || TakesInActivation(event);
        }
        argument.endArray();
        return listened;
    }

    void follow(bool listened) {
        if (listened && !listened_ && !qtAdaptor_.isNull() &&
            qtAdaptor_->metaObject()->indexOfSlot(kActivatedSlot) >= 0) {
            if (QWidget* window = QApplication::activeWindow()) {
                QMetaObject::invokeMethod(qtAdaptor_, "windowActivated", Q_ARG(QObject*, window),
                                          Q_ARG(bool, true));
            }
        }
        listened_ = listened;
    }

    QPointer<QObject> qtAdaptor_;
    bool listened_ = false;
    bool asking_ = false;
    bool askAgain_ = false;
};

} // namespace

void TellLateListenersTheActiveWindow(QObject* qtAdaptor) {
    if (qtAdaptor != nullptr) {
        new ActiveWindowTeller(qtAdaptor);
    }
}

} // namespace zarvel::accessibility

#include "accessibility_active_window.moc"
