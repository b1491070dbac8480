// Form1 in a web page: FormView over the page's elements, and the entry
// points form_page.js forwards the page's events to. The shared behaviour
// and edit rule run here unchanged.
#include "coordinate_edit.h"
#include "coordinate_text.h"
#include "element_ids.h"
#include "fitting.h"
#include "form_logic.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using zarvel::ui::Control;

// Strings come back in memory from malloc (zarvelPageString in
// form_page.js), which TakeString frees.
// clang-format off
EM_JS(char*, zarvel_page_value, (const char* id), {
    return zarvelPageString(document.getElementById(UTF8ToString(id)).value);
});

// Whether the value changed: a box notifies only then, as the toolkits' do.
EM_JS(int, zarvel_page_set_value, (const char* id, const char* text, std::size_t size), {
    const box = document.getElementById(UTF8ToString(id));
    const value = UTF8ToString(text, size);
    if (box.value === value) {
        return 0;
    }
    box.value = value;
    return 1;
});

EM_JS(void, zarvel_page_place_caret, (const char* id, std::size_t offset), {
    document.getElementById(UTF8ToString(id)).setSelectionRange(offset, offset);
});

EM_JS(void, zarvel_page_focus_and_select, (const char* id), {
    const box = document.getElementById(UTF8ToString(id));
    box.focus();
    box.select();
});

// Read only through formatToParts, Latin digits asked for: the output
// writes Latin digits, so the separator must be the one used with them.
EM_JS(char*, zarvel_page_decimal_separator, (), {
    try {
        const parts = new Intl.NumberFormat(navigator.languages, {numberingSystem : 'latn'})
                          .formatToParts(1.5);
        const decimal = parts.find((part) => part.type === 'decimal');
        return zarvelPageString(decimal ? decimal.value : "");
    } catch (error) {
        return zarvelPageString("");
    }
});

// The live region's text node changes in place once there is one: a new
// node would end the undo step of the typing run in the box.
EM_JS(void, zarvel_page_announce, (const char* text, std::size_t size), {
    const region = document.getElementById('announcer');
    if (region.firstChild instanceof Text) {
        region.firstChild.data = UTF8ToString(text, size);
    } else {
        region.textContent = UTF8ToString(text, size);
    }
});

EM_JS(int, zarvel_page_text_width, (const char* text, int size), {
    const canvas = zarvel_page_text_width.canvas ||
                   (zarvel_page_text_width.canvas = document.createElement('canvas'));
    const context = canvas.getContext('2d');
    context.font = size + 'px ' + getComputedStyle(document.getElementById('Form1')).fontFamily;
    return Math.ceil(context.measureText(UTF8ToString(text)).width);
});

// What a box's frame and padding leave of its width, as the page's style
// draws boxes.
EM_JS(int, zarvel_page_text_room, (const char* id, int width), {
    const style = getComputedStyle(document.getElementById(UTF8ToString(id)));
    const frame = parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth) +
                  parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    return Math.floor(width - frame);
});

EM_JS(void, zarvel_page_set_font_size, (int size), {
    document.getElementById('Form1').style.fontSize = size + 'px';
});

// The boxes take input once the load step has filled them.
EM_JS(void, zarvel_page_ready, (), {
    for (const box of document.querySelectorAll('#Form1 input')) {
        box.readOnly = false;
    }
});

EM_JS(void, zarvel_page_mark_ready, (), {
    document.documentElement.dataset.ready = 'true';
});
// clang-format on

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

std::string TakeString(char* text) {
    const std::unique_ptr<char, FreeDeleter> owned(text);
    return std::string(owned.get());
}

std::array<std::string, zarvel::ui::kControlCount> ElementIds() {
    std::array<std::string, zarvel::ui::kControlCount> ids;
    for (const zarvel::ui::ControlDescription& control : zarvel::ui::kControls) {
        ids[zarvel::ui::IndexOf(control.id)] = zarvel::web::ElementId(control);
    }
    return ids;
}

class PageView final : public zarvel::ui::FormView {
  public:
    void Attach(zarvel::ui::Form1Behaviour& behaviour) { behaviour_ = &behaviour; }

    const char* Id(Control control) const { return ids_[zarvel::ui::IndexOf(control)].c_str(); }

    std::string Text(Control box) const override { return TakeString(zarvel_page_value(Id(box))); }

    void SetText(Control box, std::string_view text) override {
        if (zarvel_page_set_value(Id(box), text.data(), text.size()) != 0 &&
            behaviour_ != nullptr) {
            behaviour_->ControlChanged(box);
        }
    }

    void PlaceCaret(Control box, std::size_t utf16Offset) override {
        zarvel_page_place_caret(Id(box), utf16Offset);
    }

    void FocusAndSelectAll(Control box) override { zarvel_page_focus_and_select(Id(box)); }

    std::string DecimalSeparator() const override {
        return TakeString(zarvel_page_decimal_separator());
    }

    void AnnounceOutput(std::string_view text) override {
        zarvel_page_announce(text.data(), text.size());
    }

  private:
    std::array<std::string, zarvel::ui::kControlCount> ids_ = ElementIds();
    zarvel::ui::Form1Behaviour* behaviour_ = nullptr;
};

class CanvasMeasure final : public zarvel::ui::TextMeasure {
  public:
    int TextWidth(std::string_view text, int size) const override {
        return zarvel_page_text_width(std::string(text).c_str(), size);
    }
    int TextRoom(int boxWidth) const override {
        return zarvel_page_text_room(
            zarvel::web::ElementId(zarvel::ui::kCoordinateBoxes.front()).c_str(), boxWidth);
    }
};

// The window's font size in CSS pixels, and the smallest that stays
// readable, as the desktop program has them.
constexpr zarvel::ui::FontSizeRange kFontSizes{11, 8};

PageView& View() {
    static PageView view;
    return view;
}

zarvel::ui::Form1Behaviour& Behaviour() {
    static zarvel::ui::Form1Behaviour behaviour(View());
    return behaviour;
}

std::optional<Control> ControlOf(const char* elementId) {
    return zarvel::web::ControlWithElementId(elementId);
}

} // namespace

extern "C" {

// The box's change notification ('input').
EMSCRIPTEN_KEEPALIVE void zarvel_control_changed(const char* elementId) {
    if (const std::optional<Control> control = ControlOf(elementId)) {
        Behaviour().ControlChanged(*control);
    }
}

// How many UTF-16 units at the start of a paste into the box can matter;
// 0 for a box without a length rule.
EMSCRIPTEN_KEEPALIVE std::size_t zarvel_paste_units_that_matter(const char* elementId) {
    const std::optional<Control> control = ControlOf(elementId);
    const int maxLength = control ? zarvel::ui::Describe(*control).maxLength : 0;
    return maxLength > 0 ? zarvel::ui::MostUtf16UnitsThatMayFit(static_cast<std::size_t>(maxLength))
                         : 0;
}

// What a coordinate box takes of an insertion in place of its selection:
// the bytes of `inserted` that go in, -1 when the edit is refused, -2 when
// the box has no length rule and takes anything.
EMSCRIPTEN_KEEPALIVE int zarvel_decide_edit(const char* elementId, std::size_t selectionStart,
                                            std::size_t selectionEnd, const char* inserted,
                                            std::size_t insertedSize, int paste) {
    const std::optional<Control> control = ControlOf(elementId);
    const int maxLength = control ? zarvel::ui::Describe(*control).maxLength : 0;
    if (maxLength <= 0) {
        return -2;
    }
    const zarvel::ui::EditDecision decision = zarvel::ui::DecideCoordinateEdit(
        View().Text(*control), selectionStart, selectionEnd,
        std::string_view(inserted, insertedSize), static_cast<std::size_t>(maxLength),
        paste != 0 ? zarvel::ui::InsertionKind::Paste : zarvel::ui::InsertionKind::Typing);
    return decision.refused ? -1 : static_cast<int>(decision.insert.size());
}
}

int main() {
    View().Attach(Behaviour());
    zarvel_page_set_font_size(
        zarvel::ui::FittingFontSize(kFontSizes, zarvel::ui::kBaseDotsPerInch, CanvasMeasure()));
    Behaviour().Form_Load();
    zarvel_page_ready();
    Behaviour().FocusFirstBox();
    zarvel_page_mark_ready();
    return 0;
}
