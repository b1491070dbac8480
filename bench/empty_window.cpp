// The floor under the window's start-up: an empty Qt Widgets window of the
// same size, so bench/startup shows what Qt costs before any of our code runs.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setFixedSize(247, 176);
    window.show();
    return QApplication::exec();
}
