#include "app/Viewer.h"
#include "render/Scaling.h"

#include "support/ViewerFixture.h"

#include <limits>

namespace {

class ViewerPaintTest : public ViewerFixture {};

TEST_F(ViewerPaintTest, OffsetZeroHidesThePreviousImage) {
    MakeBook({{400, 300}, {400, 300}, {400, 300}});
    Open(1);
    const QImage canvas = Paint({1000, 800});
    EXPECT_EQ(PageAt(canvas, 500, 0), 1); // current image's top at the window's top
    EXPECT_EQ(PageAt(canvas, 500, 299), 1);
    EXPECT_EQ(PageAt(canvas, 500, 300), 2); // next image right below
    EXPECT_EQ(PageAt(canvas, 500, 650), -1);
    EXPECT_EQ(PageAt(canvas, 299, 10), -1); // black beside the images
    EXPECT_EQ(PageAt(canvas, 300, 10), 1);

    viewer->Reading().ShowImageAt(1, 100);
    const QImage scrolled = Paint({1000, 800});
    EXPECT_EQ(PageAt(scrolled, 500, 99), 0);
    EXPECT_EQ(PageAt(scrolled, 500, 100), 1);
}

TEST_F(ViewerPaintTest, NextImageOnlyWhenItReachesIntoTheWindow) {
    MakeBook({{400, 600}, {400, 600}});
    Open();
    viewer->Reading().ShowImageAt(0, -100);
    EXPECT_EQ(PageAt(Paint({1000, 500}), 500, 499), 0); // 600 - 100 is not below 500
    viewer->Reading().ShowImageAt(0, -101);
    EXPECT_EQ(PageAt(Paint({1000, 500}), 500, 499), 1);
}

TEST_F(ViewerPaintTest, BottomAlign) {
    MakeBook({{400, 1500}, {400, 100}});
    Open();
    viewer->Reading().ShowImageAt(0, kBottomAlign);
    const QImage canvas = Paint({1000, 900});
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -600);
    EXPECT_EQ(PageAt(canvas, 500, 899), 0);
    EXPECT_EQ(PageAt(canvas, 500, 0), 0);
}

TEST_F(ViewerPaintTest, OddWidthAndSingleImageMode) {
    MakeBook({{400, 200}, {400, 200}});
    Open();
    QImage canvas = Paint({1001, 700});
    EXPECT_EQ(PageAt(canvas, 299, 0), -1);
    EXPECT_EQ(PageAt(canvas, 300, 0), 0);
    EXPECT_EQ(PageAt(canvas, 699, 0), 0);

    viewer->Run(Cmd::SingleImage);
    EXPECT_TRUE(ReadConfig().contains("sinImg=1\r\n"));
    viewer->Reading().ShowImageAt(0, 55);
    canvas = Paint({1001, 701});
    EXPECT_EQ(PageAt(canvas, 300, 250), 0); // centred: 350 - 100, the offset unused
    EXPECT_EQ(PageAt(canvas, 300, 249), -1);
    EXPECT_EQ(PageAt(canvas, 500, 460), -1); // no next image
}

TEST_F(ViewerPaintTest, AnEmptyListPaintsAHintOnBlackAndLeavesTheStatusBar) {
    MakeViewer();
    const QImage canvas = Paint({600, 200});
    EXPECT_EQ(PageAt(canvas, 0, 0), -1);
    EXPECT_EQ(PageAt(canvas, 599, 199), -1);
    int lit = 0; // the hint's text, across the middle
    for (int y = 80; y < 120; ++y) {
        for (int x = 0; x < 600; ++x) lit += qGray(canvas.pixel(x, y)) > 60;
    }
    EXPECT_GT(lit, 100);
    EXPECT_TRUE(host.status.isEmpty());
}

TEST_F(ViewerPaintTest, StepFractionBecomesPixels) {
    MakeBook({{10, 10}});
    WriteConfig("[displaysetting]\r\nsrcollstep=0.5\r\n");
    Open();
    Paint({100, 901});
    EXPECT_EQ(viewer->Input().step, 450);
    WriteConfig("[displaysetting]\r\nsrcollstep=1\r\n");
    Open();
    Paint({100, 901});
    EXPECT_EQ(viewer->Input().step, 1.0);
}

TEST_F(ViewerPaintTest, StatusTexts) {
    MakeBook({{1200, 800}, {300, 200}, {10, 10}});
    Open();
    viewer->Run(Cmd::FitScreen);
    Paint({600, 500});
    EXPECT_EQ(host.status[StatusPane::Path], tree.Path("book/p1.png"));
    EXPECT_EQ(host.status[StatusPane::Page], "1 / 3 ");
    // The current image's decoded size, then the next image as it is held (scaled).
    EXPECT_EQ(host.status[StatusPane::Sizes], "\t\tW: 1200, H: 800 -> W: 600, H: 400 ");

    viewer->Reading().ShowImageAt(2, 0);
    Paint({600, 500});
    EXPECT_EQ(host.status[StatusPane::Page], "3 / 3 ");
    EXPECT_EQ(host.status[StatusPane::Sizes], "\t\tW: 10, H: 10 -> W: 0, H: 0 ");

    // One past the end: nothing is read past the list.
    viewer->Reading().ShowImageAt(3, 0);
    Paint({600, 500});
    EXPECT_EQ(host.status[StatusPane::Path], "");
    EXPECT_EQ(host.status[StatusPane::Page], "4 / 3 ");
}

TEST_F(ViewerPaintTest, APreviousImageOutOfViewWaitsForTheNextPaint) {
    MakeBook({{400, 300}, {400, 300}, {400, 300}});
    QFile::resize(PagePath(0), 10); // broken: the retry must not go on for ever
    Open(2);
    Paint({1000, 800});
    EXPECT_TRUE(
        viewer->Reading().Slots().Previous().IsEmpty()); // the first paint did not wait for it
    EXPECT_FALSE(viewer->Reading().Slots().Current().IsEmpty());
    EXPECT_TRUE(viewer->Reading().Slots().NeedsReload());
    Paint({1000, 800}); // starts it on the worker
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(viewer->Reading().Slots().Previous().image.Pixels().pixelColor(0, 0), ColourOf(1));
    EXPECT_FALSE(viewer->Reading().Slots().NeedsReload());

    // One in view is there at once: the current image's top is 100 rows down.
    viewer->Reading().ShowImageAt(1, 100);
    const QImage canvas = Paint({1000, 800});
    EXPECT_EQ(PageAt(canvas, 500, 50), -1); // the broken page 0 shows nothing...
    viewer->Reading().ShowImageAt(2, 100);
    EXPECT_EQ(PageAt(Paint({1000, 800}), 500, 50), 1); // ...page 1 does
    // A broken previous image is tried once more, then left.
    viewer->Reading().ShowImageAt(1, 0);
    Paint({1000, 800});
    Paint({1000, 800});
    EXPECT_FALSE(viewer->Reading().Slots().NeedsReload());
}

// The current page is scaled anew from the source it holds; the pages
// beside it keep only what is shown and are decoded again, on the worker.
TEST_F(ViewerPaintTest, AResizeOrAFitToggleRescalesWithoutDecoding) {
    MakeBook({{400, 300}, {400, 300}, {400, 300}});
    Open(1);
    viewer->Run(Cmd::FitUserWidth);
    PaintOnRepaint();
    host.clientSize = {1000, 800};
    Paint({1000, 800});
    Settle(); // the previous page too
    const ImageSlots& slots = viewer->Reading().Slots();
    const qint64 current = slots.Current().source.Pixels().cacheKey();
    EXPECT_FALSE(slots.Next().source.IsValid()); // scaled, so its source let go
    EXPECT_EQ(slots.HeldBytes(), 3 * qint64(1000) * 750 * 4 + 400 * 300 * 4);
    const int decodes = slots.DecodeCount();
    viewer->Reading().Refit();
    host.clientSize = {500, 800};
    Paint({500, 800});
    EXPECT_EQ(slots.Current().Width(), 500);
    EXPECT_EQ(slots.Next().Width(), 500); // in view below the current image
    Settle();
    EXPECT_EQ(slots.DecodeCount(), decodes) << "each page shrinks what it shows";
    viewer->ScrollBy(100);
    EXPECT_EQ(slots.Previous().Width(), 500);
    const QImage shown = Paint({500, 800});
    EXPECT_EQ(PageAt(shown, 250, 50), 0);
    EXPECT_EQ(PageAt(shown, 499, 150), 1);
    viewer->ScrollBy(-100);
    viewer->Run(Cmd::FitUserWidth); // off: actual size again
    Paint({500, 800});
    EXPECT_EQ(slots.Current().image.Pixels().size(), QSize(400, 300));
    host.clientSize = {200, 800};
    viewer->Run(Cmd::FitScreen);
    Paint({200, 800});
    EXPECT_EQ(slots.Current().image.Pixels().size(), QSize(200, 150));
    EXPECT_EQ(slots.Current().DecodedWidth, 400); // the file's own size, reported
    EXPECT_EQ(slots.Current().source.Pixels().cacheKey(), current) << "decoded again";
    viewer->Run(Cmd::TearAlways); // tearing changes the source: decoded again
    Paint({200, 800});
    EXPECT_NE(slots.Current().source.Pixels().cacheKey(), current);
}

TEST_F(ViewerPaintTest, AnOffsetAtTheLimitsIsHeldThere) {
    MakeBook({{400, 300}, {400, 300}, {400, 300}});
    WriteConfig("[displaysetting]\r\nsoffset=1e300\r\n");
    MakeViewer();
    viewer->InitialUpdate(QString()); // nothing remembered: the offset stays
    viewer->Reading().Open(PagePath(1));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), std::numeric_limits<int>::max());
    Paint({400, 300}); // the arithmetic of slots and placement holds
    viewer->ScrollBy(30000);
    viewer->ScrollBy(-30000);
    viewer->Wheel(-120, false, false);
    Paint({400, 300});
    WriteConfig("[displaysetting]\r\nsoffset=-1e300\r\n");
    MakeViewer();
    viewer->Reading().Open(PagePath(2));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), std::numeric_limits<int>::min());
    Paint({400, 300});
    viewer->ScrollBy(-30000);
    Paint({400, 300});
}

} // namespace

namespace {

// A smooth picture, so that two ways of shrinking it can be compared.
QString MakeJpegPage(TempTree& tree, const QString& relative, QSize size) {
    QImage page(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            page.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    const QString path = tree.Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(page.save(path, "JPEG", 90));
    return path;
}

double MeanAbsoluteDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

TEST_F(ViewerPaintTest, AJpegShrunkByTheFitIsDecodedSmallerAndLooksTheSame) {
    // One page: what is counted below is its own decodes, not those of a
    // page beside it, which come as the machine allows.
    MakeJpegPage(tree, "jpeg/p0.jpg", {1200, 1600});
    MakeViewer();
    viewer->InitialUpdate(tree.Path("jpeg/p0.jpg"));
    viewer->Run(Cmd::FitUserWidth);
    Paint({250, 800});
    const ImageSlot& current = viewer->Reading().Slots().Current();
    EXPECT_EQ(current.image.Size(), QSize(250, 333)); // as the whole page would be fitted
    // Decoded at a quarter (300 x 400: 1/8 would be too small), scaled once,
    // and that source let go: larger than what is shown.
    EXPECT_FALSE(current.source.IsValid());
    EXPECT_EQ(current.DecodedWidth, 1200);             // the file's own size, reported
    EXPECT_EQ(host.status[StatusPane::Sizes], "\t\tW: 1200, H: 1600 -> W: 0, H: 0 "); // no page after it

    Image whole;
    ASSERT_TRUE(whole.Load(Page(tree.Path("jpeg/p0.jpg"))));
    ASSERT_EQ(whole.Size(), QSize(1200, 1600));
    ResizeSlotImage(whole, 250, 333, 1, nullptr);
    EXPECT_LT(MeanAbsoluteDifference(current.image.Pixels(), whole.Pixels()), 1.5);

    // A fit that shrinks less needs more pixels than were decoded: decoded
    // again, at the eighths it needs (5/8).
    int decodes = viewer->Reading().Slots().DecodeCount();
    viewer->Reading().Refit();
    Paint({700, 800});
    viewer->Reading().SettlePrefetch();
    EXPECT_GT(viewer->Reading().Slots().DecodeCount(), decodes);
    EXPECT_EQ(viewer->Reading().Slots().Current().image.Size(), QSize(700, 933));
    EXPECT_FALSE(viewer->Reading().Slots().Current().source.IsValid()); // 750 x 1000, let go
    // What it shows serves a fit that shrinks it to half or more without
    // decoding, and looks as the whole page shrunk would; shrunk further it
    // is decoded again, at a smaller scale.
    decodes = viewer->Reading().Slots().DecodeCount();
    viewer->Reading().Refit();
    Paint({400, 800});
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(viewer->Reading().Slots().DecodeCount(), decodes);
    EXPECT_EQ(viewer->Reading().Slots().Current().image.Size(), QSize(400, 533));
    Image shrunk;
    ASSERT_TRUE(shrunk.Load(Page(tree.Path("jpeg/p0.jpg"))));
    ResizeSlotImage(shrunk, 400, 533, 1, nullptr);
    EXPECT_LT(MeanAbsoluteDifference(viewer->Reading().Slots().Current().image.Pixels(), shrunk.Pixels()), 1.5);
    viewer->Reading().Refit();
    Paint({150, 800});
    viewer->Reading().SettlePrefetch();
    Paint({150, 800});
    EXPECT_GT(viewer->Reading().Slots().DecodeCount(), decodes);
    EXPECT_EQ(viewer->Reading().Slots().Current().image.Size(), QSize(150, 200));
    viewer->Reading().Refit();
    Paint({250, 800});
    viewer->Reading().SettlePrefetch();
    Paint({250, 800});
    viewer->Run(Cmd::FitUserWidth); // off: actual size
    Paint({250, 800});
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(viewer->Reading().Slots().Current().image.Size(), QSize(1200, 1600));
    decodes = viewer->Reading().Slots().DecodeCount();
    viewer->Run(Cmd::FitUserWidth);
    Paint({700, 800});
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(viewer->Reading().Slots().Current().image.Size(), QSize(700, 933));
    EXPECT_EQ(viewer->Reading().Slots().DecodeCount(), decodes);
}

// With nothing to show, a paint asks for no further paint: an idle view
// uses no CPU. With a page put off, one more paint loads it, then none.
TEST_F(ViewerPaintTest, AnIdleViewAsksForNoFurtherPaint) {
    MakeBook({{40, 3000}, {40, 3000}});
    tree.MakeDir("empty");
    struct Row {
        const char* name;
        QString path;
        int paints; // until no paint is pending
    };
    const Row rows[] = {
        {"no path", QString(), 1},
        {"an empty folder", tree.Path("empty"), 1},
        {"a missing file", tree.Path("gone.png"), 1},
        {"a book", PagePath(1), 2}, // the previous page comes at the second
    };
    for (const Row& row : rows) {
        MakeViewer();
        viewer->InitialUpdate(row.path);
        int paints = 0;
        do {
            Paint({40, 600});
            viewer->Reading().SettlePrefetch();
        } while (viewer->Reading().PaintPending() && ++paints < 10);
        EXPECT_EQ(paints + 1, row.paints) << row.name;
    }
    // The last page moved away: nothing to show, nothing pending.
    TargetFolders t;
    t.moveFileA = tree.MakeDir("keep");
    dialogs.pathsAnswer = PathRecord{QString(), t};
    viewer->Run(Cmd::PathSettings);
    viewer->Press(KeyAction::MoveFileToPathA);
    viewer->Press(KeyAction::MoveFileToPathA);
    ASSERT_TRUE(viewer->Reading().Images().IsEmpty());
    Paint({40, 600});
    EXPECT_FALSE(viewer->Reading().PaintPending());
}

} // namespace
