// How long the window takes from a key press in a coordinate box to the new
// direction in the output box, through the real widgets on Qt's offscreen
// platform, next to the bare computation of the same text as a yardstick.
#include "form1.h"
#include "form_logic.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

QLineEdit* Box(const QWidget& window, const char* name) {
    auto* box = window.findChild<QLineEdit*>(QLatin1String(name));
    if (box == nullptr) {
        std::abort();
    }
    return box;
}

// B's X is typed and rubbed out in turn; with B's Y at 1 each key changes
// the direction, so the window recomputes and rewrites the output every time.
struct TypingWindow {
    explicit TypingWindow(bool shown) {
        if (shown) {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) {
                std::abort();
            }
        }
        Box(window, "txtBY")->setText(QStringLiteral("1"));
        typed->setText(QString());
        typed->setFocus();
    }

    // One key press and release; false if the output did not change.
    bool Keystroke() {
        const QString before = output->text();
        if (typed->text().isEmpty()) {
            QTest::keyClick(typed, '3');
        } else {
            QTest::keyClick(typed, Qt::Key_Backspace);
        }
        return output->text() != before;
    }

    Form1 window;
    QLineEdit* typed = Box(window, "txtBX");
    QLineEdit* output = Box(window, "txtZarvel");
};

void TypeAway(benchmark::State& state, bool repaint) {
    TypingWindow typing(repaint);
    for (auto _ : state) {
        if (!typing.Keystroke()) {
            state.SkipWithError("the output box did not change");
            break;
        }
        if (repaint) {
            // Delivers the pending update, so the window repaints what changed.
            QCoreApplication::processEvents();
        }
    }
}

// Key press to the output box's new text.
void BM_Keystroke(benchmark::State& state) {
    TypeAway(state, false);
}
BENCHMARK(BM_Keystroke);

// Key press to the output box's new text and the shown window repainted.
void BM_KeystrokeAndRepaint(benchmark::State& state) {
    TypeAway(state, true);
}
BENCHMARK(BM_KeystrokeAndRepaint);

// What the window computes for each of those keys, without the widgets.
void BM_OutputTextAlone(benchmark::State& state) {
    std::array<zarvel::ui::CoordinateTexts, 2> inputs{{
        {"0", "0", "0", "3", "1", "0"},
        {"0", "0", "0", "", "1", "0"},
    }};
    std::size_t next = 0;
    for (auto _ : state) {
        std::string text = zarvel::ui::OutputText(inputs[next], ".");
        benchmark::DoNotOptimize(text);
        next ^= 1;
    }
}
BENCHMARK(BM_OutputTextAlone);

} // namespace

int main(int argc, char** argv) {
    // The figures are for the offscreen platform, the same with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Repetitions in random order share the noise of a busy machine; the
    // median of their means is the figure to read.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=12";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1,
                     {repetitions.data(), interleave.data(), aggregates.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
