#include "render/Scaling.h"

#include "render/Image.h"
#include "render/TestImages.h"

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
    p.sinImg = true;
    p.clientWidth = 1000;
    p.clientHeight = 800;
    FitSlotImage(image, 1, p, nullptr);
    EXPECT_EQ(image.Pixels().size(), QSize(1000, 250));
    image.Create(400, 300);
    FitSlotImage(image, 1, p, nullptr);
    EXPECT_EQ(image.Pixels().size(), QSize(400, 300));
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

class FitCommandsTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        MakeBook({{400, 300}, {400, 300}});
        Open();
    }
    QSize CurrentSize() { return viewer->slots.current.image.Pixels().size(); }
};

TEST_F(FitCommandsTest, FitModesScaleAndAreStored) {
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(400, 300)); // actual size
    EXPECT_TRUE(viewer->IsChecked(kCmdActualSize));

    ASSERT_TRUE(viewer->Run(kCmdFitUserWidth));
    EXPECT_EQ(host.repaints, 2); // the open and the command
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    EXPECT_TRUE(viewer->IsChecked(kCmdFitUserWidth));
    EXPECT_FALSE(viewer->IsChecked(kCmdActualSize));
    EXPECT_TRUE(ReadConfig().contains("fit_w=1\r\n"));

    viewer->Run(kCmdFitHeight);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1066, 800));
    EXPECT_FALSE(viewer->IsChecked(kCmdFitUserWidth));
    EXPECT_TRUE(ReadConfig().contains("fit_h=1\r\n"));
    EXPECT_TRUE(ReadConfig().contains("fit_w=0\r\n"));

    viewer->Run(kCmdFitScreen);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    EXPECT_TRUE(viewer->IsChecked(kCmdFitScreen));

    // Actual size is not stored: the next start comes up fitted to the screen.
    viewer->Run(kCmdActualSize);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(400, 300));
    EXPECT_TRUE(ReadConfig().contains("fit_s=1\r\n"));
    viewer.reset();
    Open();
    EXPECT_TRUE(viewer->settings.fit_s);
}

TEST_F(FitCommandsTest, WholeWidthSavesTheUserScale) {
    viewer->settings.scale_value = 50;
    viewer->Run(kCmdFitWholeWidth); // fit_w off: no size changes yet
    EXPECT_TRUE(viewer->IsChecked(kCmdFitWholeWidth));
    EXPECT_EQ(viewer->settings.scale_value, 100);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(400, 300));

    viewer->Run(kCmdFitUserWidth); // gives the saved scale back
    EXPECT_FALSE(viewer->IsChecked(kCmdFitWholeWidth));
    EXPECT_EQ(viewer->settings.scale_value, 50);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(500, 375));

    viewer->Run(kCmdFitWholeWidth);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    viewer->Run(kCmdFitWholeWidth);
    EXPECT_EQ(viewer->settings.scale_value, 50);
    EXPECT_FALSE(ReadConfig().contains("scale_value"));
}

TEST_F(FitCommandsTest, TearCommandsScrollToTheTop) {
    viewer->scrollOffset = -120;
    viewer->Run(kCmdTearAlways);
    EXPECT_EQ(viewer->scrollOffset, 0);
    EXPECT_TRUE(viewer->IsChecked(kCmdTearAlways));
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(200, 600));
    viewer->Run(kCmdTearIfWider);
    EXPECT_TRUE(viewer->IsChecked(kCmdTearIfWider));
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(200, 600)); // both on: torn once
    EXPECT_FALSE(viewer->Run(12345));
}

} // namespace
