// The window cases against the shared behaviour alone, through a fake window
// that edits its boxes the way the toolkits' single-line text boxes do: a
// caret and a selection in UTF-16 code units, the focus moving in tab order.
#include "coordinate_edit.h"
#include "form_logic.h"
#include "unicode_text.h"
#include "window_cases.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarvel::test {
namespace {

using ui::Control;

using ui::unicode::Utf16Length;
using ui::unicode::Utf8OffsetOfUtf16;

class FakeWindow final : public ui::FormView, public WindowDriver {
  public:
    explicit FakeWindow(std::string_view separator) : separator_(separator) {
        behaviour_.Form_Load();
    }

    int recomputes() const { return recomputes_; }
    const std::vector<std::string>& announcements() const { return announcements_; }

    // ui::FormView
    std::string Text(Control box) const override { return boxes_[ui::IndexOf(box)].text; }
    void SetText(Control box, std::string_view text) override {
        if (box == ui::kOutputBox) {
            ++recomputes_;
        }
        // As the toolkits do: the caret to the end, nothing selected, no undo.
        boxes_[ui::IndexOf(box)].undo.reset();
        Change(box, std::string(text), Utf16Length(text));
    }
    void PlaceCaret(Control box, std::size_t utf16Offset) override {
        Box& edited = boxes_[ui::IndexOf(box)];
        edited.caret = edited.anchor = std::min(utf16Offset, Utf16Length(edited.text));
    }
    void FocusAndSelectAll(Control box) override {
        focus_ = box;
        Box& focused = boxes_[ui::IndexOf(box)];
        focused.anchor = 0;
        focused.caret = Utf16Length(focused.text);
    }
    std::string DecimalSeparator() const override { return separator_; }
    void AnnounceOutput(std::string_view text) override { announcements_.emplace_back(text); }

    // WindowDriver: edits
    std::string Text(Control box) override { return boxes_[ui::IndexOf(box)].text; }
    void Write(Control box, std::string_view text) override { SetText(box, text); }
    void SelectAll(Control box) override { FocusAndSelectAll(box); }
    void MoveCaret(Control box, std::size_t caret) override {
        focus_ = box;
        PlaceCaret(box, Utf16OffsetOfCharacter(Text(box), caret));
    }
    std::size_t Caret(Control box) override {
        return CharactersBeforeUtf16(Text(box), boxes_[ui::IndexOf(box)].caret);
    }
    bool WholeTextSelected(Control box) override {
        const Box& selected = boxes_[ui::IndexOf(box)];
        return std::min(selected.anchor, selected.caret) == 0 &&
               std::max(selected.anchor, selected.caret) == Utf16Length(selected.text);
    }
    void TypeCharacter(Control box, std::string_view character) override {
        // Characters typed one after another are one step for Undo.
        Insert(box, character, ui::InsertionKind::Typing, typing_ != box);
        typing_ = box;
    }
    void Backspace(Control box) override {
        Box& edited = boxes_[ui::IndexOf(box)];
        std::size_t from = std::min(edited.anchor, edited.caret);
        const std::size_t to = std::max(edited.anchor, edited.caret);
        if (from == to) {
            if (from == 0) {
                return;
            }
            // One code point back, as a toolkit's Backspace does.
            const std::size_t bytes = Utf8OffsetOfUtf16(edited.text, from);
            from -= Utf16Length(Characters(edited.text.substr(0, bytes)).back());
        }
        typing_.reset();
        edited.undo = edited.text;
        Replace(box, from, to, "");
    }
    void Paste(Control box, std::string_view text) override {
        typing_.reset();
        Insert(box, text, ui::InsertionKind::Paste, true);
    }
    void Undo(Control box) override {
        typing_.reset();
        Box& edited = boxes_[ui::IndexOf(box)];
        if (edited.undo) {
            std::string previous = *std::exchange(edited.undo, std::nullopt);
            Change(box, previous, Utf16Length(previous));
        }
    }

    // WindowDriver: focus and the window
    std::optional<Control> Focus() override { return focus_; }
    void Do(FocusAction action, Control box) override {
        const auto order = ui::kTabOrder;
        const auto step = [&](int direction) {
            const auto current = std::find(order.begin(), order.end(), *focus_) - order.begin();
            const auto count = static_cast<long>(order.size());
            FocusAndSelectAll(
                order[static_cast<std::size_t>((current + direction + count) % count)]);
        };
        switch (action) {
        case FocusAction::ShowWindow:
            behaviour_.FocusFirstBox();
            break;
        case FocusAction::Tab:
            step(1);
            break;
        case FocusAction::ShiftTab:
            step(-1);
            break;
        case FocusAction::ClickInto:
            focus_ = box;
            break;
        case FocusAction::MinimizeAndRestore:
        case FocusAction::AnotherWindowAndBack:
            break; // the focus stays where it was
        }
    }
    void AskToMaximize() override {}
    WindowState State() override { return WindowState::Normal; }
    // A model of the tab order, with no window around it and no picture.
    bool Can(Ability ability) override { return WindowCan(ability); }
    static bool WindowCan(Ability ability) { return ability == Ability::WrapFocus; }

    // WindowDriver: the layout, straight from the description at 96 dots
    // per inch; captions and texts as wide as a fixed-pitch font of 4 px
    // would draw them.
    int DotsPerInch() override { return ui::kBaseDotsPerInch; }
    ui::Rect ClientArea() override {
        const auto& form = ui::kForm;
        return {ui::LayoutPixels(form.clientLeftTwips), ui::LayoutPixels(form.clientTopTwips),
                ui::LayoutPixels(form.clientWidthTwips), ui::LayoutPixels(form.clientHeightTwips)};
    }
    ui::Rect Place(Control control) override {
        ui::Rect place = ui::LayoutPixels(ui::Describe(control).twips);
        if (ui::Describe(control).kind == ui::ControlKind::Label) {
            place.width = TextWidth(control, ui::Describe(control).caption);
        }
        return place;
    }
    int TextWidth(Control /*control*/, std::string_view text) override {
        return static_cast<int>(4 * ui::unicode::VisibleCharacterCount(text));
    }
    int TextRoom(Control box) override { return Place(box).width - 4; }
    int PictureSize() override { return 0; } // it draws none
    std::optional<std::string> AccessibleName(Control control) override {
        return std::string(ui::Describe(control).accessibleName);
    }

  private:
    struct Box {
        std::string text;
        std::size_t anchor = 0;          // the selection runs from here to the caret
        std::size_t caret = 0;           // both in UTF-16 code units
        std::optional<std::string> undo; // the text before the last edit
    };

    // Typed or pasted text replaces the selection, or goes in at the caret;
    // a coordinate box takes what the shared decision gives it, as every
    // front end does before the text enters the box.
    void Insert(Control box, std::string_view inserted, ui::InsertionKind kind, bool newUndoStep) {
        Box& edited = boxes_[ui::IndexOf(box)];
        const std::size_t from = std::min(edited.anchor, edited.caret);
        const std::size_t to = std::max(edited.anchor, edited.caret);
        std::string_view kept = inserted;
        if (const int maxLength = ui::Describe(box).maxLength; maxLength > 0) {
            const ui::EditDecision decision = ui::DecideCoordinateEdit(
                edited.text, from, to, inserted, static_cast<std::size_t>(maxLength), kind);
            if (decision.refused) {
                return;
            }
            kept = decision.insert;
        }
        if (newUndoStep) {
            edited.undo = edited.text;
        }
        Replace(box, from, to, kept);
    }

    void Replace(Control box, std::size_t from, std::size_t to, std::string_view inserted) {
        const std::string& text = boxes_[ui::IndexOf(box)].text;
        const std::size_t start = Utf8OffsetOfUtf16(text, from);
        const std::size_t end = Utf8OffsetOfUtf16(text, to);
        std::string changed = text.substr(0, start);
        changed += inserted;
        changed += text.substr(end);
        Change(box, std::move(changed), from + Utf16Length(inserted));
    }

    void Change(Control box, std::string text, std::size_t caret) {
        Box& changed = boxes_[ui::IndexOf(box)];
        changed.caret = changed.anchor = caret;
        if (changed.text == text) {
            return; // no change, no notification
        }
        changed.text = std::move(text);
        behaviour_.ControlChanged(box);
    }

    std::string separator_;
    std::array<Box, ui::kControlCount> boxes_{};
    std::optional<Control> focus_;
    std::optional<Control> typing_; // the box characters were last typed into
    int recomputes_ = 0;
    std::vector<std::string> announcements_;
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

TEST(FakeWindow, LoadsZerosRecomputingSixTimes) {
    FakeWindow window(".");
    for (const std::string& difference : CheckStart(window)) {
        ADD_FAILURE() << difference;
    }
    EXPECT_EQ(window.recomputes(), 6);
}

// A screen reader hears each new result while the focus stays in the box
// being typed into, and nothing that only repeats what the output showed.
TEST(FakeWindow, AnnouncesEachNewOutput) {
    FakeWindow window(".");
    EXPECT_TRUE(window.announcements().empty()) << "the load step announces nothing";
    window.SelectAll(Control::txtBX);
    for (const std::string_view key : {"-", "3", "0"}) {
        window.TypeCharacter(Control::txtBX, key);
    }
    window.Write(Control::txtBY, "0.0");   // the same direction
    window.Write(Control::txtBX, "0.001"); // too short for a length
    window.SelectAll(ui::kOutputBox);
    window.TypeCharacter(ui::kOutputBox, "x"); // a note in the output box
    window.Write(Control::txtBY, "4");
    EXPECT_EQ(window.announcements(),
              (std::vector<std::string>{"(-1/0/0)", "Division by zero", "(0/1/0)"}));
}

TEST(FakeWindow, LaysOutAsTheRowsSay) {
    FakeWindow window(".");
    for (const std::string& difference : CheckLayout(window)) {
        ADD_FAILURE() << difference;
    }
}

TEST(FakeWindowNotApplicable, KeepsItsSizeWhenAskedToMaximize) {
    FakeWindow window(".");
    if (const auto reason = NotApplicable(window, Ability::ManageWindow)) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    for (const std::string& difference : CheckFixedWindow(window)) {
        ADD_FAILURE() << difference;
    }
}

TEST(FakeWindowNotApplicable, DrawsThePictureForItsSpace) {
    FakeWindow window(".");
    if (const auto reason = NotApplicable(window, Ability::DrawPicture)) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    for (const std::string& difference : CheckPicture(window)) {
        ADD_FAILURE() << difference;
    }
}

TEST(FakeWindow, NamesItsBoxes) {
    FakeWindow window(".");
    for (const std::string& difference : CheckAccessibleNames(window)) {
        ADD_FAILURE() << difference;
    }
}

TEST(FakeWindow, WritesTheSeparatorItIsGiven) {
    for (const std::string_view separator : {".", ",", "\u066B"}) {
        FakeWindow window(separator);
        for (const std::string& difference : CheckDecimalSeparator(window, separator)) {
            ADD_FAILURE() << difference;
        }
    }
}

// What the output writes for the regional separator: the separator itself
// only where it reads as one symbol that the output uses for nothing else.
TEST(OutputDecimalSeparator, KeepsOnlyAnUnambiguousSymbol) {
    const std::vector<std::pair<std::string_view, std::string_view>> rows{
        {".", "."},
        {",", ","},
        {"\u066B", "\u066B"},   // Arabic decimal separator
        {"\u00B7", "\u00B7"},   // middle dot
        {",\u0301", ",\u0301"}, // a mark on it keeps it one symbol
        {"", "."},
        {"/", "."},
        {"(", "."},
        {")", "."},
        {"-", "."},
        {"5", "."},
        {"\u0665", "."}, // an Arabic-Indic digit
        {",,", "."},
        {"\u066B\u066B\u066B", "."},
        {" ", "."},
        {"\u202F", "."}, // narrow no-break space
        {"\u200F", "."}, // right-to-left mark
        {"\xFF", "."},   // not UTF-8
    };
    for (const auto& [regional, expected] : rows) {
        EXPECT_EQ(ui::OutputDecimalSeparator(regional), expected) << "for \"" << regional << '"';
    }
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

class FocusCaseTest : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusCaseTest, MovesAsTheTableSays) {
    FakeWindow window(".");
    if (const auto reason = NotApplicable(FakeWindow::WindowCan, GetParam())) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    for (const std::string& difference : RunFocusCase(window, GetParam())) {
        ADD_FAILURE() << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FocusCaseTest,
                         testing::ValuesIn(FocusCasesWhere(FakeWindow::WindowCan, true)),
                         [](const testing::TestParamInfo<FocusCase>& tested) {
                             return std::string(tested.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(NotApplicable, FocusCaseTest,
                         testing::ValuesIn(FocusCasesWhere(FakeWindow::WindowCan, false)),
                         [](const testing::TestParamInfo<FocusCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace zarvel::test
