#include "app/Viewer.h"
#include "render/Image.h"
#include "render/Scaling.h"

#include "support/ViewerFixture.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

// A screen of ratio r shows a window of 400 x 300 units in 400r x 300r
// pixels: pages are fitted to those pixels and drawn 1:1, steps and the
// kept offsets follow.
class DevicePixelsTest : public ViewerFixture, public ::testing::WithParamInterface<double> {
protected:
    const QSize units{400, 300};

    // Fine detail on every pixel: any stretch after the fit shows.
    void MakeDetailedBook() {
        QImage page(600, 800, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < page.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
            for (int x = 0; x < page.width(); ++x) row[x] = 0xff000000u | random.generate();
        }
        tree.MakeFile("book/p1.png", "");
        ASSERT_TRUE(page.save(tree.Path("book/p1.png")));
        tree.MakeImage("book/p2.png", 600, 800, ColourOf(1));
    }
    // Paints as the window on that screen does: into its backing store of
    // device pixels, through a painter in window units.
    QImage PaintAt(double ratio) {
        QImage canvas(DeviceSize(units, ratio), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        for (int i = 0; i < 100; ++i) {
            canvas.fill(Qt::white);
            {
                QPainter painter(&canvas);
                viewer->Paint(painter, units);
            }
            if (!viewer->Reading().Slots().PagePending()) break;
            // The page comes from the pool, and its arrival makes a frame.
            viewer->Reading().SettlePrefetch();
            viewer->Prepare(units, ratio);
        }
        canvas.setDevicePixelRatio(1);
        return canvas;
    }
};

TEST_P(DevicePixelsTest, APageIsFittedToTheDevicePixelsAndDrawnOneToOne) {
    const double ratio = GetParam();
    MakeDetailedBook();
    WriteConfig("[displaysetting]\r\nfit_w=1\r\nresize_type=1\r\n");
    Open();
    const QImage canvas = PaintAt(ratio);

    const int width = std::lround(400 * ratio);
    const int height = int(std::trunc(800.0 / 600 * width));
    EXPECT_EQ(viewer->Reading().Slots().Current().Width(), width);
    EXPECT_EQ(viewer->Reading().Slots().Current().Height(), height);

    Image direct;
    ASSERT_TRUE(direct.Load(Page(tree.Path("book/p1.png"))));
    ResizeSlotImage(direct, width, 800.0 / 600 * width, 1, nullptr);
    ASSERT_EQ(direct.Pixels().size(), QSize(width, height));
    int differing = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            differing += canvas.pixel(x, y) != direct.Pixels().pixel(x, y);
    }
    EXPECT_EQ(differing, 0);

    // Printed as the window shows it, a screen pixel to a dot: the printer's
    // own scale does not change the reading's.
    QImage dots(canvas.size(), QImage::Format_RGB32);
    {
        QPainter painter(&dots);
        viewer->PaintScreenPixels(painter, canvas.size());
    }
    EXPECT_EQ(dots, canvas);
    EXPECT_EQ(viewer->Reading().Strip().Ratio(), ratio);
}

TEST_P(DevicePixelsTest, StepsAndKeptOffsetsAreInWindowUnits) {
    const double ratio = GetParam();
    MakeBook({{400, 3000}, {400, 3000}});
    WriteConfig("[displaysetting]\r\nsrcollstep=40\r\nScrollOverlapPx=20\r\nsoffset=-100\r\n"
                "currentimgpath=" +
                PagePath(0).toUtf8() + "\r\n");
    MakeViewer();
    viewer->InitialUpdate(QString());
    host.clientSize = DeviceSize(units, ratio);
    host.onRepaint = [&] { PaintAt(ratio); };
    PaintAt(ratio);
    // The resume position was kept in units: the same place on this screen.
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), std::lround(-100 * ratio));

    viewer->ScrollDown();
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), std::lround(-100 * ratio) - int(40 * ratio));
    const int before = viewer->Reading().Scroll().Offset();
    viewer->PageDown();
    EXPECT_EQ(viewer->Reading().Scroll().Offset(),
              before - (host.clientSize.height() - int(20 * ratio)));
    // A wheel notch in step mode is the same step.
    const int wheeled = viewer->Reading().Scroll().Offset();
    viewer->Wheel(-120, false, false);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), wheeled - int(40 * ratio));

    viewer->Reading().ShowImageAt(0, std::lround(-500 * ratio));
    PaintAt(ratio);
    viewer.reset(); // stores the resume position
    EXPECT_TRUE(ReadConfig().contains("soffset=-500\r\n")) << ReadConfig().toStdString();
}

TEST_P(DevicePixelsTest, MovingToAScreenOfAnotherRatioKeepsThePlace) {
    const double ratio = GetParam();
    MakeBook({{400, 3000}, {400, 3000}});
    WriteConfig("[displaysetting]\r\nfit_w=1\r\n");
    Open();
    PaintAt(1);
    viewer->Reading().ShowImageAt(0, -600);
    PaintAt(1);
    const double share = -600.0 / viewer->Reading().Slots().Current().Height();

    PaintAt(ratio);
    const int height = viewer->Reading().Slots().Current().Height();
    EXPECT_EQ(height, int(std::lround(400 * ratio) * 3000 / 400));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), std::lround(share * height));
    PaintAt(1);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -600);
}

INSTANTIATE_TEST_SUITE_P(Ratios, DevicePixelsTest, ::testing::Values(1.0, 1.25, 1.5, 2.0));

} // namespace
