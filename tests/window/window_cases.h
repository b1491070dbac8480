// The window's behaviour as one table of cases, run against a fake view, the
// Qt window and the Win32 window alike: a row added here runs on all three.
#pragma once

#include "form_description.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zarvel::test {

enum class Edit {
    Write,     // the program sets the box's text
    TypeOver,  // select the box's whole text and type over it, key by key
    TypeAtEnd, // type key by key after the box's text
    PasteAtEnd,
    Backspace, // one press, at the end of the box's text
};

struct Step {
    Edit edit;
    ui::Control box;
    std::string_view text; // written, typed or pasted; keys are whole characters
    // The output box after each key when there are as many as keys typed,
    // otherwise once, after the whole step.
    std::vector<std::string_view> outputs;
    std::string_view boxAfter; // what the box holds after the step
};

struct WindowCase {
    std::string_view name; // letters, digits and underscores: a test name
    std::string_view decimalSeparator;
    std::vector<Step> steps;
};

const std::vector<WindowCase>& WindowCases();

// How GoogleTest names a case in its output.
inline void PrintTo(const WindowCase& windowCase, std::ostream* out) {
    *out << windowCase.name;
}

// Texts that must fit their boxes whole, at every scale.
inline const auto& WidestTexts() {
    return ui::kWidestTexts;
}

// How a test reaches one window; every call acts as a user or the program
// would, through the toolkit's own controls.
class WindowDriver {
  public:
    virtual std::string Text(ui::Control box) = 0;
    virtual void Write(ui::Control box, std::string_view text) = 0;
    virtual void SelectAll(ui::Control box) = 0; // with the focus
    virtual void MoveToEnd(ui::Control box) = 0; // with the focus
    virtual void TypeCharacter(ui::Control box, std::string_view character) = 0;
    virtual void Backspace(ui::Control box) = 0;
    virtual void Paste(ui::Control box, std::string_view text) = 0;

  protected:
    WindowDriver() = default;
    WindowDriver(const WindowDriver&) = default;
    WindowDriver& operator=(const WindowDriver&) = default;
    ~WindowDriver() = default;
};

// Runs the case's steps; each text is a difference from what it expects.
std::vector<std::string> RunWindowCase(WindowDriver& window, const WindowCase& windowCase);

// The whole characters of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string_view> Characters(std::string_view text);

} // namespace zarvel::test
