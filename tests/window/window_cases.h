// The window's behaviour as shared tables of cases, run against a fake view,
// the Qt window and the Win32 window alike: a row added here runs on all
// three. Edits, the caret, focus and tab order, the layout at each scale,
// the window's fixed size and the boxes' accessible names.
#pragma once

#include "form_description.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zarvel::test {

// A caret position, in characters as the user sees them, at a box's end.
inline constexpr std::size_t kAtEnd = std::numeric_limits<std::size_t>::max();

enum class Edit {
    Write,     // the program sets the box's text
    TypeOver,  // select the box's whole text and type over it, key by key
    TypeAt,    // put the caret at `at` and type key by key
    PasteAt,   // put the caret at `at` and paste
    PasteOver, // select the box's whole text and paste over it
    Backspace, // put the caret at `at` and press Backspace once
    Undo,      // Ctrl+Z in the box
};

struct Step {
    Edit edit;
    ui::Control box;
    std::string_view text; // written, typed or pasted; keys are whole characters
    // The output box after each key when there are as many as keys typed,
    // otherwise once, after the whole step.
    std::vector<std::string_view> outputs;
    std::string_view boxAfter; // what the box holds after the step
    std::size_t at = kAtEnd;   // where the caret is put before typing or pasting
    // Where the caret stands after the step, in characters, where it matters.
    std::optional<std::size_t> caretAfter = std::nullopt;
};

struct WindowCase {
    std::string_view name; // letters, digits and underscores: a test name
    std::string_view decimalSeparator;
    std::vector<Step> steps;
};

const std::vector<WindowCase>& WindowCases();

// What a user does to move the keyboard focus.
enum class FocusAction {
    ShowWindow,           // the window is shown for the first time
    Tab,                  // Tab in the focused control
    ShiftTab,             // Shift+Tab in the focused control
    ClickInto,            // the user puts the focus into `box`
    MinimizeAndRestore,   // the window goes to the taskbar and comes back
    AnotherWindowAndBack, // another window is active, then this one again
};

struct FocusStep {
    FocusAction action;
    // ClickInto's box; otherwise where the focus then is: nothing when it
    // has left the window for the browser's own controls.
    std::optional<ui::Control> box;
    bool wholeTextSelected = false;
};

// What Tab does past either end of the tab order. A desktop window wraps
// round; a page hands the focus to the browser, since wrapping round inside
// a page traps keyboard users.
enum class TabPastTheEnds { DoesNotMatter, WrapsRound, LeavesTheWindow };

struct FocusCase {
    std::string_view name;
    std::vector<FocusStep> steps;
    TabPastTheEnds ends = TabPastTheEnds::DoesNotMatter;
};

const std::vector<FocusCase>& FocusCases();

// Where a control stands at a scale: in device pixels from the client
// area's top-left corner. A label's width depends on its font, so for
// labels only the top-left corner counts (width and height 0).
struct LayoutRow {
    int dotsPerInch;
    ui::Control control;
    ui::Rect pixels;
};

const std::vector<LayoutRow>& LayoutRows();

// The client area on the screen at a scale, in device pixels.
struct ClientAreaRow {
    int dotsPerInch;
    ui::Rect pixels;
};

const std::vector<ClientAreaRow>& ClientAreaRows();

// What a screen reader announces for each box.
struct AccessibleNameRow {
    ui::Control box;
    std::string_view name;
};

const std::vector<AccessibleNameRow>& AccessibleNameRows();

// How GoogleTest names a case in its output.
inline void PrintTo(const WindowCase& windowCase, std::ostream* out) {
    *out << windowCase.name;
}
inline void PrintTo(const FocusCase& focusCase, std::ostream* out) {
    *out << focusCase.name;
}

// Texts that must fit their boxes whole, at every scale.
inline const auto& WidestTexts() {
    return ui::kWidestTexts;
}

enum class WindowState { Normal, Minimized, Maximized };

// What a runner's window can be asked beyond edits, focus and layout. A check
// that needs what a runner cannot do is not applicable there: reported as
// such, neither passed nor failed.
enum class Ability {
    ManageWindow, // maximize, minimize and restore, another window and back,
                  // its place on the screen
    DrawPicture,  // the picture drawn by the toolkit, its pixels countable
    WrapFocus,    // Tab past the last control comes back to the first
};

// How a test reaches one window; every call acts as a user or the program
// would, through the toolkit's own controls. Places and widths are in
// device pixels at the window's scale; caret positions count characters as
// the user sees them.
class WindowDriver {
  public:
    // Texts and edits.
    virtual std::string Text(ui::Control box) = 0;
    virtual void Write(ui::Control box, std::string_view text) = 0;
    virtual void SelectAll(ui::Control box) = 0;                    // with the focus
    virtual void MoveCaret(ui::Control box, std::size_t caret) = 0; // with the focus
    virtual std::size_t Caret(ui::Control box) = 0;
    virtual bool WholeTextSelected(ui::Control box) = 0;
    virtual void TypeCharacter(ui::Control box, std::string_view character) = 0;
    virtual void Backspace(ui::Control box) = 0;
    virtual void Paste(ui::Control box, std::string_view text) = 0;
    virtual void Undo(ui::Control box) = 0;

    // Focus and the window's state.
    virtual std::optional<ui::Control> Focus() = 0;
    virtual void Do(FocusAction action, ui::Control box) = 0;
    virtual void AskToMaximize() = 0; // as a shortcut, the system menu and a program do
    virtual WindowState State() = 0;

    // Layout.
    virtual int DotsPerInch() = 0;
    virtual ui::Rect ClientArea() = 0;
    virtual ui::Rect Place(ui::Control control) = 0;
    virtual int TextWidth(ui::Control control, std::string_view text) = 0; // in its font
    virtual int TextRoom(ui::Control box) = 0; // the width a box leaves for its text
    virtual int PictureSize() = 0;             // the picture's own pixels, a side

    // What a screen reader hears for a control; nothing where the system
    // cannot tell.
    virtual std::optional<std::string> AccessibleName(ui::Control control) = 0;

    virtual bool Can(Ability ability) = 0;

  protected:
    WindowDriver() = default;
    WindowDriver(const WindowDriver&) = default;
    WindowDriver& operator=(const WindowDriver&) = default;
    ~WindowDriver() = default;
};

// Why a check or a focus case cannot apply to the driver's window; nothing
// when it applies. A test reports the reason as "not applicable".
std::optional<std::string> NotApplicable(WindowDriver& window, Ability needed);
std::optional<std::string> NotApplicable(WindowDriver& window, const FocusCase& focusCase);

// The same for a kind of window, known before one is made, so that a runner
// can list what does not apply apart from what it runs.
using Abilities = std::function<bool(Ability)>;
std::optional<std::string> NotApplicable(const Abilities& can, Ability needed);
std::optional<std::string> NotApplicable(const Abilities& can, const FocusCase& focusCase);
// The focus cases that apply to such a window, or those that do not.
std::vector<FocusCase> FocusCasesWhere(const Abilities& can, bool applicable);

// Each of these runs rows of the tables through a driver and returns every
// difference from what the rows expect, as a text; none when all hold.

// The six boxes at "0" and the output at "(0/0/0)" as the window starts.
std::vector<std::string> CheckStart(WindowDriver& window);
std::vector<std::string> RunWindowCase(WindowDriver& window, const WindowCase& windowCase);
std::vector<std::string> RunFocusCase(WindowDriver& window, const FocusCase& focusCase);
// The rows of the window's scale, and what holds at every scale: nothing
// overlaps or leaves the window, captions stay whole within their room,
// boxes on one row share it, the widest texts fit and the picture is drawn
// for its space where the driver can tell.
std::vector<std::string> CheckLayout(WindowDriver& window);
// The picture drawn for its space (CheckLayout checks it where it can).
std::vector<std::string> CheckPicture(WindowDriver& window);
// A size and place that asking to maximize does not change.
std::vector<std::string> CheckFixedWindow(WindowDriver& window);
// Only where the driver can read names.
std::vector<std::string> CheckAccessibleNames(WindowDriver& window);
// The output follows the decimal separator the window was given.
std::vector<std::string> CheckDecimalSeparator(WindowDriver& window, std::string_view separator);

// The whole characters of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string_view> Characters(std::string_view text);

// Converting a toolkit's caret (UTF-16 code units) to characters as the
// user sees them, and back, in `text` (UTF-8).
std::size_t CharactersBeforeUtf16(std::string_view text, std::size_t utf16Offset);
std::size_t Utf16OffsetOfCharacter(std::string_view text, std::size_t characters);

} // namespace zarvel::test
