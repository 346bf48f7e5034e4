#include "render/Scaling.h"

#include "render/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FitTargets, FollowTheFormulas) {
    // 80 % of 1001 is 800 (integer); the height keeps the floating factor.
    FitTarget t = UserWidthTarget(400, 300, 1001, 80);
    EXPECT_EQ(t.width, 800);
    EXPECT_DOUBLE_EQ(t.height, 300.0 / 400.0 * 1001 * 80 / 100);
    EXPECT_EQ(int(t.height), 600);

    // A torn page fitted to the height: each half fills the window.
    t = ScreenHeightTarget(500, 1400, 900, 2, 100);
    EXPECT_EQ(t.height, 1800);
    EXPECT_EQ(int(t.width), 642);

    // Exactly the box's proportions: the width limits.
    t = ScreenBoxTarget(500, 400, 1000, 800, 1);
    EXPECT_EQ(t.width, 1000);
    EXPECT_EQ(t.height, 800);
    t = ScreenBoxTarget(300, 1000, 1000, 800, 1); // the height limits
    EXPECT_EQ(t.width, 240);
    EXPECT_EQ(t.height, 800);

    // 32-bit arithmetic wraps instead of overflowing.
    t = UserWidthTarget(10, 10, 100000, 100000);
    EXPECT_EQ(t.width, double(std::int32_t(std::uint32_t(100000) * 100000u) / 100));
}

TEST(FitTargets, SingleImageShrinksOnlyWhatDoesNotFit) {
    EXPECT_FALSE(LargerThanBox(400, 300, 1000, 800, 1));
    EXPECT_TRUE(LargerThanBox(2000, 500, 1000, 800, 1));
    EXPECT_FALSE(LargerThanBox(500, 1400, 1000, 800, 2)); // torn: the box is twice as high
    Image image;
    image.Create(2000, 500);
    FitParams p;
    p.singleImage = true;
    p.clientWidth = 1000;
    p.clientHeight = 800;
    FitSlotImage(image, 1, p, nullptr);
    EXPECT_EQ(image.Pixels().size(), QSize(1000, 250));
    image.Create(400, 300);
    FitSlotImage(image, 1, p, nullptr);
    EXPECT_EQ(image.Pixels().size(), QSize(400, 300));
    // A torn page (1400 high) fits a box twice the window's height; 2400
    // high does not and is fitted into it by its height.
    image.Create(500, 1400);
    FitSlotImage(image, 2, p, nullptr);
    EXPECT_EQ(image.Pixels().size(), QSize(500, 1400));
    image.Create(500, 2400);
    FitSlotImage(image, 2, p, nullptr);
    EXPECT_EQ(image.Pixels().size(), QSize(333, 1600));
}

TEST(ResizeSlotImage, PassesTheMethodThroughAndSurvivesBadInput) {
    Image source;
    source.Create(4, 1);
    source.Pixels().setPixel(0, 0, qRgb(0, 0, 0));
    source.Pixels().setPixel(1, 0, qRgb(200, 200, 200));
    source.Pixels().setPixel(2, 0, qRgb(0, 0, 0));
    source.Pixels().setPixel(3, 0, qRgb(200, 200, 200));
    auto resized = [&](int method, double w, double h) {
        Image copy;
        copy.Pixels() = source.Pixels().copy();
        ResizeSlotImage(copy, w, h, method, nullptr);
        return copy.Pixels();
    };
    // Nearest keeps only source values; linear blends them.
    const QImage nearest = resized(0, 7.9, 1);
    ASSERT_EQ(nearest.size(), QSize(7, 1));
    for (int x = 0; x < 7; ++x) {
        const int r = qRed(nearest.pixel(x, 0));
        EXPECT_TRUE(r == 0 || r == 200) << x;
    }
    const QImage linear = resized(1, 7, 1);
    bool blended = false;
    for (int x = 0; x < 7; ++x) blended |= qRed(linear.pixel(x, 0)) % 200 != 0;
    EXPECT_TRUE(blended);
    EXPECT_EQ(qAlpha(resized(2, 9, 3).pixel(4, 1)), 255);
    // Methods OpenCV refuses, empty and absurd sizes leave the image as it was.
    for (auto [method, w, h] :
         {std::tuple{99, 8.0, 2.0}, std::tuple{1, 0.5, 2.0}, std::tuple{1, -3.0, 2.0},
          std::tuple{1, std::numeric_limits<double>::quiet_NaN(), 2.0},
          std::tuple{1, 1e12, 1e12}}) {
        EXPECT_EQ(resized(method, w, h), source.Pixels()) << method << " " << w;
    }
}

} // namespace
