#include "form1.h"
#include "form_description.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(zarvel::ui::kProgramName.data(), zarvel::ui::kProgramName.size()));
    QApplication::setApplicationVersion(
        QString::fromUtf8(zarvel::ui::kProgramVersion.data(), zarvel::ui::kProgramVersion.size()));
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(zarvel::ui::kDesktopId.data(), zarvel::ui::kDesktopId.size()));
    Form1 window;
    window.show();
    return QApplication::exec();
}
