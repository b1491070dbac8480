// Writes the page's markup, its layout and the web app manifest from the
// form's description, when the site is built (run under node).
//
//   page_generator OUTPUT_DIR ICON_SIZE...
//
// OUTPUT_DIR gets index.html, form.css and manifest.webmanifest; the icons
// are icons/zarvel-calc-<size>.png and icons/zarvel-calc.svg there.
#include "element_ids.h"
#include "form_description.h"
#include "zarvel_art_sizes.h"

#include <cstddef>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zarvel;
using ui::Control;
using ui::ControlDescription;
using ui::ControlKind;

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The captions that label `box`, as the ids of their elements.
std::vector<Control> CaptionsOf(Control box) {
    std::vector<Control> captions;
    for (const ui::BoxCaption& pair : ui::kBoxCaptions) {
        if (pair.box == box) {
            captions.push_back(pair.caption);
        }
    }
    return captions;
}

// A caption of one box is that box's <label>; one over several boxes
// describes each of them, so every box keeps its own name.
std::string LabelFor(Control caption) {
    if (ui::BoxesCaptioned(caption) != 1) {
        return {};
    }
    for (const ui::BoxCaption& pair : ui::kBoxCaptions) {
        if (pair.caption == caption) {
            return " for=\"" + web::ElementId(pair.box) + "\"";
        }
    }
    return {};
}

std::string DescribedBy(Control box) {
    std::string ids;
    for (const Control caption : CaptionsOf(box)) {
        if (ui::BoxesCaptioned(caption) > 1) {
            ids += (ids.empty() ? "" : " ") + web::ElementId(caption);
        }
    }
    return ids.empty() ? std::string() : " aria-describedby=\"" + ids + "\"";
}

// The drawing for each device pixel ratio; the browser picks the one for
// the page's zoom and screen.
std::string PictureSources() {
    std::ostringstream sources;
    const char* separator = "";
    for (const art::DrawnPicture& picture : art::kDrawnPictures) {
        sources << separator << picture.png << ' '
                << static_cast<double>(picture.pixels) / art::kPictureSize << 'x';
        separator = ", ";
    }
    return sources.str();
}

std::string ControlElement(const ControlDescription& control) {
    const std::string id = web::ElementId(control);
    const ui::Rect place = ui::LayoutPixels(control.twips);
    std::ostringstream element;
    switch (control.kind) {
    case ControlKind::Label:
        element << "<label id=\"" << id << "\"" << LabelFor(control.id) << ">"
                << Escaped(control.caption) << "</label>";
        break;
    case ControlKind::TextBox:
        // Read-only until the program has loaded and filled the boxes. A
        // coordinate box's length is the shared rule's to decide, in
        // characters; the output box's limit counts UTF-16 units, as
        // maxlength does.
        element << "<input type=\"text\" id=\"" << id << "\" aria-label=\""
                << Escaped(control.accessibleName) << "\"" << DescribedBy(control.id)
                << " autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\" readonly";
        if (control.maxLength == 0) {
            element << " maxlength=\"" << ui::kOutputBoxMaxLength << "\"";
        }
        element << ">";
        break;
    case ControlKind::Picture:
        element << "<img id=\"" << id << "\" src=\"" << std::end(art::kDrawnPictures)[-1].png
                << "\" srcset=\"" << PictureSources() << "\" width=\"" << place.width
                << "\" height=\"" << place.height << "\" alt=\"" << Escaped(control.accessibleName)
                << "\">";
        break;
    }
    return element.str();
}

std::string IndexHtml() {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; "
            "script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; object-src 'none'; "
            "base-uri 'none'; form-action 'none'\">\n"
         << "<meta name=\"color-scheme\" content=\"light dark\">\n"
         << "<title>" << Escaped(ui::kForm.caption) << "</title>\n"
         << "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
         << "<link rel=\"icon\" href=\"icons/zarvel-calc.svg\" type=\"image/svg+xml\">\n"
         << "<link rel=\"stylesheet\" href=\"page.css\">\n"
         << "<link rel=\"stylesheet\" href=\"form.css\">\n"
         << "<script src=\"zarvel-calc.js\" defer></script>\n"
         << "</head>\n<body>\n<main id=\"" << ui::kForm.name << "\">\n";
    for (const ControlDescription& control : ui::kControls) {
        html << ControlElement(control) << '\n';
    }
    // Each new result, read out politely without moving the focus.
    html << "</main>\n<div id=\"announcer\" role=\"status\" aria-live=\"polite\"></div>\n"
         << "</body>\n</html>\n";
    return html.str();
}

std::string FormCss() {
    std::ostringstream css;
    css << "/* Made from ui/form_description.h when the site is built. */\n";
    css << '#' << ui::kForm.name << "{width:" << ui::LayoutPixels(ui::kForm.clientWidthTwips)
        << "px;height:" << ui::LayoutPixels(ui::kForm.clientHeightTwips) << "px}\n";
    for (const ControlDescription& control : ui::kControls) {
        const ui::Rect place = ui::LayoutPixels(control.twips);
        css << '#' << web::ElementId(control) << "{left:" << place.left << "px;top:" << place.top
            << "px";
        // Captions take the width and height of their text, as on the desktop.
        if (control.kind != ControlKind::Label) {
            css << ";width:" << place.width << "px;height:" << place.height << "px";
        }
        css << "}\n";
    }
    return css.str();
}

std::string Manifest(const std::vector<std::string>& iconSizes) {
    std::ostringstream manifest;
    manifest << "{\n  \"name\": \"" << ui::kProgramName << "\",\n  \"short_name\": \""
             << ui::kProgramName << "\",\n  \"id\": \"./\",\n  \"start_url\": \"./\",\n"
             << "  \"scope\": \"./\",\n  \"display\": \"standalone\",\n  \"icons\": [\n";
    for (const std::string& size : iconSizes) {
        manifest << "    {\"src\": \"icons/zarvel-calc-" << size << ".png\", \"sizes\": \"" << size
                 << 'x' << size << "\", \"type\": \"image/png\"},\n";
    }
    manifest << "    {\"src\": \"icons/zarvel-calc.svg\", \"sizes\": \"any\", \"type\": "
                "\"image/svg+xml\"}\n  ]\n}\n";
    return manifest.str();
}

// The boxes stand in the markup in tab order, so the browser's Tab follows
// the description without tabindex.
bool MarkupFollowsTabOrder() {
    std::size_t next = 0;
    for (const ControlDescription& control : ui::kControls) {
        if (control.tabOrder >= 0) {
            if (next >= ui::kTabOrder.size() || ui::kTabOrder[next] != control.id) {
                return false;
            }
            ++next;
        }
    }
    return next == ui::kTabOrder.size();
}

bool Write(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (!file) {
        std::cerr << "page_generator: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: page_generator OUTPUT_DIR ICON_SIZE...\n";
        return 2;
    }
    if (!MarkupFollowsTabOrder()) {
        std::cerr << "page_generator: the controls' table order differs from the tab order\n";
        return 1;
    }
    const std::string directory = argv[1];
    const std::vector<std::string> iconSizes(argv + 2, argv + argc);
    const bool written = Write(directory + "/index.html", IndexHtml()) &&
                         Write(directory + "/form.css", FormCss()) &&
                         Write(directory + "/manifest.webmanifest", Manifest(iconSizes));
    return written ? 0 : 1;
}
