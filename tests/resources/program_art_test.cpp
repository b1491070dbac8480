// The art reaches the program only if the resource object is linked in; these
// fail when a static build drops it.
#include "program_art.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

// The picture's size at 100 %, in device-independent pixels.
constexpr int kBase = zarvel::art::kPictureSize;

// Pixmaps keep premultiplied colours, so compare in that form.
QImage Comparable(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ProgramArt, PictureAt100PercentIsTheFirstDrawing) {
    const QImage picture(zarvel::art::picturePath(zarvel::art::kDrawnPictures[0]));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(kBase, kBase));
    EXPECT_FALSE(picture.hasAlphaChannel());

    const QPixmap shown = zarvel::art::picture();
    EXPECT_EQ(shown.devicePixelRatio(), 1.0);
    EXPECT_EQ(Comparable(shown.toImage()), Comparable(picture));
}

// Every drawing is in the program, unscaled, for the scale it was drawn for;
// a scale a pixel above one takes the next larger drawing, and scales above
// the largest take the largest.
TEST(ProgramArt, PictureForEachScaleIsTheOneDrawnForIt) {
    struct Case {
        qreal devicePixelRatio;
        const zarvel::art::DrawnPicture& drawn;
    };
    const auto ratio = [](int pixels) {
        return static_cast<qreal>(pixels) / kBase;
    };
    const auto& drawings = zarvel::art::kDrawnPictures;
    std::vector<Case> cases;
    for (std::size_t i = 0; i < std::size(drawings); ++i) {
        cases.push_back({ratio(drawings[i].pixels), drawings[i]});
        if (i + 1 < std::size(drawings)) {
            cases.push_back({ratio(drawings[i].pixels + 1), drawings[i + 1]});
        }
    }
    cases.push_back({ratio(drawings[0].pixels) / 2, drawings[0]});
    cases.push_back({ratio(std::end(drawings)[-1].pixels) + 1.0, std::end(drawings)[-1]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devicePixelRatio);
        const QPixmap shown = zarvel::art::picture(c.devicePixelRatio);
        ASSERT_EQ(shown.size(), QSize(c.drawn.pixels, c.drawn.pixels));
        EXPECT_EQ(shown.devicePixelRatio(), static_cast<qreal>(c.drawn.pixels) / kBase);
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(kBase, kBase));
        EXPECT_FALSE(shown.hasAlphaChannel());
        const QImage drawn(zarvel::art::picturePath(c.drawn));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(Comparable(shown.toImage()), Comparable(drawn));
    }
}

TEST(ProgramArt, IconHasEachDrawnSizeUnscaled) {
    const QIcon icon = zarvel::art::programIcon();
    QList<QSize> sizes;
    for (const int size : zarvel::art::kWindowIconSizes) {
        sizes.append(QSize(size, size));
    }
    EXPECT_EQ(icon.availableSizes(), sizes);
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
