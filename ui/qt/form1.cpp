#include "form1.h"

#include "form_description.h"
#include "form_logic.h"
#include "program_art.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <map>
#include <utility>

namespace {

using zarvel::ui::ControlDescription;
using zarvel::ui::ControlKind;

QString QStringFrom(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Logical pixels; Qt scales them on high-DPI screens.
int Pixels(int twips) {
    return zarvel::ui::PixelsFromTwips(twips);
}

// Small enough that seven digits fit a 49-pixel box, as on the platform
// this window was first drawn for.
QFont WindowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

QWidget* CreateControl(const ControlDescription& control, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(QStringFrom(control.caption), parent);
        widget = label;
        break;
    }
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(parent);
        if (control.maxLength > 0) {
            box->setMaxLength(control.maxLength);
        }
        box->setAccessibleName(QStringFrom(control.accessibleName));
        widget = box;
        break;
    }
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setPixmap(zarvel::art::picture());
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = picture;
        break;
    }
    }
    widget->setObjectName(QStringFrom(control.name));
    if (control.index >= 0) {
        widget->setProperty("index", control.index);
    }
    const auto& place = control.twips;
    widget->setGeometry(Pixels(place.left), Pixels(place.top), Pixels(place.width),
                        Pixels(place.height));
    if (control.kind == ControlKind::Label) {
        widget->adjustSize(); // labels size themselves to their captions
    }
    return widget;
}

} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    const auto& form = zarvel::ui::kForm;
    setObjectName(QStringFrom(form.name));
    setWindowTitle(QStringFrom(form.caption));
    // A fixed single border: a system menu, minimize and close, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(Pixels(form.clientLeftTwips), Pixels(form.clientTopTwips),
                Pixels(form.clientWidthTwips), Pixels(form.clientHeightTwips));
    setFixedSize(size());
    setFont(WindowFont());
    setWindowIcon(zarvel::art::programIcon());

    BuildControls();
    for (QLineEdit* box : coordinateBoxes_) {
        connect(box, &QLineEdit::textChanged, this, &Form1::RecalcDirection);
    }
    Form_Load();
    txtAX->setFocus();
}

void Form1::BuildControls() {
    std::map<std::pair<std::string_view, int>, QWidget*> created;
    for (const ControlDescription& control : zarvel::ui::kControls) {
        created[{control.name, control.index}] = CreateControl(control, this);
    }
    const auto label = [&](std::string_view name, int index = -1) {
        return static_cast<QLabel*>(created.at({name, index}));
    };
    const auto box = [&](std::string_view name) {
        return static_cast<QLineEdit*>(created.at({name, -1}));
    };
    Label1 = label("Label1");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label5 = label("Label5");
    for (int index = 0; index < static_cast<int>(Label2.size()); ++index) {
        Label2[static_cast<std::size_t>(index)] = label("Label2", index);
    }
    for (int index = 0; index < static_cast<int>(lblSlash.size()); ++index) {
        lblSlash[static_cast<std::size_t>(index)] = label("lblSlash", index);
    }
    Image1 = label(zarvel::ui::kPicture);
    txtZarvel = box(zarvel::ui::kOutputBox);
    for (std::size_t i = 0; i < coordinateBoxes_.size(); ++i) {
        coordinateBoxes_[i] = box(zarvel::ui::kCoordinateBoxes[i]);
    }
    txtAX = coordinateBoxes_[0];
    txtAY = coordinateBoxes_[1];
    txtAZ = coordinateBoxes_[2];
    txtBX = coordinateBoxes_[3];
    txtBY = coordinateBoxes_[4];
    txtBZ = coordinateBoxes_[5];

    QWidget* previous = nullptr;
    for (const std::string_view name : zarvel::ui::kTabOrder) {
        QWidget* widget = created.at({name, -1});
        if (previous != nullptr) {
            setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

void Form1::Form_Load() {
    for (QLineEdit* box : coordinateBoxes_) {
        box->setText(QStringFrom(zarvel::ui::kInitialCoordinate));
    }
}

void Form1::RecalcDirection() {
    zarvel::ui::CoordinateTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = coordinateBoxes_[i]->text().toStdString();
    }
    const std::string separator = QLocale().decimalPoint().toStdString();
    txtZarvel->setText(QString::fromStdString(zarvel::ui::OutputText(texts, separator)));
}
