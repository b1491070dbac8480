#include "coordinate_box.h"

#include "coordinate_edit.h"
#include "coordinate_text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>
#include <memory>
#include <string>

namespace {

// Refuses any edit that would leave more than a box holds: a typed eighth
// character, a line break, a character longer than a box keeps. Qt then
// takes the edit back and keeps its undo history, as with its own length
// limit, which counts UTF-16 code units and so would split characters.
class CoordinateValidator final : public QValidator {
  public:
    CoordinateValidator(std::size_t maxCharacters, QObject* parent)
        : QValidator(parent), maxCharacters_(maxCharacters) {}

    // Qt hands over the whole text after the edit: it must be what the box
    // would take if it were typed into an empty box.
    State validate(QString& input, int& /*position*/) const override {
        const std::string text = input.toStdString();
        return zarvel::ui::DecideCoordinateEdit({}, 0, 0, text, maxCharacters_,
                                                zarvel::ui::InsertionKind::Typing)
                       .refused
                   ? Invalid
                   : Acceptable;
    }

  private:
    std::size_t maxCharacters_;
};

} // namespace

CoordinateBox::CoordinateBox(std::size_t maxCharacters, QWidget* parent)
    : QLineEdit(parent), maxCharacters_(maxCharacters) {
    setValidator(new CoordinateValidator(maxCharacters, this));
}

void CoordinateBox::endUndoStep() {
    // Qt's line edit ends an undo step when its caret moves; moving it away
    // and back leaves caret and selection as they were.
    const QString current = text();
    if (current.isEmpty()) {
        return;
    }
    const int caret = cursorPosition();
    const int start = hasSelectedText() ? selectionStart() : caret;
    const int length = static_cast<int>(selectedText().size());
    setCursorPosition(caret == 0 ? 1 : 0);
    if (length == 0) {
        setCursorPosition(caret);
    } else if (caret == start) {
        setSelection(start + length, -length);
    } else {
        setSelection(start, length);
    }
}

void CoordinateBox::pasteFitting(QClipboard::Mode mode) {
    if (isReadOnly()) {
        return;
    }
    // Only what can matter of a paste, however large.
    const auto mostUnitsThatMayFit =
        static_cast<qsizetype>(zarvel::ui::MostUtf16UnitsThatMayFit(maxCharacters_));
    QString pasted = QGuiApplication::clipboard()->text(mode).left(mostUnitsThatMayFit);
    if (!pasted.isEmpty() && pasted.back().isHighSurrogate()) {
        pasted.chop(1);
    }
    const std::string current = text().toStdString();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const auto end = static_cast<std::size_t>(start + selectedText().size());
    const std::string inserted = pasted.toStdString();
    const zarvel::ui::EditDecision decision =
        zarvel::ui::DecideCoordinateEdit(current, static_cast<std::size_t>(start), end, inserted,
                                         maxCharacters_, zarvel::ui::InsertionKind::Paste);
    if (decision.refused) {
        return;
    }
    endUndoStep();
    insert(
        QString::fromUtf8(decision.insert.data(), static_cast<qsizetype>(decision.insert.size())));
    endUndoStep();
}

void CoordinateBox::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        pasteFitting();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CoordinateBox::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { pasteFitting(); });
        }
    }
    menu->exec(event->globalPos());
}

// The middle button pastes the primary selection, where the system has one.
void CoordinateBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CoordinateBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteFitting(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
