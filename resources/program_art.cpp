#include "program_art.h"

#include <QSize>

namespace zarvel::art {

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(
            QStringLiteral(":/zarvel/icons/hicolor/%1x%1/apps/net.zarvel.ZarvelCalc.png").arg(size),
            QSize(size, size));
    }
    return icon;
}

} // namespace zarvel::art
