// The window cases against the web page in headless Chromium, through
// window_bridge.mjs: a node process that drives the page with real key
// events, the clipboard, mouse clicks and Chromium's accessibility tree.
// Runs under tools/desktop-session --browser --site SITE, which says where
// the browser and the site are (ZARVEL_BROWSER_WS, ZARVEL_SITE_URL). One
// bridge and one browser serve the whole program; each test loads the page
// afresh.
#include "element_ids.h"
#include "prerequisite.h"
#include "window_cases.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zarvel::test {
namespace {

using nlohmann::json;
using ui::Control;

// A command that takes longer than this has hung: the page waits at most
// 20 s for itself to be ready, and the bridge as long for the browser.
constexpr auto kAnswerBound = std::chrono::seconds(45);

using web::ElementId;

// The bridge as a child process: commands to its stdin, answers from its
// stdout, each read within kAnswerBound. A bridge that dies or stays silent
// fails the command that waited for it, and every one after it.
class Bridge {
  public:
    Bridge(const std::string& node, const std::string& script) {
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipes for the bridge");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::vector<char*> arguments{const_cast<char*>(node.c_str()),
                                     const_cast<char*>(script.c_str()), nullptr};
        const int spawned =
            posix_spawn(&pid_, node.c_str(), &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
        if (spawned != 0) {
            pid_ = -1;
            throw std::runtime_error("could not start " + node + ": " + std::strerror(spawned));
        }
    }
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Closing its input ends the bridge; one that does not end is killed.
    ~Bridge() {
        close(input_);
        if (pid_ > 0) {
            std::string rest;
            const bool ended = ReadLine(rest, std::chrono::seconds(5)) == Read::End;
            if (!ended) {
                kill(pid_, SIGKILL);
            }
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    json Call(json command) {
        if (!alive_) {
            throw std::runtime_error("the bridge has ended: " + lastError_);
        }
        const std::string line = command.dump() + "\n";
        for (std::size_t written = 0; written < line.size();) {
            const ssize_t count = write(input_, line.data() + written, line.size() - written);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                Die("the bridge takes no more commands");
            }
            written += static_cast<std::size_t>(count);
        }
        std::string answerLine;
        switch (ReadLine(answerLine, kAnswerBound)) {
        case Read::Line:
            break;
        case Read::End:
            Die("the bridge ended without answering " + command.dump());
        case Read::Silent:
            Die("the bridge did not answer " + command.dump() + " within " +
                std::to_string(kAnswerBound.count()) + " s");
        }
        const json answer = json::parse(answerLine);
        if (!answer.at("ok").get<bool>()) {
            throw std::runtime_error(command.at("op").get<std::string>() + ": " +
                                     answer.at("error").get<std::string>());
        }
        return answer.at("value");
    }

  private:
    enum class Read { Line, End, Silent };

    [[noreturn]] void Die(const std::string& why) {
        alive_ = false;
        lastError_ = why;
        throw std::runtime_error(why);
    }

    Read ReadLine(std::string& line, std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        for (;;) {
            if (const auto end = buffered_.find('\n'); end != std::string::npos) {
                line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return Read::Line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return Read::Silent;
            }
            pollfd waited{output_, POLLIN, 0};
            const int ready = poll(&waited, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return Read::Silent;
            }
            char chunk[4096];
            const ssize_t count = read(output_, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return Read::End;
            }
            buffered_.append(chunk, static_cast<std::size_t>(count));
        }
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
    bool alive_ = true;
    std::string lastError_;
};

// What the bridge needs, or why it cannot run here.
std::optional<std::string> MissingPrerequisite() {
    if (std::getenv("ZARVEL_BROWSER_WS") == nullptr || std::getenv("ZARVEL_SITE_URL") == nullptr) {
        return "a browser and the site (run under tools/desktop-session --browser --site SITE)";
    }
    if (access(ZARVEL_NODE, X_OK) != 0) {
        return std::string("node at \"") + ZARVEL_NODE +
               "\" (tools/setup-machine test installs it)";
    }
    const std::filesystem::path modules =
        std::filesystem::path(ZARVEL_WEB_TESTS_DIR) / "node_modules" / "puppeteer-core";
    if (!std::filesystem::exists(modules)) {
        return modules.string() + " (npm ci --prefix tests/web; tools/setup-machine test runs it)";
    }
    return std::nullopt;
}

Bridge& SharedBridge() {
    static const std::unique_ptr<Bridge> bridge = [] {
        // A bridge that has died is told by write's error, not by a signal.
        std::signal(SIGPIPE, SIG_IGN);
        return std::make_unique<Bridge>(ZARVEL_NODE,
                                        std::string(ZARVEL_WEB_TESTS_DIR) + "/window_bridge.mjs");
    }();
    return *bridge;
}

class WebWindow final : public WindowDriver {
  public:
    // What a page can do is known before it opens.
    WebWindow() = default;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;
    ~WebWindow() = default;

    // The page loaded afresh; the regional decimal separator as given, or the
    // browser's own.
    void Open(std::optional<std::string_view> separator) {
        bridge_ = &SharedBridge();
        json command{{"op", "open"}};
        if (separator) {
            command["separator"] = std::string(*separator);
        }
        Call(command);
        devicePixelRatio_ = Call({{"op", "devicePixelRatio"}}).get<double>();
    }

    std::string Text(Control box) override { return On("text", box).get<std::string>(); }
    void Write(Control box, std::string_view text) override { On("write", box, text); }
    void SelectAll(Control box) override { On("selectAll", box); }
    void MoveCaret(Control box, std::size_t caret) override {
        Call({{"op", "moveCaret"},
              {"id", ElementId(box)},
              {"utf16", Utf16OffsetOfCharacter(Text(box), caret)}});
    }
    std::size_t Caret(Control box) override {
        const json selection = On("selection", box);
        const bool backward = selection.at("direction") == "backward";
        const auto caret = selection.at(backward ? "start" : "end").get<std::size_t>();
        return CharactersBeforeUtf16(selection.at("value").get<std::string>(), caret);
    }
    bool WholeTextSelected(Control box) override {
        const json selection = On("selection", box);
        return selection.at("start") == 0 && selection.at("end") == selection.at("length");
    }
    void TypeCharacter(Control box, std::string_view character) override {
        On("type", box, character);
    }
    void Backspace(Control box) override { On("backspace", box); }
    void Paste(Control box, std::string_view text) override { On("paste", box, text); }
    void Undo(Control box) override { On("undo", box); }

    std::optional<Control> Focus() override {
        const json focused = Call({{"op", "focus"}});
        if (focused.is_null()) {
            return std::nullopt;
        }
        for (const ui::ControlDescription& control : ui::kControls) {
            if (ElementId(control.id) == focused.get<std::string>()) {
                return control.id;
            }
        }
        throw std::runtime_error("the focus is in #" + focused.get<std::string>() +
                                 ", no control of the form");
    }
    void Do(FocusAction action, Control box) override {
        switch (action) {
        case FocusAction::ShowWindow:
            break; // shown as it loaded: the page is ready only then
        case FocusAction::Tab:
            Call({{"op", "press"}, {"key", "Tab"}, {"shift", false}});
            break;
        case FocusAction::ShiftTab:
            Call({{"op", "press"}, {"key", "Tab"}, {"shift", true}});
            break;
        case FocusAction::ClickInto:
            On("click", box);
            break;
        case FocusAction::MinimizeAndRestore:
        case FocusAction::AnotherWindowAndBack:
            throw std::logic_error("a page has no window of its own to leave");
        }
    }
    void AskToMaximize() override {
        throw std::logic_error("a page has no window of its own to maximize");
    }
    WindowState State() override { return WindowState::Normal; }

    int DotsPerInch() override {
        return static_cast<int>(std::lround(ui::kBaseDotsPerInch * devicePixelRatio_));
    }
    // The form's size; where a page stands on the screen is the browser's
    // business, so its place is where it stands in the page.
    ui::Rect ClientArea() override { return DevicePixels(PlaceOf("Form1")); }
    ui::Rect Place(Control control) override { return DevicePixels(PlaceOf(ElementId(control))); }
    // Widths in the page are fractions of a pixel; rounded as places are,
    // a caption as wide as its label fits it.
    int TextWidth(Control control, std::string_view text) override {
        return DevicePixels(On("textWidth", control, text).get<double>());
    }
    int TextRoom(Control box) override { return DevicePixels(On("textRoom", box).get<double>()); }
    int PictureSize() override {
        const json picture = On("pictureSize", ui::kPicture);
        return static_cast<int>(std::lround(picture.at("pixels").get<double>()));
    }
    std::optional<std::string> AccessibleName(Control control) override {
        const json name = On("accessibleName", control);
        return name.is_null() ? std::nullopt : std::optional(name.get<std::string>());
    }

    bool Can(Ability ability) override {
        switch (ability) {
        case Ability::ManageWindow:
        case Ability::WrapFocus:
            return false;
        case Ability::DrawPicture:
            return true;
        }
        return false;
    }

  private:
    json On(const char* op, Control control) {
        return Call({{"op", op}, {"id", ElementId(control)}});
    }
    json On(const char* op, Control control, std::string_view text) {
        return Call({{"op", op}, {"id", ElementId(control)}, {"text", std::string(text)}});
    }

    // Read at once for all controls, and again after anything the user or
    // the program does.
    json PlaceOf(const std::string& id) {
        if (places_.is_null()) {
            places_ = Call({{"op", "places"}});
        }
        if (!places_.contains(id)) {
            throw std::runtime_error("the form has no element #" + id);
        }
        return places_.at(id);
    }

    int DevicePixels(double cssPixels) const {
        return static_cast<int>(std::lround(cssPixels * devicePixelRatio_));
    }
    ui::Rect DevicePixels(const json& place) const {
        const auto pixels = [&](const char* side) {
            return DevicePixels(place.at(side).get<double>());
        };
        return {pixels("left"), pixels("top"), pixels("width"), pixels("height")};
    }

    // What only reads the page keeps the places read before.
    json Call(const json& command) {
        static const std::set<std::string, std::less<>> reads{
            "text",     "selection",   "focus",          "places",          "textWidth",
            "textRoom", "pictureSize", "accessibleName", "devicePixelRatio"};
        if (!reads.contains(command.at("op").get<std::string>())) {
            places_ = nullptr;
        }
        if (bridge_ == nullptr) {
            throw std::logic_error("the page is not open");
        }
        return bridge_->Call(command);
    }

    class Bridge* bridge_ = nullptr;
    json places_;
    double devicePixelRatio_ = 1;
};

// The page loaded afresh in `window`; a skip, or a failure under CI=true, where the
// browser, the site or the bridge's modules are missing.
void Open(WebWindow& window, std::optional<std::string_view> separator = std::nullopt) {
    if (const auto missing = MissingPrerequisite()) {
        SKIP_OR_FAIL_WITHOUT_PREREQUISITE(*missing);
    }
    window.Open(separator);
}

#define OPEN_OR_RETURN(...)                                                                        \
    Open(__VA_ARGS__);                                                                             \
    if (IsSkipped() || HasFatalFailure()) {                                                        \
        return;                                                                                    \
    }

void ExpectNone(const std::vector<std::string>& differences) {
    for (const std::string& difference : differences) {
        ADD_FAILURE() << difference;
    }
}

TEST(WebWindowTest, StartsAtZero) {
    WebWindow window;
    OPEN_OR_RETURN(window);
    ExpectNone(CheckStart(window));
}

TEST(WebWindowTest, LaysOutAsTheRowsSay) {
    WebWindow window;
    OPEN_OR_RETURN(window);
    ExpectNone(CheckLayout(window));
}

TEST(WebWindowTest, NamesItsBoxes) {
    WebWindow window;
    OPEN_OR_RETURN(window);
    ExpectNone(CheckAccessibleNames(window));
}

TEST(WebWindowTest, WritesTheSeparatorItIsGiven) {
    for (const std::string_view separator : {".", ",", "\u066B"}) {
        WebWindow window;
        OPEN_OR_RETURN(window, separator);
        ExpectNone(CheckDecimalSeparator(window, separator));
    }
}

// Whatever cannot apply to a page has "NotApplicable" in its name, so that
// CTest runs it on its own, without a browser, and shows it as skipped.
TEST(WebWindowNotApplicable, KeepsItsSizeWhenAskedToMaximize) {
    WebWindow window;
    if (const auto reason = NotApplicable(window, Ability::ManageWindow)) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    OPEN_OR_RETURN(window);
    ExpectNone(CheckFixedWindow(window));
}

// The layout test checks the client area's size; where it stands on the
// screen is the browser's business.
TEST(WebWindowNotApplicable, StandsWhereTheClientAreaRowsSay) {
    WebWindow window;
    if (const auto reason = NotApplicable(window, Ability::ManageWindow)) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    OPEN_OR_RETURN(window);
    ExpectNone(CheckLayout(window));
}

class WebWindowCaseTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WebWindowCaseTest, BehavesAsTheTableSays) {
    WebWindow window;
    OPEN_OR_RETURN(window, GetParam().decimalSeparator);
    ExpectNone(RunWindowCase(window, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Table, WebWindowCaseTest, testing::ValuesIn(WindowCases()),
                         [](const testing::TestParamInfo<WindowCase>& tested) {
                             return std::string(tested.param.name);
                         });

class WebFocusCaseTest : public testing::TestWithParam<FocusCase> {};

TEST_P(WebFocusCaseTest, MovesAsTheTableSays) {
    WebWindow window;
    if (const auto reason = NotApplicable(window, GetParam())) {
        GTEST_SKIP() << "not applicable: " << *reason;
    }
    OPEN_OR_RETURN(window);
    ExpectNone(RunFocusCase(window, GetParam()));
}

std::vector<FocusCase> FocusCasesThatApply(bool apply) {
    std::vector<FocusCase> cases;
    for (const FocusCase& focusCase : FocusCases()) {
        WebWindow page;
        if (NotApplicable(page, focusCase).has_value() != apply) {
            cases.push_back(focusCase);
        }
    }
    return cases;
}

const auto kFocusCaseName = [](const testing::TestParamInfo<FocusCase>& tested) {
    return std::string(tested.param.name);
};
INSTANTIATE_TEST_SUITE_P(Table, WebFocusCaseTest, testing::ValuesIn(FocusCasesThatApply(true)),
                         kFocusCaseName);
INSTANTIATE_TEST_SUITE_P(NotApplicable, WebFocusCaseTest,
                         testing::ValuesIn(FocusCasesThatApply(false)), kFocusCaseName);

} // namespace
} // namespace zarvel::test
