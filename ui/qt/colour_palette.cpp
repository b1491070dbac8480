#include "colour_palette.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace zarvel::desktop {

namespace {

QPalette DarkPalette() {
    const QColor text(232, 232, 232);
    const QColor disabledText(128, 128, 128);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(50, 50, 50));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(33, 33, 33));
    palette.setColor(QPalette::AlternateBase, QColor(44, 44, 44));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 90, 90));
    palette.setColor(QPalette::Light, QColor(82, 82, 82));
    palette.setColor(QPalette::Midlight, QColor(68, 68, 68));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(24, 24, 24));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Deep enough for white selected text at 7:1.
    palette.setColor(QPalette::Highlight, QColor(30, 86, 160));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Link, QColor(120, 170, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Black on white, or white on black, with the boxes set off from the window.
QPalette HighContrastPalette(bool inverse) {
    const QColor ink = inverse ? Qt::white : Qt::black;
    const QColor paper = inverse ? Qt::black : Qt::white;
    QPalette palette;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Light,
                                           QPalette::Midlight, QPalette::ToolTipBase}) {
        palette.setColor(role, paper);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
          QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::ToolTipText}) {
        palette.setColor(role, ink);
    }
    palette.setColor(QPalette::Base, inverse ? QColor(40, 40, 40) : paper);
    palette.setColor(QPalette::AlternateBase, inverse ? QColor(40, 40, 40) : paper);
    palette.setColor(QPalette::Highlight, inverse ? QColor(255, 255, 0) : QColor(0, 0, 150));
    palette.setColor(QPalette::HighlightedText, inverse ? Qt::black : Qt::white);
    palette.setColor(QPalette::PlaceholderText,
                     inverse ? QColor(190, 190, 190) : QColor(80, 80, 80));
    palette.setColor(QPalette::Link, inverse ? QColor(120, 200, 255) : QColor(0, 0, 200));
    const QColor disabledText = inverse ? QColor(170, 170, 170) : QColor(90, 90, 90);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Qt's own light palette, with a selection deep enough for white text at
// 4.5:1 (Qt's light blue gives 3.6:1).
QPalette LightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(29, 95, 153));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// How a box's frame is drawn in a scheme: its outline, and the focused
// box's two-pixel ring.
struct BoxFrame {
    QColor outline;
    QColor focus;
};

// At least 3:1 against the window and against the box, so that the boxes
// and the focus can be told without the text: Fusion outlines a box in a
// shade of the window colour (2:1 at best) and shows the focus as a thin
// line in a shade of the selection colour, lost on a dark window.
BoxFrame BoxFrameFor(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::Dark:
        return {QColor(140, 140, 140), QColor(90, 160, 230)};
    case ColourScheme::HighContrast:
        return {Qt::black, QColor(0, 0, 150)};
    case ColourScheme::HighContrastInverse:
        return {Qt::white, QColor(255, 255, 0)};
    case ColourScheme::NoPreference:
    case ColourScheme::Light:
        break;
    }
    return {QColor(122, 122, 122), QColor(29, 95, 153)};
}

// Fusion, with the boxes' outline drawn over in the scheme's colours; the
// rest of the frame (fill, inner shadow) and its width stay Fusion's.
class BoxFrameStyle final : public QProxyStyle {
  public:
    explicit BoxFrameStyle(BoxFrame frame)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), frame_(frame) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_FrameLineEdit) {
            return;
        }
        const bool focused = option->state.testFlag(State_HasFocus);
        // Where Fusion draws its outline: on pixel centres, corners rounded.
        const QRectF outline = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(focused ? frame_.focus : frame_.outline);
        painter->drawRoundedRect(outline, 2, 2);
        if (focused) {
            // One pixel in: the margin a box keeps between frame and text.
            painter->drawRoundedRect(outline.adjusted(1, 1, -1, -1), 1.5, 1.5);
        }
        painter->restore();
    }

  private:
    BoxFrame frame_;
};

} // namespace

QPalette PaletteFor(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::Dark:
        return DarkPalette();
    case ColourScheme::HighContrast:
        return HighContrastPalette(false);
    case ColourScheme::HighContrastInverse:
        return HighContrastPalette(true);
    case ColourScheme::NoPreference:
    case ColourScheme::Light:
        break;
    }
    return LightPalette();
}

void ApplyColourScheme(ColourScheme scheme) {
    // Fusion draws every part from the palette, so the boxes, the menu and
    // the selection all follow it; the boxes' frames take the scheme's own.
    QApplication::setStyle(new BoxFrameStyle(BoxFrameFor(scheme)));
    QApplication::setPalette(PaletteFor(scheme));
}

} // namespace zarvel::desktop
