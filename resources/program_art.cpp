#include "program_art.h"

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

QPixmap picture() {
    return ReadPng(QString::fromLatin1(kPicturePath));
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addPixmap(
            ReadPng(QStringLiteral(":/zarvel/icons/hicolor/%1x%1/apps/net.zarvel.ZarvelCalc.png")
                        .arg(size)));
    }
    return icon;
}

} // namespace zarvel::art
