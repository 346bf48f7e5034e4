#include "render/TestImages.h"

namespace {

class PrefetchTest : public ViewerFixture {};

// Scrolls through a folder as the step auto slider does, moving to the next
// image when the current one has left the window, and checks every paint.
TEST_F(PrefetchTest, ScrollingContinuouslyDecodesAheadOnTheWorker) {
    const int pages = 24;
    MakeBook(std::vector<QSize>(pages, QSize(120, 90)));
    tree.MakeFile("book/p7.png", "broken"); // the worker drops it from the list
    tree.MakeFile("book/p8.png", "broken");
    Open();
    viewer->Run(kCmdFitUserWidth); // 200 wide: each page 150 high
    viewer->autoSliderMode = 2;
    const QSize client(200, 100);

    int expectedPage = 0;
    int steps = 0;
    for (;;) {
        const QImage canvas = Paint(client);
        ASSERT_EQ(PageAt(canvas, 100, 0), expectedPage) << "step " << steps;
        if (viewer->scrollOffset + viewer->slots.current.Height() < client.height() &&
            viewer->images.currentIndex + 1 < pages - 2) {
            // The next page shows below the current one.
            const int below = viewer->scrollOffset + viewer->slots.current.Height();
            EXPECT_EQ(PageAt(canvas, 100, below), expectedPage == 5 ? 8 : expectedPage + 1);
        }
        viewer->scrollOffset -= 37;
        if (viewer->scrollOffset + viewer->slots.current.Height() <= 0) {
            viewer->slots.WaitForPrefetch(); // as every step of the index does
            if (viewer->images.currentIndex + 1 >= viewer->images.Count()) break;
            viewer->scrollOffset += viewer->slots.current.Height();
            ++viewer->images.currentIndex;
            viewer->slots.MovedForward = viewer->slots.NeedsReload = true;
            expectedPage = expectedPage == 5 ? 8 : expectedPage + 1;
        }
        ++steps;
    }
    EXPECT_EQ(expectedPage, pages - 1);
    EXPECT_EQ(viewer->images.Count(), pages - 2);
    EXPECT_GT(viewer->slots.PrefetchCount(), pages / 2);
}

TEST_F(PrefetchTest, StatusTextsWhileTheWorkerRuns) {
    MakeBook({{200, 150}, {2000, 1500}, {200, 150}});
    Open();
    viewer->autoSliderMode = 2;
    Paint({200, 100}); // the next image is not on screen: decoded on the worker
    EXPECT_EQ(host.status[StatusPane::Page], "1 / 3 ");
    EXPECT_EQ(host.status[StatusPane::Path], tree.Path("book/p1.png"));
    viewer->slots.WaitForPrefetch();
    Paint({200, 100});
    EXPECT_EQ(host.status[StatusPane::Sizes], "\t\tW: 200, H: 150 -> W: 2000, H: 1500 ");
    EXPECT_EQ(viewer->slots.PrefetchCount(), 1);
}

TEST_F(PrefetchTest, ClosingWhileTheWorkerRunsWaitsForIt) {
    MakeBook({{200, 150}, {3000, 3000}});
    Open();
    viewer->autoSliderMode = 2;
    Paint({200, 100});
    viewer.reset(); // must not leave the worker writing into a destroyed view
    EXPECT_TRUE(ReadConfig().contains("currentimgpath="));
}

} // namespace
