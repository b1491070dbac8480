// What a screen reader gets from the Linux window beyond Qt's own defaults:
// the window as a frame with its title, line edits that give their whole
// value, captions that label their boxes, results announced while the focus
// stays in a coordinate box, and the AT-SPI bridge switched on when a screen
// reader starts after the program.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>

class QLabel;
class QLineEdit;
class QWidget;

namespace zarvel::accessibility {

// Installs the program's accessible interfaces and, where Qt talks AT-SPI,
// follows the accessibility status; once per process, before the first
// widget is made.
void Prepare();

// Makes `caption` the label of each of `boxes` for assistive technology.
// Only the caption says so: a screen reader would speak a box's label in
// place of its own name, and "X / Y / Z:" does not tell the boxes apart.
void LabelBoxes(QLabel& caption, const QObjectList& boxes);

// Makes `caption` the label of `box`, both ways.
void LabelBox(QLabel& caption, QWidget& box);

// Has every edit of `box` by assistive technology (dictation, voice control)
// decided as a paste into a coordinate box of `maxCharacters` characters.
void EditAsCoordinateBox(QLineEdit& box, std::size_t maxCharacters);

// Tells assistive technology, politely and without moving the focus, what a
// box now says. Invisible: it is an accessible object only, a notification
// in a status bar of the window, which Orca speaks without its role name.
class Announcer : public QObject {
    Q_OBJECT

  public:
    // `source` is the box whose text is announced; the announcer belongs to
    // its window.
    explicit Announcer(QWidget& source);

    void Announce(const QString& text);

    // What was announced last; the notification's name.
    const QString& LastText() const { return text_; }
    QWidget& Source() const { return source_; }
    QObject& Notification() const { return *notification_; }

  private:
    QWidget& source_;
    QObject* notification_;
    QString text_;
};

} // namespace zarvel::accessibility
