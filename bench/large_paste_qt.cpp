// How long the Linux window takes to answer again after a large paste: into
// a coordinate box, into the output box, and, to choose the output box's
// bound, into a line edit of the window's font without one. Each time is
// from the paste to the window drawn again, then from a key typed in a
// coordinate box to the window drawn again; medians of the repetitions.
//   large_paste_qt [REPETITIONS]   (default 5), on the platform Qt is given
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using zarvel::ui::Control;

// Text as pasted from a page in many scripts: Latin, Arabic, Devanagari,
// Chinese, digits, emoji with modifiers, combining accents.
QString MixedText(qsizetype units) {
    static const QString piece = QString::fromUtf8("Zarvel 12.5 مرحبا ١٢٣ "
                                                   "नमस्ते ३४ 你好世界 "
                                                   "👍🏽 👨‍👩‍👧 é ñ ");
    QString text;
    text.reserve(units + piece.size());
    while (text.size() < units) {
        text += piece;
    }
    text.truncate(units);
    if (text.back().isHighSurrogate()) {
        text.chop(1);
    }
    return text;
}

// One letter with a million and more combining marks: one character.
QString OneHugeCharacter(qsizetype units) {
    return QStringLiteral("a") + QString(units - 1, QChar(0x0301));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timing {
    double paste;
    double nextKey;
};

// Pastes `text` over the whole of `target`, then types a key in txtBX.
Timing PasteThenType(Form1& window, QLineEdit* target, const QString& text) {
    QApplication::clipboard()->setText(text);
    QApplication::processEvents();
    target->setFocus();
    target->selectAll();
    QElapsedTimer timer;
    timer.start();
    QTest::keySequence(target, QKeySequence::Paste);
    window.repaint();
    QApplication::processEvents();
    const double paste = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QLineEdit* typed = window.textBox(Control::txtBX);
    typed->setFocus();
    typed->selectAll();
    timer.restart();
    QTest::keyClick(typed, '3');
    window.repaint();
    QApplication::processEvents();
    return {paste, static_cast<double>(timer.nsecsElapsed()) / 1e6};
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Form1 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "large_paste_qt: the window was not shown\n");
        return 1;
    }
    // A bare line edit over the output box, for the bound's calibration.
    QLineEdit bare(&window);
    bare.setGeometry(window.control(zarvel::ui::kOutputBox)->geometry());
    bare.setMaxLength(std::numeric_limits<int>::max());
    bare.hide();

    struct Row {
        const char* what;
        QLineEdit* target;
        QString text;
    };
    constexpr qsizetype tenMegabytes = 10 * 1024 * 1024 / 2; // UTF-16 units
    std::vector<Row> rows{
        {"coordinate box, 10 MB of many scripts", window.textBox(Control::txtAX),
         MixedText(tenMegabytes)},
        {"coordinate box, 10 MB in one character", window.textBox(Control::txtAX),
         OneHugeCharacter(tenMegabytes)},
        {"output box, 10 MB of many scripts", window.textBox(zarvel::ui::kOutputBox),
         MixedText(tenMegabytes)},
    };
    for (const qsizetype units : {4096, 32767, 131072, 524288}) {
        rows.push_back({nullptr, &bare, MixedText(units)});
    }
    std::printf("%-52s %12s %12s\n", "paste", "answers, ms", "next key, ms");
    for (const Row& row : rows) {
        if (row.target == &bare) {
            bare.show();
        }
        std::vector<double> pastes;
        std::vector<double> keys;
        for (int i = 0; i < repetitions; ++i) {
            row.target->clear();
            const Timing timing = PasteThenType(window, row.target, row.text);
            pastes.push_back(timing.paste);
            keys.push_back(timing.nextKey);
        }
        const std::string what =
            row.what != nullptr
                ? std::string(row.what)
                : "line edit without a bound, " + std::to_string(row.text.size()) + " UTF-16 units";
        std::printf("%-52s %12.1f %12.1f\n", what.c_str(), Median(pastes), Median(keys));
        std::fflush(stdout);
        bare.hide();
    }
    return 0;
}
