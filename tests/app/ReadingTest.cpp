#include "app/Viewer.h"
#include "common/Paths.h"

#include "support/PngMaker.h"
#include "support/ViewerFixture.h"

#include "imagelist/FolderWalk.h"

#include <QDir>

#include <functional>

namespace {

// A viewer whose window repaints at every request, in a 600-high window.
class ReadingTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        FolderWalk::SetHomeFolder(tree.Path());
        host.clientSize = {400, 600};
    }
    void TearDown() override {
        viewer.reset();
        FolderWalk::SetHomeFolder(QString());
        ViewerFixture::TearDown();
    }
    void Start(int page = 0, const QString& settings = QString()) {
        if (!settings.isEmpty()) WriteConfig(("[displaysetting]\r\n" + settings).toUtf8());
        Open(page);
        PaintOnRepaint();
        Paint(host.clientSize);
        // The paint the window makes once the first frame is on screen.
        if (viewer->Reading().PaintPending()) Paint(host.clientSize);
        offsets.clear();
    }
    int Index() const { return viewer->Reading().Images().CurrentIndex(); }
    int Offset() const { return viewer->Reading().Scroll().Offset(); }
};

TEST_F(ReadingTest, SmoothScrollingAcceleratesInAFewFrames) {
    MakeBook({{400, 3000}, {400, 3000}});
    Start(0, "bSmoothShift=1\r\n");
    viewer->PageDown(); // 600 down
    EXPECT_EQ(offsets, QList<int>{-2}); // the first frame at once, the rest from the loop
    EXPECT_EQ(viewer->Pointer().SliderMode(), 2); // set to 2 while it runs
    Glide();
    EXPECT_EQ(offsets, (QList<int>{-2, -14, -50, -140, -342, -600}));
    offsets.clear();
    viewer->Reading().ShowImageAt(1, -1000);
    offsets.clear();
    viewer->PageUp(); // 600 up
    Glide();
    EXPECT_EQ(offsets, (QList<int>{-980, -880, -580, -400}));
    offsets.clear();
    viewer->ScrollDown(); // the 100-pixel step
    Glide();
    EXPECT_EQ(offsets, (QList<int>{-402, -414, -450, -500}));
    EXPECT_EQ(viewer->Pointer().SliderMode(), 0); // set to 2 only while it ran

    // A key while it glides: the glide ends where it was going first, and
    // the key acts from there.
    offsets.clear();
    viewer->PageDown();
    viewer->ScrollDown();
    EXPECT_EQ(offsets.mid(0, 2), (QList<int>{-502, -1100}));
    Glide();
    EXPECT_EQ(offsets.last(), -1200);
    EXPECT_EQ(viewer->Pointer().SliderMode(), 0);
}

TEST_F(ReadingTest, AStepBelowOneBeforeTheFirstPaintMovesNothing) {
    MakeBook({{400, 3000}, {400, 3000}});
    WriteConfig("[displaysetting]\r\nsrcollstep=0.5\r\n");
    Open(1);
    viewer->ScrollUp();
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(Index(), 1);
}

TEST_F(ReadingTest, ScrollingDownRunsFromImageToImageAndIntoTheNextFolder) {
    MakeBook({{400, 700}, {400, 700}}, "S/ch1");
    MakeBook({{400, 700}}, "S/ch2");
    WriteConfig("[displaysetting]\r\nsrcollstep=250\r\n");
    MakeViewer();
    viewer->InitialUpdate(PagePath(0, "S/ch1"));
    PaintOnRepaint();
    Paint(host.clientSize);
    viewer->ScrollDown(); // -250
    viewer->ScrollDown(); // -500: the next image fills the window's lower part
    EXPECT_EQ(PageAt(lastFrame, 200, 599), 1);
    viewer->ScrollDown(); // -750: crossed into the second image at -50
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(Offset(), -50);
    viewer->ScrollDown(); // the bottom of the last image stops on the window's bottom
    EXPECT_EQ(Offset(), -100);
    EXPECT_TRUE(viewer->Reading().Scroll().EndReached());
    viewer->ScrollDown(); // and the next scroll opens the next folder
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(0, "S/ch2"));
    EXPECT_EQ(Offset(), 0);

    // Back up: the top stop, then the last image of the previous folder.
    viewer->ScrollUp();
    EXPECT_TRUE(viewer->Reading().Scroll().TopReached());
    viewer->ScrollUp();
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(1, "S/ch1"));
    EXPECT_EQ(Offset(), 600 - 700); // bottom-aligned by the paint
    EXPECT_EQ(PageAt(lastFrame, 200, 599), 1);
}

TEST_F(ReadingTest, TwoCrossingsInOneScrollKeepTheSlotsInLine) {
    MakeBook({{400, 500}, {400, 500}, {400, 500}, {400, 500}, {400, 500}});
    Start(1);
    viewer->ScrollBy(-1200); // two images down in one move
    if (viewer->Reading().PaintPending())
        host.Repaint(); // the page put off, as the window paints it
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(PageAt(lastFrame, 200, 0), 3);
    EXPECT_EQ(viewer->Reading().Slots().Previous().DecodedHeight, 500);
    EXPECT_EQ(PageAt(lastFrame, 200, Offset() + 500), 4); // the next slot holds image 4
}

TEST_F(ReadingTest, LoopModeWrapsAtBothEnds) {
    MakeBook({{400, 700}, {400, 700}, {400, 700}});
    Start();
    viewer->Run(Cmd::LoopInFolder);
    EXPECT_TRUE(viewer->IsChecked(Cmd::LoopInFolder));
    viewer->ScrollBy(100); // at the top of the first image
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(Offset(), -100); // bottom-aligned
    viewer->ScrollBy(-50);     // past the bottom of the last image
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Offset(), 0);
}

TEST_F(ReadingTest, DispatchRunsEveryBoundActionInOrderThenHomeAndEnd) {
    MakeBook({{400, 3000}, {400, 3000}, {400, 3000}});
    WriteConfig("[displaysetting]\r\nsrcollstep=100\r\n[keysetting]\r\nsu=90\r\nsd=90\r\n"
                "id=36\r\n");
    Open(1);
    PaintOnRepaint();
    viewer->Reading().ShowImageAt(1, -500);
    offsets.clear();
    viewer->DispatchKey(90); // bound to ScrollUp and ScrollDown: up, then back down
    EXPECT_EQ(offsets, (QList<int>{-400, -500}));
    viewer->DispatchKey(36); // Home, bound to NextImage too: the step first, then Home
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Offset(), 0);
    viewer->DispatchKey(35); // End
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(Offset(), 600 - 3000);
    const int repaints = host.repaints;
    viewer->DispatchKey(0x7B); // F12: bound to nothing
    EXPECT_EQ(host.repaints, repaints);
}

TEST_F(ReadingTest, FolderCommandsGoThroughTheDispatcher) {
    MakeBook({{400, 700}}, "S/ch1");
    MakeBook({{400, 700}}, "S/ch2");
    WriteConfig("[keysetting]\r\nfd=66\r\nid=66\r\n"); // next folder and next image on one key
    MakeViewer();
    viewer->InitialUpdate(PagePath(0, "S/ch1"));
    viewer->Run(Cmd::NextFolder);
    // Next image ran first (the last image: into ch2), then next folder (none after ch2).
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(0, "S/ch2"));
    viewer->Run(Cmd::PreviousFolder);
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), PagePath(0, "S/ch1"));
}

TEST_F(ReadingTest, WheelModesAndTheirCommands) {
    MakeBook({{400, 3000}, {400, 3000}});
    Start();
    viewer->Reading().ShowImageAt(0, -1000);
    viewer->Wheel(120, false, false); // step mode: 100 up
    EXPECT_EQ(Offset(), -900);
    viewer->Wheel(30, false, false); // a touchpad's quarter notch: a quarter step
    EXPECT_EQ(Offset(), -875);
    viewer->Wheel(0, false, false); // sideways: nothing
    EXPECT_EQ(Offset(), -875);
    viewer->Wheel(-360, false, false);
    EXPECT_EQ(Offset(), -1175);

    viewer->Run(Cmd::WheelImage);
    EXPECT_TRUE(viewer->IsChecked(Cmd::WheelImage));
    EXPECT_FALSE(viewer->IsChecked(Cmd::WheelStep));
    EXPECT_TRUE(ReadConfig().contains("mw=4\r\n"));
    viewer->Wheel(-120, false, false);
    EXPECT_EQ(Index(), 1);

    viewer->Run(Cmd::WheelWithinImage);
    EXPECT_EQ(Offset(), 0);
    viewer->Wheel(-120, false, false); // 3000 high in 600: a page down
    EXPECT_EQ(Offset(), -600);
    viewer->Run(Cmd::SmoothScroll);
    EXPECT_TRUE(ReadConfig().contains("bSmoothShift=1\r\n"));
}

TEST_F(ReadingTest, TheStepAutoSliderTicksSoThatAWindowTakesTheTimer) {
    MakeBook({{400, 3000}, {400, 3000}});
    WriteConfig("[displaysetting]\r\nsrcollstep=50\r\ntimer=500\r\n");
    Open();
    Paint({400, 1000});
    viewer->Run(Cmd::SliderStep);
    EXPECT_EQ(host.timerStarts, QList<int>{25});
    EXPECT_TRUE(viewer->IsChecked(Cmd::SliderStep));
    viewer->SliderTick();
    EXPECT_EQ(Offset(), -50);

    viewer->LeftPress(10, 10); // any left click stops it
    EXPECT_FALSE(viewer->Pointer().SliderOn());
    EXPECT_FALSE(viewer->IsChecked(Cmd::SliderStep));
    EXPECT_EQ(host.timerStops, 1);

    viewer->Run(Cmd::SliderPage);
    EXPECT_EQ(host.timerStarts.last(), 500);
    viewer->Run(Cmd::SliderStep); // the other slider's command stops the running one
    EXPECT_FALSE(viewer->Pointer().SliderOn());
    EXPECT_EQ(viewer->Pointer().SliderMode(), 0);
}

TEST_F(ReadingTest, DraggingPansSidewaysAndScrolls) {
    MakeBook({{200, 3000}, {200, 3000}});
    Start();
    viewer->Reading().ShowImageAt(0, -500);
    viewer->LeftPress(100, 300);
    viewer->PointerMove(130, 250);
    EXPECT_EQ(viewer->Reading().Scroll().PanX(), 30);
    EXPECT_EQ(Offset(), -550);
    EXPECT_EQ(PageAt(lastFrame, 129, 10), -1); // the image moved right by 30
    EXPECT_EQ(PageAt(lastFrame, 130, 10), 0);
    viewer->Pointer().Release();
    viewer->PointerMove(200, 100); // not dragging: nothing
    EXPECT_EQ(Offset(), -550);

    viewer->Run(Cmd::ClickToTop);
    viewer->LeftPress(5, 300); // the pressed row moves to the top
    EXPECT_EQ(Offset(), -850);
    viewer->Pointer().Release();
    viewer->LeftDoubleClick(5, 300); // a double click's second press: once is enough
    EXPECT_EQ(Offset(), -850);
    viewer->PointerMove(5, 290); // and it drags
    EXPECT_EQ(Offset(), -860);
}

// A stop whose action finds nothing further still shows where the scroll
// moved the strip.
TEST_F(ReadingTest, AScrollAtTheEndOfTheWalkIsShown) {
    MakeBook({{400, 900}, {400, 900}}, "only");
    Start(0);
    viewer->Reading().Open(PagePath(1, "only"));
    viewer->Reading().ShowImageAt(1, kBottomAlign);
    viewer->ScrollDown(); // the end stop
    ASSERT_EQ(Offset(), -300);
    offsets.clear();
    viewer->ScrollUp(); // Next Folder finds none; the strip moved all the same
    EXPECT_EQ(Offset(), -200);
    EXPECT_EQ(offsets, QList<int>{-200});
}

// Down pressed again and again at the very end of the walk: the stop's
// Next Folder finds nothing and the last page stays where it ended, with or
// without smooth scrolling.
TEST_F(ReadingTest, DownAtTheEndOfTheWalkLeavesTheLastPageWhereItIs) {
    MakeBook({{400, 900}, {400, 900}}, "only");
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        Start(0, smooth ? "bSmoothShift=1\r\n" : "bSmoothShift=0\r\n");
        viewer->Reading().Open(PagePath(1, "only"));
        viewer->Reading().ShowImageAt(1, kBottomAlign);
        for (int i = 0; i < 4; ++i) {
            viewer->Press(KeyAction::ScrollDown);
            Glide();
            EXPECT_EQ(Offset(), -300) << i;
            EXPECT_EQ(Index(), 1) << i;
        }
        viewer->Press(KeyAction::PageDown);
        Glide();
        EXPECT_EQ(Offset(), -300);
    }
}

TEST_F(ReadingTest, RightDoubleClickReadsThePointInTheFile) {
    MakeBook({{800, 600}});
    WriteConfig("[displaysetting]\r\nfit_w=1\r\nscale_value=50\r\n");
    Open();
    Paint(host.clientSize); // 200 wide: half the decoded size, drawn at x 100
    viewer->RightDoubleClick(150, 40);
    EXPECT_EQ(dialogs.messages, QStringList{"x:200,y: 160"});
}

// Pages taller than the window, so that the next one is decoded ahead on
// the worker: a step takes the page the worker decoded, however soon it
// comes, and no page is decoded twice.
// The first page is decoded alone, on the pool, and painted; the rest
// starts at the frame that follows it.
TEST_F(ReadingTest, TheFirstPageIsDecodedAloneOnThePoolAndTheRestAfterIt) {
    MakeBook(std::vector<QSize>(3, QSize(400, 900)));
    Open(0);
    Paint(host.clientSize);
    const ImageSlots& slots = viewer->Reading().Slots();
    EXPECT_EQ(slots.DecodeCount(), 1);
    EXPECT_EQ(slots.PrefetchCount(), 1);
    EXPECT_EQ(slots.HereDecodeCount(), 0);
    ASSERT_TRUE(viewer->Reading().PaintPending());
    Paint(host.clientSize);
    EXPECT_EQ(slots.PrefetchCount(), 2);
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(slots.Next().DecodedHeight, 900);
    Paint(host.clientSize); // then the page after it
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(slots.Ahead().DecodedHeight, 900);
    EXPECT_FALSE(viewer->Reading().PaintPending()); // and an idle window stays idle
}

TEST_F(ReadingTest, APageStepDecodesOnlyThePageItBringsAhead) {
    MakeBook(std::vector<QSize>(8, QSize(400, 900)));
    Start(0);
    viewer->Reading().SettlePrefetch();
    const ImageSlots& slots = viewer->Reading().Slots();
    ASSERT_EQ(slots.DecodeCount(), 2); // the first page, and the second ahead
    for (int step = 1; step <= 4; ++step) {
        viewer->Reading().NextImage(); // before the worker is asked for its page
        EXPECT_EQ(PageAt(lastFrame, 200, 10), step);
    }
    viewer->Reading().SettlePrefetch();
    // The page after the next is read ahead too when the worker got to it
    // before the reading settled, as a busy machine decides: once.
    const int readAhead = slots.Ahead().IsEmpty() ? 0 : 1;
    EXPECT_EQ(slots.DecodeCount(), 6 + readAhead) << "pages 1-6 once each";
    EXPECT_EQ(slots.Next().DecodedHeight, 900);
    viewer->Reading().PreviousImage(); // the previous page was kept
    EXPECT_EQ(PageAt(lastFrame, 200, 10), 3);
    Settle(); // the page now before it, on the worker
    EXPECT_EQ(slots.DecodeCount(), 7 + readAhead);
    EXPECT_FALSE(slots.Previous().IsEmpty());
    EXPECT_EQ(slots.HereDecodeCount(), 0) << "no page on the UI thread";
}

// A scroll while the page asked for is on its way moves over its stand-in,
// at the size its header gives, and the page takes its place as it
// arrives: nothing waits for it.
TEST_F(ReadingTest, AScrollOntoAPageOnItsWayMovesOverItsStandIn) {
    MakeBook(std::vector<QSize>(6, QSize(400, 900)));
    Start(0, "srcollstep=100\r\n");
    const ImageSlots& slots = viewer->Reading().Slots();
    host.onRepaint = [this] { lastFrame = PaintOnce(host.clientSize); };
    // A jump past what is decoded ahead, then a scroll. On a busy machine
    // the page may arrive before the jump's frame is done, or before the
    // scroll: then both are made again from the first page, until the
    // scroll finds the page on its way.
    bool overStandIn = false;
    for (int attempt = 0; attempt < 20 && !overStandIn; ++attempt) {
        if (attempt > 0) {
            viewer->Reading().ShowImageAt(0, 0);
            Settle();
        }
        viewer->Reading().ShowImageAt(4, 0);
        if (!slots.PagePending()) continue;
        viewer->ScrollDown();
        overStandIn = slots.Current().IsPreview();
    }
    ASSERT_TRUE(overStandIn);
    EXPECT_FALSE(slots.PagePending());
    EXPECT_EQ(slots.Current().Height(), 900);
    EXPECT_EQ(Offset(), -100);
    EXPECT_EQ(PageAt(Paint(host.clientSize), 200, 5), 4); // arrived, where its stand-in was
    EXPECT_EQ(Offset(), -100);
    EXPECT_EQ(slots.HereDecodeCount(), 0);
}

// Pages that fail on the worker after a step leave the list, the index,
// the offset and the picture in step, at whatever moment they are found:
// the last page left is shown, the counter names it.
TEST_F(ReadingTest, PagesThatFailOnTheWorkerLeaveEverythingInStep) {
    for (const int broken : {1, 30}) {
        tree.MakeImage("b/p1.png", 400, 900, ColourOf(0));
        for (int i = 2; i <= broken + 1; ++i) tree.MakeFile(QString("b/p%1.png").arg(i), "not a page");
        viewer.reset();
        MakeViewer();
        viewer->InitialUpdate(tree.Path("b/p1.png"));
        Paint(host.clientSize);
        if (viewer->Reading().PaintPending()) Paint(host.clientSize);
        viewer->Press(KeyAction::PageDown); // onto the first that fails, while the worker reads it
        viewer->Press(KeyAction::PageDown);
        Settle();
        lastFrame = Paint(host.clientSize);
        const ImageList& images = viewer->Reading().Images();
        EXPECT_EQ(images.Count(), 1) << broken;
        EXPECT_EQ(images.CurrentIndex(), 0) << broken;
        EXPECT_EQ(host.status[StatusPane::Page], "1 / 1 ") << broken;
        EXPECT_EQ(PageAt(lastFrame, 200, 590), 0) << broken; // the page fills the window's bottom
        EXPECT_GE(Offset(), 600 - 900) << broken;
        QDir(tree.Path("b")).removeRecursively();
    }
}

// A stop raised at either end of a folder is void once the page or folder
// changes by any other way: the next scroll only scrolls.
TEST_F(ReadingTest, AStopIsForgottenWhenThePageChanges) {
    for (const char* chapter : {"a", "b", "c", "d", "e"})
        MakeBook({{400, 900}, {400, 900}}, chapter);
    struct Row {
        const char* name;
        bool endStop; // at the bottom of c's last page, or the top of its first
        std::function<void(Viewer&)> change;
        QString folder; // after the change and one scroll down
        int index;
    };
    const Row rows[] = {
        {"end, Right", true, [](Viewer& v) { v.Press(KeyAction::NextImage); }, "d", 0},
        {"end, Next Folder", true, [](Viewer& v) { v.Press(KeyAction::NextFolder); }, "d", 0},
        {"end, Home", true, [](Viewer& v) { v.DispatchKey(kKeyHome); }, "c", 0},
        {"end, Left", true, [](Viewer& v) { v.Press(KeyAction::PreviousImage); }, "c", 0},
        {"top, Right", false, [](Viewer& v) { v.Press(KeyAction::NextImage); }, "c", 1},
        {"top, End", false, [](Viewer& v) { v.DispatchKey(kKeyEnd); }, "c", 1},
        {"top, Previous Folder", false, [](Viewer& v) { v.Press(KeyAction::PreviousFolder); }, "b",
         0},
    };
    for (const Row& row : rows) {
        Start(0);
        viewer->Reading().Open(PagePath(0, "c"));
        if (row.endStop) {
            viewer->Reading().ShowImageAt(1, kBottomAlign);
            viewer->ScrollDown();
            ASSERT_EQ(Index(), 1) << row.name;
        } else {
            viewer->Reading().ShowImageAt(0, 0);
            viewer->ScrollUp();
        }
        row.change(*viewer);
        viewer->ScrollDown();
        EXPECT_EQ(FolderOf(viewer->Reading().Images().CurrentPath()), tree.Path(row.folder))
            << row.name;
        EXPECT_EQ(Index(), row.index) << row.name;
    }
}

// Pages as high as the window: every page step lands on a page edge, and
// the index names the page at the top of the window.
TEST_F(ReadingTest, PageStepsOntoAPageEdgeKeepTheIndexOnThePageShown) {
    MakeBook(std::vector<QSize>(6, QSize(400, 600)));
    Start(0);
    viewer->PageDown();
    viewer->PageDown();
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(PageAt(lastFrame, 200, 10), 2);
    viewer->Reading().NextImage();
    EXPECT_EQ(Index(), 3);
    viewer->PageUp();
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(PageAt(lastFrame, 200, 10), 2);
    viewer->Reading().NextImage();
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(PageAt(lastFrame, 200, 10), 3);
}

// The pages of a reading session are decoded on the worker, the first one
// too: page steps, page scrolls over the crossings, jumps
// to the ends; and keys pressed faster than pages decode, each painted at
// once (the last frame staying), end on the page asked for last.
TEST_F(ReadingTest, AReadingSessionDecodesNoPageOnTheUiThread) {
    MakeBook(std::vector<QSize>(12, QSize(400, 900)));
    Start(0);
    const ImageSlots& slots = viewer->Reading().Slots();
    struct Step {
        const char* name;
        std::function<void()> run;
        int page; // at the top of the window afterwards
    };
    const Step steps[] = {
        {"Right", [this] { viewer->Reading().NextImage(); }, 1},
        {"Right", [this] { viewer->Reading().NextImage(); }, 2},
        {"Page Down", [this] { viewer->PageDown(); }, 2},
        {"Page Down", [this] { viewer->PageDown(); }, 3},
        {"Page Down", [this] { viewer->PageDown(); }, 4},
        {"Left", [this] { viewer->Reading().PreviousImage(); }, 3},
        {"End", [this] { viewer->DispatchKey(kKeyEnd); }, 11},
        {"Home", [this] { viewer->DispatchKey(kKeyHome); }, 0},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(PageAt(lastFrame, 200, 5), step.page) << step.name;
    }
    // Quick presses: each repaint paints once, as the window does.
    host.onRepaint = [this] { lastFrame = PaintOnce(host.clientSize); };
    for (int press = 1; press <= 5; ++press) {
        viewer->Reading().NextImage();
        EXPECT_EQ(Index(), press);
        EXPECT_EQ(host.status[StatusPane::Page], QString("%1 / 12 ").arg(press + 1));
    }
    EXPECT_EQ(PageAt(Paint(host.clientSize), 200, 5), 5);
    // Another folder opened: its first page too, with no frame before it.
    // On a busy machine the page may arrive before the open's own frame is
    // done: then another folder is opened, until one is found on its way.
    for (int attempt = 0; attempt < 20 && !slots.PagePending(); ++attempt) {
        const QString other = QString("other%1").arg(attempt);
        tree.MakeImage(other + "/p1.png", 400, 900, ColourOf(40));
        ASSERT_TRUE(viewer->Reading().Open(tree.Path(other)));
    }
    ASSERT_TRUE(slots.PagePending());
    viewer->Reading().Refit(); // a resize meanwhile does not wait for it
    EXPECT_TRUE(slots.PagePending());
    EXPECT_EQ(PageAt(Paint(host.clientSize), 200, 5), 40);
    EXPECT_EQ(slots.HereDecodeCount(), 0);
}

// A jump onto a heavy page (a 2400 x 2400 PNG, far more than the 400 x 600
// window) not decoded ahead: the frame after it shows the page's preview
// where and as large as the page will stand, the counter names it, nothing
// is decoded on the window's thread, and the page replaces its preview as
// it arrives; in every fit.
struct HeavyJumpRow {
    const char* name;
    const char* settings;
    QSize shown;
    QPoint probe;  // where the page shows in colour once it is in
    QColor colour; // WrittenPng's red half, or its blue half over black
};

void PrintTo(const HeavyJumpRow& row, std::ostream* out) {
    *out << row.name;
}

class HeavyJump : public ReadingTest, public testing::WithParamInterface<HeavyJumpRow> {};

TEST_P(HeavyJump, TheFrameShowsItsPreviewAtOnceAndThenThePage) {
    const HeavyJumpRow& row = GetParam();
    MakeBook({{400, 600}, {400, 600}, {400, 600}});
    tree.MakeFile("book/p4.png", WrittenPng(2400, 2400, false));
    Start(0, row.settings);
    const ImageSlots& slots = viewer->Reading().Slots();
    host.onRepaint = [this] { lastFrame = PaintOnce(host.clientSize); };
    const int here = slots.HereDecodeCount();
    viewer->Reading().ShowImageAt(3, 0); // past what is decoded ahead
    EXPECT_EQ(host.status[StatusPane::Page], "4 / 4 ");
    EXPECT_FALSE(slots.PagePending());
    ASSERT_TRUE(slots.Current().IsPreview());
    EXPECT_EQ(slots.Current().ShownSize(), row.shown);
    EXPECT_EQ(slots.HereDecodeCount(), here);
    const QPoint middle(host.clientSize.width() / 2, host.clientSize.height() / 2);
    EXPECT_NE(PageAt(lastFrame, middle.x(), middle.y()), 0) << "not the last frame";
    if (row.shown.height() <= host.clientSize.height()) { // the tone, not yet a band of the page
        EXPECT_EQ(QColor(lastFrame.pixel(middle)), QColor(48, 48, 48));
    }
    const QImage page = Paint(host.clientSize);
    EXPECT_FALSE(slots.Current().IsPreview());
    EXPECT_EQ(slots.Current().ShownSize(), row.shown);
    const QColor seen(page.pixel(row.probe));
    EXPECT_LE(std::abs(seen.red() - row.colour.red()) + std::abs(seen.blue() - row.colour.blue()), 6)
        << seen.name().toStdString();
    EXPECT_EQ(slots.HereDecodeCount(), here);
}

// Fit window and fit width: 400 x 400 (at the middle, and at the top); fit
// height: 600 x 600 from x = -100; actual size: columns 1000-1400 in view.
INSTANTIATE_TEST_SUITE_P(
    EveryFit, HeavyJump,
    testing::Values(
        HeavyJumpRow{"window", "fit_s=1\r\nfit_w=0\r\nfit_h=0\r\n", {400, 400}, {80, 300}, QColor(200, 0, 0)},
        HeavyJumpRow{"width", "fit_s=0\r\nfit_w=1\r\nfit_h=0\r\n", {400, 400}, {80, 200}, QColor(200, 0, 0)},
        HeavyJumpRow{"height", "fit_s=0\r\nfit_w=0\r\nfit_h=1\r\n", {600, 600}, {20, 300}, QColor(200, 0, 0)},
        HeavyJumpRow{"actual", "fit_s=0\r\nfit_w=0\r\nfit_h=0\r\nscale_value=100\r\n", {2400, 2400},
                     {300, 300}, QColor(0, 0, 100)}),
    [](const testing::TestParamInfo<HeavyJumpRow>& info) { return std::string(info.param.name); });

} // namespace
