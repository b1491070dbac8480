// The program's only window on Linux: Qt widgets made from the window
// description, with the shared behaviour of form_logic.h behind them.
#pragma once

#include "form_description.h"
#include "form_logic.h"

#include <QFont>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QLineEdit;
namespace zarvel::accessibility {
class Announcer;
}

class Form1 : public QWidget, private zarvel::ui::FormView {
    Q_OBJECT

  public:
    // The user's decimal separator, asked afresh on every recompute.
    using DecimalSeparatorSource = std::function<std::string()>;

    // Creates the controls and runs the load step; the window is not shown.
    // Without a source the separator comes from the regional settings.
    explicit Form1(QWidget* parent = nullptr, DecimalSeparatorSource decimalSeparator = {});

    QWidget* control(zarvel::ui::Control id) const { return controls_[zarvel::ui::IndexOf(id)]; }
    QLineEdit* textBox(zarvel::ui::Control id) const;

  private:
    std::string Text(zarvel::ui::Control box) const override;
    void SetText(zarvel::ui::Control box, std::string_view text) override;
    void PlaceCaret(zarvel::ui::Control box, std::size_t utf16Offset) override;
    void FocusAndSelectAll(zarvel::ui::Control box) override;
    std::string DecimalSeparator() const override;
    void AnnounceOutput(std::string_view text) override;
    // The picture's name, the captions' links to their boxes and the
    // announcer, for assistive technology.
    void DescribeForAssistiveTechnology();

    std::array<QWidget*, zarvel::ui::kControlCount> controls_{};
    DecimalSeparatorSource decimalSeparator_;
    zarvel::accessibility::Announcer* announcer_ = nullptr; // a child of the window
    zarvel::ui::Form1Behaviour behaviour_{*this};
};

// The decimal separator of the user's regional settings.
std::string SystemDecimalSeparator();

// The margin a QLineEdit keeps between its frame and its text on each side,
// fixed inside Qt and not exposed by it.
inline constexpr int kLineEditInnerMargin = 2;

// The font the window is drawn in where it fits: Liberation Sans at 11
// pixels, where seven digits fit a 49-pixel box as on the platform the
// window was first drawn for.
QFont PreferredWindowFont();
