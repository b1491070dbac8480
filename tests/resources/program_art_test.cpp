// The art reaches the program only if the resource object is linked in; these
// fail when a static build drops it.
#include "program_art.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(ProgramArt, PictureIsThe32x32OpaqueChip) {
    const QImage picture(QString::fromUtf8(zarvel::art::kPicturePath));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_FALSE(picture.hasAlphaChannel());
}

TEST(ProgramArt, IconHasEachDrawnSizeUnscaled) {
    const QIcon icon = zarvel::art::programIcon();
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        const QString path =
            QStringLiteral(":/zarvel/icons/hicolor/%1x%1/apps/net.zarvel.ZarvelCalc.png").arg(size);
        const QImage drawn(path);
        ASSERT_FALSE(drawn.isNull());
        const QImage shown = icon.pixmap(size, size).toImage();
        ASSERT_EQ(shown.size(), QSize(size, size));
        // Pixmaps keep premultiplied colours, so compare in that form.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QGuiApplication app(argc, argv); // pixmaps need one
    return RUN_ALL_TESTS();
}
