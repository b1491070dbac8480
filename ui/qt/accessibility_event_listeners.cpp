// Qt's adaptor sends only the events someone listens for. It reads the
// registered listeners, then subscribes to news of new ones: a listener
// registered in between (a screen reader that starts while the program
// turns its bridge on registers dozens) is never known, and then, say, no
// focus change is ever sent. Asked once more after it has subscribed, the
// adaptor knows every listener: the registry answers after the subscription,
// which went out before the question on the same connection. Qt's adaptor
// asks again on a private slot, called by name; checked against Qt 6.4.2
// and Qt 6.8, where nothing with that name means nothing is done.
#include "accessibility_event_listeners.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

namespace zarvel::accessibility {

void RereadEventListeners(QObject* qtAdaptor) {
    if (qtAdaptor == nullptr ||
        qtAdaptor->metaObject()->indexOfSlot("eventListenerRegistered(QString,QString)") < 0) {
        return;
    }
    QMetaObject::invokeMethod(qtAdaptor, "eventListenerRegistered", Q_ARG(QString, QString()),
                              Q_ARG(QString, QString()));
}

} // namespace zarvel::accessibility
