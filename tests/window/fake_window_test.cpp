// The window cases against the shared behaviour alone, through a fake window
// that edits its boxes the way the toolkits' single-line text boxes do.
#include "form_logic.h"
#include "window_cases.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zarvel::test {
namespace {

using ui::Control;

class FakeWindow final : public ui::FormView, public WindowDriver {
  public:
    explicit FakeWindow(std::string_view separator) : separator_(separator) {
        behaviour_.Form_Load();
        behaviour_.FocusFirstBox();
    }

    std::optional<Control> focus() const { return focus_; }
    bool wholeTextSelected() const { return selectedAll_; }
    int recomputes() const { return recomputes_; }

    // ui::FormView
    std::string Text(Control box) const override { return texts_[ui::IndexOf(box)]; }
    void SetText(Control box, std::string_view text) override {
        if (box == ui::kOutputBox) {
            ++recomputes_;
        }
        Change(box, std::string(text));
    }
    void PlaceCaret(Control /*box*/, std::size_t /*utf16Offset*/) override {}
    void FocusAndSelectAll(Control box) override {
        focus_ = box;
        selectedAll_ = true;
    }
    std::string DecimalSeparator() const override { return separator_; }

    // WindowDriver
    std::string Text(Control box) override { return texts_[ui::IndexOf(box)]; }
    void Write(Control box, std::string_view text) override { SetText(box, text); }
    void SelectAll(Control box) override { FocusAndSelectAll(box); }
    void MoveToEnd(Control box) override {
        focus_ = box;
        selectedAll_ = false;
    }
    void TypeCharacter(Control box, std::string_view character) override { Insert(box, character); }
    void Backspace(Control box) override {
        std::string text = Text(box);
        if (selectedAll_) {
            text.clear();
        } else if (!text.empty()) {
            text.resize(text.size() - Characters(text).back().size());
        }
        selectedAll_ = false;
        Change(box, text);
    }
    void Paste(Control box, std::string_view text) override { Insert(box, text); }

  private:
    // Typed or pasted text goes in whole, as into a box with no limit of
    // its own: the behaviour keeps the box to its length.
    void Insert(Control box, std::string_view inserted) {
        std::string text = selectedAll_ ? std::string() : Text(box);
        selectedAll_ = false;
        Change(box, text + std::string(inserted));
    }

    void Change(Control box, std::string text) {
        if (texts_[ui::IndexOf(box)] == text) {
            return; // no change, no notification
        }
        texts_[ui::IndexOf(box)] = std::move(text);
        behaviour_.ControlChanged(box);
    }

    std::string separator_;
    std::array<std::string, ui::kControlCount> texts_{};
    std::optional<Control> focus_;
    bool selectedAll_ = false;
    int recomputes_ = 0;
    ui::Form1Behaviour behaviour_{*this};
};

// The checks that keep a broken tab order from compiling.
constexpr ui::ControlDescription Focusable(Control id, int tabOrder) {
    return {id, "", -1, ui::ControlKind::TextBox, {}, "", 0, tabOrder, ""};
}
static_assert(ui::CheckTabOrder(std::array{Focusable(Control::txtAX, 0),
                                           Focusable(Control::txtAY, 1)}) ==
              ui::TabOrderProblem::None);
static_assert(ui::CheckTabOrder(std::array{Focusable(Control::txtAX, 1),
                                           Focusable(Control::txtAY, 1)}) ==
              ui::TabOrderProblem::SharedIndex);
static_assert(ui::CheckTabOrder(std::array{
                  Focusable(Control::txtAX, 0), Focusable(Control::txtAY, 2),
                  Focusable(Control::Label1, -1)}) == ui::TabOrderProblem::Gap);
static_assert(ui::kTabOrder.front() == Control::txtAX &&
              ui::kTabOrder.back() == Control::txtZarvel);

TEST(FakeWindow, LoadsZerosRecomputingSixTimesAndFocusesTheFirstBoxSelected) {
    const FakeWindow window(".");
    for (const Control box : ui::kCoordinateBoxes) {
        EXPECT_EQ(window.Text(box), "0");
    }
    EXPECT_EQ(window.Text(ui::kOutputBox), "(0/0/0)");
    EXPECT_EQ(window.recomputes(), 6);
    EXPECT_EQ(window.focus(), Control::txtAX);
    EXPECT_TRUE(window.wholeTextSelected());
}

class WindowCaseTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowCaseTest, BehavesAsTheTableSays) {
    FakeWindow window(GetParam().decimalSeparator);
    for (const std::string& difference : RunWindowCase(window, GetParam())) {
        ADD_FAILURE() << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WindowCaseTest, testing::ValuesIn(WindowCases()),
                         [](const testing::TestParamInfo<WindowCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace zarvel::test
