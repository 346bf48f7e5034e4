/*
 * Checks where a paint puts the pages of a book and what it writes back into the viewer. The tests
 * set scroll, pan or settings directly on the viewer, paint onto a canvas of a given size, then
 * ask which page shows at a pixel, -1 standing for black. Changes show up only with the next
 * paint, which also replaces special values in place: the bottom-align marker and a fractional
 * scroll step.
 */
#include "render/TestImages.h"

namespace {

class PaintTest : public ViewerFixture {};

TEST_F(PaintTest, OffsetZeroHidesThePreviousImage) {
    MakeBook({{400, 300}, {400, 300}, {400, 300}});
    Open(1);
    const QImage canvas = Paint({1000, 800});
    EXPECT_EQ(PageAt(canvas, 500, 0), 1); // current image's top at the window's top
    EXPECT_EQ(PageAt(canvas, 500, 299), 1);
    EXPECT_EQ(PageAt(canvas, 500, 300), 2); // next image right below
    // Page 2 is the last and ends at 300 + 300 = 600.
    EXPECT_EQ(PageAt(canvas, 500, 650), -1);
    EXPECT_EQ(PageAt(canvas, 299, 10), -1); // black beside the images
    EXPECT_EQ(PageAt(canvas, 300, 10), 1);

    // A positive offset moves the current image down; the last 100 rows of the previous one fill
    // the gap.
    viewer->scrollOffset = 100;
    const QImage scrolled = Paint({1000, 800});
    EXPECT_EQ(PageAt(scrolled, 500, 99), 0);
    EXPECT_EQ(PageAt(scrolled, 500, 100), 1);
}

TEST_F(PaintTest, NextImageOnlyWhenItReachesIntoTheWindow) {
    MakeBook({{400, 600}, {400, 600}});
    Open();
    viewer->scrollOffset = -100;
    EXPECT_EQ(PageAt(Paint({1000, 500}), 500, 499), 0); // 600 - 100 is not below 500
    // The image now ends at 600 - 101 = 499, so the window's last row belongs to the next one.
    viewer->scrollOffset = -101;
    EXPECT_EQ(PageAt(Paint({1000, 500}), 500, 499), 1);
}

TEST_F(PaintTest, BottomAlignAndPan) {
    MakeBook({{400, 1500}, {400, 100}});
    Open();
    viewer->scrollOffset = kBottomAlign;
    const QImage canvas = Paint({1000, 900});
    // The paint swaps the marker for a real offset, 900 - 1500.
    EXPECT_EQ(viewer->scrollOffset, -600);
    EXPECT_EQ(PageAt(canvas, 500, 899), 0);

    viewer->PanX = 50;
    viewer->PanY = -10;
    const QImage panned = Paint({1000, 900});
    // Centred at (1000 - 400) / 2 = 300, then moved right by the pan of 50.
    EXPECT_EQ(PageAt(panned, 349, 100), -1);
    EXPECT_EQ(PageAt(panned, 350, 100), 0);
    EXPECT_EQ(PageAt(panned, 500, 889), 0);  // 1500 - 600 - 10
    EXPECT_EQ(PageAt(panned, 500, 890), -1); // the next image is not due: 1500 - 600 = 900
}

TEST_F(PaintTest, OddWidthAndSingleImageMode) {
    MakeBook({{400, 200}, {400, 200}});
    Open();
    QImage canvas = Paint({1001, 700});
    // The odd pixel goes to the right: (1001 - 400) / 2 rounds down to 300, so the image covers
    // columns 300 to 699.
    EXPECT_EQ(PageAt(canvas, 299, 0), -1);
    EXPECT_EQ(PageAt(canvas, 300, 0), 0);
    EXPECT_EQ(PageAt(canvas, 699, 0), 0);

    viewer->settings.sinImg = true;
    viewer->scrollOffset = 55;
    viewer->PanX = 40;
    canvas = Paint({1001, 701});
    EXPECT_EQ(PageAt(canvas, 300, 250), 0); // centred: 350 - 100, offset and pan unused
    EXPECT_EQ(PageAt(canvas, 300, 249), -1);
    EXPECT_EQ(PageAt(canvas, 500, 460), -1); // no next image
}

TEST_F(PaintTest, AnEmptyListPaintsBlackAndLeavesTheStatusBar) {
    // A fresh viewer in place of the fixture's, with no book opened in it.
    viewer = std::make_unique<Viewer>(host);
    const QImage canvas = Paint({300, 200});
    EXPECT_EQ(PageAt(canvas, 0, 0), -1);
    EXPECT_EQ(PageAt(canvas, 299, 199), -1);
    EXPECT_TRUE(host.status.isEmpty());
}

TEST_F(PaintTest, StepFractionBecomesPixels) {
    MakeBook({{10, 10}});
    Open();
    viewer->settings.srcollstep = 0.5;
    Paint({100, 901});
    // 901 * 0.5 = 450.5, stored without its fraction.
    EXPECT_EQ(viewer->settings.srcollstep, 450);
    viewer->settings.srcollstep = 1.0;
    Paint({100, 901});
    // 1.0 is not taken as a whole window height: it stays, rather than becoming 901.
    EXPECT_EQ(viewer->settings.srcollstep, 1.0);
}

TEST_F(PaintTest, StatusTexts) {
    MakeBook({{1200, 800}, {300, 200}, {10, 10}});
    Open();
    // Both pages come out 600 x 400: the first is halved, the second doubled. The first leaves 100
    // rows free, so the same paint needs the second.
    viewer->Run(kCmdFitScreen);
    Paint({600, 500});
    EXPECT_EQ(host.status[StatusPane::Path], tree.Path("book/p1.png"));
    EXPECT_EQ(host.status[StatusPane::Page], "1 / 3 ");
    // The current image's decoded size, then the next image as it is held (scaled).
    EXPECT_EQ(host.status[StatusPane::Sizes], "\t\tW: 1200, H: 800 -> W: 600, H: 400 ");

    viewer->images.currentIndex = 2;
    // The index was set behind the slots' back; dropping them makes the next paint load for the
    // new index.
    viewer->DropSlots();
    Paint({600, 500});
    EXPECT_EQ(host.status[StatusPane::Page], "3 / 3 ");
    EXPECT_EQ(host.status[StatusPane::Sizes], "\t\tW: 10, H: 10 -> W: 0, H: 0 ");

    // One past the end: nothing is read past the list.
    viewer->images.currentIndex = 3;
    viewer->DropSlots();
    Paint({600, 500});
    EXPECT_EQ(host.status[StatusPane::Path], "");
    EXPECT_EQ(host.status[StatusPane::Page], "4 / 3 ");
}

TEST_F(PaintTest, AResizeScalesEveryImageAnew) {
    MakeBook({{400, 300}, {400, 300}});
    Open();
    viewer->Run(kCmdFitUserWidth);
    Paint({1000, 800});
    const int decodes = viewer->slots.DecodeCount();
    viewer->Resized();
    Paint({500, 800});
    EXPECT_EQ(viewer->slots.current.Width(), 500);
    // At 500 wide a page is 375 high, so both pages show in the 800 rows and each is decoded
    // again.
    EXPECT_EQ(viewer->slots.DecodeCount(), decodes + 2);
}

} // namespace
