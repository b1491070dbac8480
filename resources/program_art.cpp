#include "program_art.h"

#include <QImageReader>
#include <iterator>

namespace zarvel::art {
namespace {

constexpr int kPictureSize = 32;

struct DrawnPicture {
    int size;
    const char* path;
};

// Smallest first.
constexpr DrawnPicture kDrawnPictures[] = {
    {32, kPicturePath},
    {40, ":/zarvel/image1-40.png"},
    {48, ":/zarvel/image1-48.png"},
    {64, ":/zarvel/image1@2x.png"},
};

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

QPixmap picture(qreal devicePixelRatio) {
    const int wanted = qRound(kPictureSize * devicePixelRatio);
    const DrawnPicture* chosen = &kDrawnPictures[std::size(kDrawnPictures) - 1];
    for (const DrawnPicture& drawn : kDrawnPictures) {
        if (drawn.size >= wanted) {
            chosen = &drawn;
            break;
        }
    }
    QPixmap pixmap = ReadPng(QString::fromLatin1(chosen->path));
    pixmap.setDevicePixelRatio(static_cast<qreal>(chosen->size) / kPictureSize);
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
