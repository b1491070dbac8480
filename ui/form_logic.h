// The window's behaviour, written once for every front end: the load step,
// which changes recompute, RecalcDirection itself and the first focus. A
// front end implements FormView over its widgets and forwards their change
// notifications to ControlChanged.
#pragma once

#include "form_description.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zarvel::ui {

// What the behaviour needs of a window. Texts are UTF-8.
class FormView {
  public:
    virtual std::string Text(Control box) const = 0;
    // Raises the box's change notification, as a user's edit does.
    virtual void SetText(Control box, std::string_view text) = 0;
    // Puts the box's caret after this many UTF-16 code units of its text.
    virtual void PlaceCaret(Control box, std::size_t utf16Offset) = 0;
    // Gives the box the keyboard focus with its whole text selected, as Tab does.
    virtual void FocusAndSelectAll(Control box) = 0;
    // The decimal separator of the user's regional settings.
    virtual std::string DecimalSeparator() const = 0;
    // Presents the output box's new text to assistive technology, politely
    // and without moving the focus: a screen reader user hears each result
    // while typing in a coordinate box.
    virtual void AnnounceOutput(std::string_view text) = 0;

  protected:
    FormView() = default;
    FormView(const FormView&) = default;
    FormView& operator=(const FormView&) = default;
    ~FormView() = default;
};

// The six coordinate texts in reading order: A's X, Y, Z, then B's X, Y, Z.
using CoordinateTexts = std::array<std::string, 6>;

// The text for the output box: the direction, or, when the calculation fails,
// the failure's name ("Overflow", "Division by zero") so that a stale
// direction never stands as if it were the answer.
std::string OutputText(const CoordinateTexts& coordinates, std::string_view decimalSeparator);

// The decimal separator the output writes for the regional settings' one:
// that one when it reads as a single symbol of its own, otherwise ".", the
// point the program's number reading takes. An empty separator, one of
// several characters, an invisible one, a digit or one of the output's own
// characters ('/', '(', ')', '-') would make the three components unreadable.
std::string OutputDecimalSeparator(std::string_view regional);

// Reads the six coordinate boxes afresh and writes the output box.
void RecalcDirection(FormView& view);

// The window's handlers over a front end's view. Besides the view's texts it
// keeps only each coordinate box's last accepted text, to tell what an edit
// inserted.
class Form1Behaviour {
  public:
    explicit Form1Behaviour(FormView& view) : view_(view) {}

    // Writes "0" into the six coordinate boxes in reading order; each write
    // recomputes through the box's change notification.
    void Form_Load();

    // The handler of every control's change notification. A coordinate box
    // keeps to one line of at most seven characters (a longer edit is cut
    // back, which notifies again) and recomputes, announcing the output when
    // it changed; the others do nothing.
    void ControlChanged(Control control);

    // The focus when the window is first shown: the first box in tab order,
    // its text selected so that typing replaces it.
    void FocusFirstBox();

  private:
    FormView& view_;
    std::array<std::string, kCoordinateBoxes.size()> accepted_{};
    bool loaded_ = false; // the load step's recomputes announce nothing
};

} // namespace zarvel::ui
