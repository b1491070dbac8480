#include "accessibility_labels.h"

#include "accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace zarvel::accessibility {
namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The boxes a caption labels, kept on the caption.
constexpr const char* kLabelsProperty = "zarvelLabels";

// Every label of the window: text, or a picture named by its accessible name,
// and the label of the boxes it is kept for (set at any time) or of its buddy.
class LabelAccessible final : public QAccessibleWidget {
  public:
    explicit LabelAccessible(QLabel* label)
        : QAccessibleWidget(label, label->pixmap().isNull() ? QAccessible::StaticText
                                                            : QAccessible::Graphic) {}

    QLabel* label() const { return static_cast<QLabel*>(object()); }

    QString text(QAccessible::Text type) const override {
        const QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty() && role() == QAccessible::StaticText) {
            return label()->text();
        }
        return text;
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            QObjectList boxes = label()->property(kLabelsProperty).value<QObjectList>();
            if (label()->buddy() != nullptr) {
                boxes.append(label()->buddy());
            }
            for (QObject* box : boxes) {
                if (QAccessibleInterface* boxInterface =
                        QAccessible::queryAccessibleInterface(box)) {
                    relations.append({boxInterface, QAccessible::Labelled});
                }
            }
        }
        return relations;
    }
};

} // namespace

QAccessibleInterface* AccessibleLabel(QLabel* label) {
    return new LabelAccessible(label);
}

void LabelBoxes(QLabel& caption, const QObjectList& boxes) {
    caption.setProperty(kLabelsProperty, QVariant::fromValue(boxes));
}

void LabelBox(QLabel& caption, QWidget& box) {
    // Qt links a label and its buddy both ways; the caption has no mnemonic,
    // so the buddy adds no shortcut.
    caption.setBuddy(&box);
}

} // namespace zarvel::accessibility
