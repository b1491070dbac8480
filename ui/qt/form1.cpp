#include "form1.h"

#include "accessibility.h"
#include "coordinate_box.h"
#include "fitting.h"
#include "program_art.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <clocale>
#include <limits>
#include <utility>

namespace {

using zarvel::ui::Control;
using zarvel::ui::ControlDescription;
using zarvel::ui::ControlKind;

QString QStringFrom(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kSmallestPixelSize = 8;

// Measures texts in the window's font at each pixel size asked, and the room
// a line edit with the window's style keeps for its text.
class FontMeasure final : public zarvel::ui::TextMeasure {
  public:
    FontMeasure(QFont font, const QWidget& window)
        : font_(std::move(font)), metrics_(font_),
          frame_(window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth)) {}

    int TextWidth(std::string_view text, int pixelSize) const override {
        if (pixelSize != font_.pixelSize()) {
            font_.setPixelSize(pixelSize);
            metrics_ = QFontMetrics(font_);
        }
        return metrics_.horizontalAdvance(QStringFrom(text));
    }

    int TextRoom(int boxWidth) const override {
        return boxWidth - 2 * frame_ - 2 * kLineEditInnerMargin;
    }

  private:
    mutable QFont font_;
    mutable QFontMetrics metrics_;
    int frame_;
};

// The preferred font; where that font is missing and another takes its
// place, as much smaller as it takes for every caption and value to fit.
QFont WindowFont(const QWidget& window) {
    QFont font = PreferredWindowFont();
    // Logical pixels: Qt scales the whole window on high-DPI screens.
    font.setPixelSize(zarvel::ui::FittingFontSize({font.pixelSize(), kSmallestPixelSize},
                                                  zarvel::ui::kBaseDotsPerInch,
                                                  FontMeasure(font, window)));
    return font;
}

QWidget* CreateControl(const ControlDescription& control, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Label:
        widget = new QLabel(QStringFrom(control.caption), parent);
        break;
    case ControlKind::TextBox: {
        // A coordinate box refuses what does not fit as it is typed or
        // pasted; Qt's own length limit would count UTF-16 code units and
        // split characters.
        QLineEdit* box =
            control.maxLength > 0
                ? new CoordinateBox(static_cast<std::size_t>(control.maxLength), parent)
                : new QLineEdit(parent);
        if (control.maxLength == 0) {
            box->setMaxLength(zarvel::ui::kOutputBoxMaxLength);
        }
        widget = box;
        break;
    }
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        // Drawn for the sharpest screen the window may go to.
        picture->setPixmap(zarvel::art::picture(qApp->devicePixelRatio()));
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = picture;
        break;
    }
    }
    if (!control.accessibleName.empty()) {
        widget->setAccessibleName(QStringFrom(control.accessibleName));
    }
    widget->setObjectName(QStringFrom(control.name));
    if (control.index >= 0) {
        widget->setProperty("index", control.index);
    }
    // Logical pixels; Qt scales them on high-DPI screens.
    const zarvel::ui::Rect place = zarvel::ui::LayoutPixels(control.twips);
    widget->setGeometry(place.left, place.top, place.width, place.height);
    if (control.kind == ControlKind::Label) {
        widget->adjustSize(); // labels size themselves to their captions
    }
    return widget;
}

} // namespace

// The C library's numeric settings, which Qt sets from the environment at
// start (LC_ALL, LC_NUMERIC, LANG). Qt's own locale data would give Arabic
// and Persian users their native separator between the Latin digits the
// window writes; the C library gives the separator it uses with those digits.
QFont PreferredWindowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

std::string SystemDecimalSeparator() {
    const std::lconv* numeric = std::localeconv();
    if (numeric == nullptr || numeric->decimal_point == nullptr || *numeric->decimal_point == 0) {
        return ".";
    }
    return numeric->decimal_point;
}

Form1::Form1(QWidget* parent, DecimalSeparatorSource decimalSeparator)
    : QWidget(parent), decimalSeparator_(std::move(decimalSeparator)) {
    if (!decimalSeparator_) {
        decimalSeparator_ = SystemDecimalSeparator;
    }
    zarvel::accessibility::Prepare();
    const auto& form = zarvel::ui::kForm;
    setObjectName(QStringFrom(form.name));
    setWindowTitle(QStringFrom(form.caption));
    // A fixed single border: a system menu, minimize and close, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(zarvel::ui::LayoutPixels(form.clientLeftTwips),
                zarvel::ui::LayoutPixels(form.clientTopTwips),
                zarvel::ui::LayoutPixels(form.clientWidthTwips),
                zarvel::ui::LayoutPixels(form.clientHeightTwips));
    setFixedSize(size());
    setFont(WindowFont(*this));
    setWindowIcon(zarvel::art::programIcon());

    for (const ControlDescription& description : zarvel::ui::kControls) {
        QWidget* widget = CreateControl(description, this);
        controls_[zarvel::ui::IndexOf(description.id)] = widget;
        if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            connect(box, &QLineEdit::textChanged, this,
                    [this, id = description.id] { behaviour_.ControlChanged(id); });
        }
    }
    QWidget* previous = nullptr;
    for (const Control id : zarvel::ui::kTabOrder) {
        if (previous != nullptr) {
            setTabOrder(previous, control(id));
        }
        previous = control(id);
    }
    DescribeForAssistiveTechnology();

    behaviour_.Form_Load();
    behaviour_.FocusFirstBox();
}

QLineEdit* Form1::textBox(Control id) const {
    return qobject_cast<QLineEdit*>(control(id));
}

std::string Form1::Text(Control box) const {
    return textBox(box)->text().toStdString();
}

void Form1::SetText(Control box, std::string_view text) {
    textBox(box)->setText(QStringFrom(text));
}

void Form1::PlaceCaret(Control box, std::size_t utf16Offset) {
    textBox(box)->setCursorPosition(static_cast<int>(utf16Offset));
}

void Form1::FocusAndSelectAll(Control box) {
    QLineEdit* edit = textBox(box);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
}

std::string Form1::DecimalSeparator() const {
    return decimalSeparator_();
}

void Form1::AnnounceOutput(std::string_view text) {
    announcer_->Announce(QStringFrom(text));
}

void Form1::DescribeForAssistiveTechnology() {
    for (const ControlDescription& description : zarvel::ui::kControls) {
        auto* caption = qobject_cast<QLabel*>(control(description.id));
        QObjectList boxes;
        for (const zarvel::ui::BoxCaption& pair : zarvel::ui::kBoxCaptions) {
            if (pair.caption == description.id) {
                boxes.append(control(pair.box));
            }
        }
        if (caption == nullptr || boxes.isEmpty()) {
            continue;
        }
        if (boxes.size() == 1) {
            zarvel::accessibility::LabelBox(*caption, *qobject_cast<QWidget*>(boxes.front()));
        } else {
            zarvel::accessibility::LabelBoxes(*caption, boxes);
        }
    }
    for (const Control box : zarvel::ui::kCoordinateBoxes) {
        zarvel::accessibility::EditAsCoordinateBox(
            *textBox(box), static_cast<std::size_t>(zarvel::ui::Describe(box).maxLength));
    }
    announcer_ = new zarvel::accessibility::Announcer(*control(zarvel::ui::kOutputBox));
}
