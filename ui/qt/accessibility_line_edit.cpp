#include "accessibility_line_edit.h"

#include "coordinate_edit.h"
#include "coordinate_text.h"
#include "unicode_text.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <string>

namespace zarvel::accessibility {
namespace {

// Qt's own interface for line edits answers every offset with an empty run of
// text attributes; Orca then drops a value's last character ("4 selected" for
// 45). This one answers one run over the whole text and is otherwise Qt's,
// except that every offset an assistive technology gives, whatever int it
// is, is clamped to the text before any arithmetic, and every edit goes
// through the box's rules as a paste would.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        QString text;
        if (type == QAccessible::Value) {
            text = shownText();
        }
        if (text.isEmpty()) {
            text = QAccessibleWidget::text(type);
        }
        if (text.isEmpty() && type == QAccessible::Description) {
            text = edit()->placeholderText();
        }
        return text;
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value) {
            replaceText(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(type, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run of no attributes over the whole text; an offset past the
        // end, as asked for the end of the text, gets that empty end.
        const int length = characterCount();
        *startOffset = offset < length ? 0 : length;
        *endOffset = length;
        return {};
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(clamped(position)); }
    // At most the line edit's maximum length, so Qt's own loops over offsets
    // (the extents of a range, one character at a time) stay short.
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QString text(int startOffset, int endOffset) const override {
        const int from = clamped(startOffset);
        const int to = clamped(endOffset);
        if (from > to || edit()->echoMode() != QLineEdit::Normal) {
            return {};
        }
        return edit()->text().mid(from, to - from);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset)) {
            return {};
        }
        return QAccessibleTextInterface::textBeforeOffset(caret(offset), boundary, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset)) {
            return {};
        }
        return QAccessibleTextInterface::textAfterOffset(caret(offset), boundary, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (!hidesNothing(startOffset, endOffset)) {
            return {};
        }
        int at = caret(offset) == -1 ? characterCount() : caret(offset);
        // Qt's own search for the word or sentence at the very end never
        // ends; the one that ends there is the one meant.
        if (at == characterCount() && at > 0 &&
            (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary)) {
            --at;
        }
        return QAccessibleTextInterface::textAtOffset(at, boundary, startOffset, endOffset);
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) {
            const int from = clamped(startOffset);
            edit()->setSelection(from, clamped(endOffset) - from);
        }
    }
    // From the caret's place, which Qt tells, and the advance of the text
    // between it and the character. An offset outside the text answers at
    // once: Qt asks for each offset of a range it is given.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) {
            return {};
        }
        const QString shown = edit()->text();
        const QString character = shown.mid(offset, 1);
        const QFontMetrics metrics(edit()->font());
        const QRect caretRect = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caretRect.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
        const QRect rect(x, caretRect.top(), metrics.horizontalAdvance(character),
                         metrics.height());
        return {edit()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        edit()->setCursorPosition(clamped(endIndex));
        edit()->setCursorPosition(clamped(startIndex));
    }

    // QAccessibleEditableTextInterface: each edit is a paste of its text
    // over the range it names.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (edit()->isReadOnly()) {
            return;
        }
        const QString current = edit()->text();
        const int from = std::min(clamped(startOffset), clamped(endOffset));
        const int to = std::max(clamped(startOffset), clamped(endOffset));
        const QVariant limit = edit()->property(kCoordinateLimitProperty);
        if (!limit.isValid()) {
            // Qt keeps the line edit to its maximum length.
            edit()->setText(current.left(from) + text.left(edit()->maxLength()) + current.mid(to));
            return;
        }
        const auto maxCharacters = limit.value<std::size_t>();
        // Only what can matter of the text, however long.
        QString relevant =
            text.left(static_cast<qsizetype>(ui::MostUtf16UnitsThatMayFit(maxCharacters)));
        if (!relevant.isEmpty() && relevant.back().isHighSurrogate()) {
            relevant.chop(1);
        }
        const std::string inserted = relevant.toStdString();
        const std::string before = current.toStdString();
        const auto fromUnit = static_cast<std::size_t>(from);
        const auto toUnit = static_cast<std::size_t>(to);
        const ui::EditDecision decision = ui::DecideCoordinateEdit(
            before, fromUnit, toUnit, inserted, maxCharacters, ui::InsertionKind::Paste);
        if (decision.refused) {
            return;
        }
        // Counted in UTF-8 as the decision counts, never inside a character.
        std::string after = before.substr(0, ui::unicode::Utf8OffsetOfUtf16(before, fromUnit));
        after.append(decision.insert);
        after.append(before.substr(ui::unicode::Utf8OffsetOfUtf16(before, toUnit)));
        edit()->setText(QString::fromStdString(after));
    }

  private:
    QString shownText() const {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal:
            return edit()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(edit()->text().size(), QLatin1Char('*'));
        }
    }
    bool hidesNothing(int* startOffset, int* endOffset) const {
        if (edit()->echoMode() == QLineEdit::Normal) {
            return true;
        }
        *startOffset = *endOffset = -1;
        return false;
    }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    // -2 stands for the caret.
    int caret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

} // namespace

QAccessibleInterface* AccessibleLineEdit(QLineEdit* edit) {
    return new LineEditAccessible(edit);
}

} // namespace zarvel::accessibility
