/*
 * Drives the viewer's fit, whole-width and tear commands and checks the page size the next paint
 * produces, the commands shown as checked and the values stored in the config. The fixture opens a
 * book of two 400 x 300 pages; the first four tests run commands, paint a 1000 x 800 window and
 * measure. Where stored settings matter, the config is written first and Open is called again. The
 * last test uses tall pages and looks at the scroll offset instead.
 */
#include "app/Viewer.h"

#include "support/ViewerFixture.h"

#include <functional>
#include <utility>

namespace {

class FitCommandsTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        MakeBook({{400, 300}, {400, 300}});
        Open();
    }
    // Measures the page as scaled, not as stored in the file. Each use follows a Paint, because
    // the window size to fit comes from there.
    QSize CurrentSize() { return viewer->Reading().Slots().Current().image.Pixels().size(); }
};

TEST_F(FitCommandsTest, FitModesScaleAndAreStored) {
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(400, 300)); // actual size
    EXPECT_TRUE(viewer->IsChecked(Cmd::ActualSize));

    ASSERT_TRUE(viewer->Run(Cmd::FitUserWidth));
    EXPECT_EQ(host.repaints, 2); // the open and the command
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    EXPECT_TRUE(viewer->IsChecked(Cmd::FitUserWidth));
    EXPECT_FALSE(viewer->IsChecked(Cmd::ActualSize));
    EXPECT_TRUE(ReadConfig().contains("fit_w=1\r\n"));

    viewer->Run(Cmd::FitHeight);
    Paint({1000, 800});
    // 400 x 800 / 300 is 1066.67, and the fraction is dropped.
    EXPECT_EQ(CurrentSize(), QSize(1066, 800));
    EXPECT_FALSE(viewer->IsChecked(Cmd::FitUserWidth));
    EXPECT_TRUE(ReadConfig().contains("fit_h=1\r\n"));
    // Choosing one fit also stores the other as 0, so a restart does not find both on.
    EXPECT_TRUE(ReadConfig().contains("fit_w=0\r\n"));

    viewer->Run(Cmd::FitScreen);
    Paint({1000, 800});
    // The smaller ratio decides: 1000 / 400 is 2.5 and 800 / 300 is 2.67, so the page fills the
    // width.
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    EXPECT_TRUE(viewer->IsChecked(Cmd::FitScreen));

    // Actual size is not stored: the next start comes up fitted to the screen.
    viewer->Run(Cmd::ActualSize);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(400, 300));
    EXPECT_TRUE(ReadConfig().contains("fit_s=1\r\n"));
    // With the old viewer gone, the new one can know the mode only from the config.
    viewer.reset();
    Open();
    EXPECT_TRUE(viewer->Modes().FitScreen());
}

TEST_F(FitCommandsTest, WholeWidthSavesTheUserScale) {
    WriteConfig("[displaysetting]\r\nscale_value=50\r\n");
    Open();
    viewer->Run(Cmd::FitWholeWidth); // fit_w off: no size changes yet
    EXPECT_TRUE(viewer->IsChecked(Cmd::FitWholeWidth));
    // Whole width puts 100 in place of the user's 50 for as long as it is on.
    EXPECT_EQ(viewer->Modes().ScalePercent(), 100);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(400, 300));

    viewer->Run(Cmd::FitUserWidth); // gives the saved scale back
    EXPECT_FALSE(viewer->IsChecked(Cmd::FitWholeWidth));
    EXPECT_EQ(viewer->Modes().ScalePercent(), 50);
    Paint({1000, 800});
    // 50 percent of the 1000 wide window is 500, and the height follows: 500 x 300 / 400.
    EXPECT_EQ(CurrentSize(), QSize(500, 375));

    viewer->Run(Cmd::FitWholeWidth);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    // Running the command a second time turns it off and brings the 50 back.
    viewer->Run(Cmd::FitWholeWidth);
    EXPECT_EQ(viewer->Modes().ScalePercent(), 50);
    EXPECT_TRUE(ReadConfig().contains("scale_value=50\r\n")); // never written by the modes
}

TEST_F(FitCommandsTest, FitHeightAfterWholeWidthGivesTheScaleBack) {
    WriteConfig("[displaysetting]\r\nscale_value=50\r\nfit_w=1\r\n");
    Open();
    viewer->Run(Cmd::FitWholeWidth);
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(1000, 750));
    viewer->Run(Cmd::FitHeight);
    EXPECT_FALSE(viewer->IsChecked(Cmd::FitWholeWidth));
    EXPECT_FALSE(viewer->IsChecked(Cmd::FitUserWidth));
    EXPECT_EQ(viewer->Modes().ScalePercent(), 50);
    Paint({1000, 800});
    // 50 percent of 800 is 400; the width is 400 x 400 / 300, cut to 533.
    EXPECT_EQ(CurrentSize(), QSize(533, 400)); // half the height
}

TEST_F(FitCommandsTest, TearCommandsScrollToTheTop) {
    // Starts away from the top, so that offset 0 can only come from the command.
    viewer->Reading().ShowImageAt(0, -120);
    viewer->Run(Cmd::TearAlways);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 0);
    EXPECT_TRUE(viewer->IsChecked(Cmd::TearAlways));
    Paint({1000, 800});
    // The page is split into two halves 200 wide, one above the other: 2 x 300 high.
    EXPECT_EQ(CurrentSize(), QSize(200, 600));
    viewer->Run(Cmd::TearIfWider);
    EXPECT_TRUE(viewer->IsChecked(Cmd::TearIfWider));
    Paint({1000, 800});
    EXPECT_EQ(CurrentSize(), QSize(200, 600)); // both on: torn once
    EXPECT_FALSE(viewer->Run(Cmd::FilePrint)); // the frame's own
}

// A fit change or a window resize keeps the line at the top of the window
// there: the offset scales with the page.
TEST_F(FitCommandsTest, AFitChangeOrAResizeKeepsThePlace) {
    MakeBook({{400, 3000}, {400, 3000}}, "tall");
    struct Row {
        const char* name;
        std::function<void(Viewer&, FakeHost&)> change;
        int offset; // from -1500 at actual size in a 400 x 600 window
    };
    const Row rows[] = {
        {"Fit Height: 3000 to 600", [](Viewer& v, FakeHost&) { v.Run(Cmd::FitHeight); }, -300},
        {"Fit Width to 400: unchanged", [](Viewer& v, FakeHost&) { v.Run(Cmd::FitUserWidth); },
         -1500},
        {"Fit Width, then the window half as wide",
         [](Viewer& v, FakeHost& h) {
             v.Run(Cmd::FitUserWidth);
             h.clientSize = {200, 600};
             v.Reading().Refit();
             // The second call must not scale the offset again, which would give -375.
             v.Reading().Refit(); // a drag: several before a paint
         },
         -750},
        {"a resize, then a page step before the paint: the new page from its top",
         [](Viewer& v, FakeHost& h) {
             // Takes the paint handler out so that the resize and the page step both happen
             // unpainted; it is put back for the Repaint in the loop.
             const auto paint = std::exchange(h.onRepaint, nullptr);
             h.clientSize = {200, 600};
             v.Reading().Refit();
             v.Reading().NextImage();
             h.onRepaint = paint;
         },
         0},
    };
    for (const Row& row : rows) {
        // Clears the fit the previous row stored, so that each row starts at actual size.
        WriteConfig("");
        MakeViewer();
        viewer->InitialUpdate(PagePath(0, "tall"));
        host.clientSize = {400, 600};
        PaintOnRepaint();
        viewer->Reading().ShowImageAt(0, -1500);
        row.change(*viewer, host);
        host.Repaint();
        EXPECT_EQ(viewer->Reading().Scroll().Offset(), row.offset) << row.name;
    }
}

} // namespace
