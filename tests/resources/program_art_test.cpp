// The art reaches the program only if the resource object is linked in; these
// fail when a static build drops it.
#include "program_art.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <gtest/gtest.h>

namespace {

// Pixmaps keep premultiplied colours, so compare in that form.
QImage Comparable(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ProgramArt, PictureIsThe32x32OpaqueChip) {
    const QImage picture(QString::fromUtf8(zarvel::art::kPicturePath));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_FALSE(picture.hasAlphaChannel());

    const QPixmap shown = zarvel::art::picture();
    EXPECT_EQ(shown.devicePixelRatio(), 1.0);
    EXPECT_EQ(Comparable(shown.toImage()), Comparable(picture));
}

TEST(ProgramArt, PictureForEachScaleIsTheOneDrawnForIt) {
    struct Case {
        qreal devicePixelRatio;
        const char* drawn;
        int drawnSize;
    };
    const Case cases[] = {
        {0.5, ":/zarvel/image1.png", 32},     {1.0, ":/zarvel/image1.png", 32},
        {1.25, ":/zarvel/image1-40.png", 40}, {1.5, ":/zarvel/image1-48.png", 48},
        {1.75, ":/zarvel/image1@2x.png", 64}, {2.0, ":/zarvel/image1@2x.png", 64},
        {3.0, ":/zarvel/image1@2x.png", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devicePixelRatio);
        const QPixmap shown = zarvel::art::picture(c.devicePixelRatio);
        ASSERT_EQ(shown.size(), QSize(c.drawnSize, c.drawnSize));
        EXPECT_EQ(shown.devicePixelRatio(), c.drawnSize / 32.0);
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(32, 32));
        EXPECT_FALSE(shown.hasAlphaChannel());
        const QImage drawn(QString::fromUtf8(c.drawn));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(Comparable(shown.toImage()), Comparable(drawn));
    }
}

TEST(ProgramArt, IconHasEachDrawnSizeUnscaled) {
    const QIcon icon = zarvel::art::programIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (const int size : zarvel::art::kWindowIconSizes) {
        SCOPED_TRACE(size);
        const QString path =
            QStringLiteral(":/zarvel/icons/hicolor/%1x%1/apps/net.zarvel.ZarvelCalc.png").arg(size);
        const QImage drawn(path);
        ASSERT_FALSE(drawn.isNull());
        const QImage shown = icon.pixmap(size, size).toImage();
        ASSERT_EQ(shown.size(), QSize(size, size));
        EXPECT_EQ(Comparable(shown), Comparable(drawn));
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QGuiApplication app(argc, argv); // pixmaps need one
    return RUN_ALL_TESTS();
}
