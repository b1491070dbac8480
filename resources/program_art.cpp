#include "program_art.h"

#include "fitting.h"

#include <QImageReader>

namespace zarvel::art {
namespace {

// Naming the format keeps Qt from trying every image plugin (and loading
// each one) before its built-in PNG reader.
QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QString picturePath(const DrawnPicture& drawn) {
    return QStringLiteral(":/zarvel/") + QString::fromUtf8(drawn.png);
}

QPixmap picture() {
    return ReadPng(picturePath(kDrawnPictures[0]));
}

QPixmap picture(qreal devicePixelRatio) {
    const ui::PictureChoice choice =
        ui::ChoosePicture(kPictureSizes, qRound(kPictureSize * devicePixelRatio));
    QPixmap pixmap = ReadPng(picturePath(kDrawnPictures[choice.drawing]));
    pixmap.setDevicePixelRatio(static_cast<qreal>(choice.drawnPixels) / kPictureSize);
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    // The sizes title bars, taskbars and window switchers show. The window
    // system is handed every size at start, decoded; docks and launchers
    // take larger ones from the installed theme icon instead.
    for (const int size : kWindowIconSizes) {
        icon.addPixmap(
            ReadPng(QStringLiteral(":/zarvel/icons/hicolor/%1x%1/apps/net.zarvel.ZarvelCalc.png")
                        .arg(size)));
    }
    return icon;
}

} // namespace zarvel::art
