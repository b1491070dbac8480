// The page's element for each control: its id is the Control enumerator's
// name, a control array's member named with its index ("Label2_0").
#pragma once

#include "form_description.h"

#include <optional>
#include <string>
#include <string_view>

namespace zarvel::web {

inline std::string ElementId(const ui::ControlDescription& control) {
    std::string id(control.name);
    if (control.index >= 0) {
        id += '_';
        id += std::to_string(control.index);
    }
    return id;
}

inline std::string ElementId(ui::Control control) {
    return ElementId(ui::Describe(control));
}

inline std::optional<ui::Control> ControlWithElementId(std::string_view id) {
    for (const ui::ControlDescription& control : ui::kControls) {
        if (ElementId(control) == id) {
            return control.id;
        }
    }
    return std::nullopt;
}

} // namespace zarvel::web
