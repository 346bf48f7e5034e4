#include "render/DecodeWorker.h"
#include "render/ImageSlots.h"
#include "render/PagePreview.h"
#include "render/Scaling.h"
#include "render/StripPainter.h"

#include "imagelist/FolderWalk.h"
#include "imagelist/ImageList.h"

#include "book/Book.h"

#include "support/ArchiveMaker.h"
#include "support/PageBook.h"
#include "support/PdfMaker.h"
#include "support/PngMaker.h"

#include <QFile>
#include <QPainter>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The slots of a book scrolled as the step auto slider does: the next image
// is decoded on the worker while it is below the window.
class PrefetchTest : public PageBook {
protected:
    ImageList list;
    ImageSlots slots;
    LoadParams params;
    int offset = 0;
    const QSize client{200, 100};

    void List(const std::vector<QSize>& sizes) {
        MakeBook(sizes);
        QStringList paths;
        for (std::size_t i = 0; i < sizes.size(); ++i) paths << PagePath(int(i));
        list.SetPaths(paths);
        params.fit.clientWidth = client.width();
        params.fit.clientHeight = client.height();
    }
    // The slots hand back what did not decode; the list's owner drops it.
    void Drop(const SlotsOutcome& outcome) {
        for (const DroppedEntries& dropped : outcome.dropped) list.RemoveAt(dropped);
    }
    // The preview pictures asked of the pool are made, and the slots take
    // them in as a paint does.
    static void TakePictures(ImageSlots& held) {
        AwaitDecodeTask([] { return RunningDecodeTasks() == 0; }, false);
        held.TakePictures();
    }
    // One paint as the viewer makes it.
    QImage Paint() {
        if (slots.NeedsReload()) Drop(slots.ReloadSlots(list, params, offset, true));
        const int height = slots.Current().Height();
        Drop(slots.CollectPrefetch(list, NextIsVisible(client.height(), height, offset, false)));
        QImage canvas(client, QImage::Format_RGB32);
        QPainter painter(&canvas);
        PaintStrip(painter, client, slots, PlaceStrip(client, SizesOf(slots), offset, 0, 0, false));
        return canvas;
    }
};

// Scrolls through a folder, moving to the next image when the current one
// has left the window, and checks every paint. Under ThreadSanitizer this is
// also the check that the worker and the paint never share a slot or the list.
TEST_F(PrefetchTest, ScrollingContinuouslyDecodesAheadOnTheWorker) {
    const int pages = 24;
    List(std::vector<QSize>(pages, QSize(200, 150)));
    tree.MakeFile("book/p7.png", "broken"); // the worker drops it from the list
    tree.MakeFile("book/p8.png", "broken");

    int expectedPage = 0;
    int steps = 0;
    for (;;) {
        const QImage canvas = Paint();
        ASSERT_EQ(PageAt(canvas, 100, 0), expectedPage) << "step " << steps;
        const int below = offset + slots.Current().Height();
        if (below < client.height() && list.CurrentIndex() + 1 < list.Count()) {
            // The next page shows below the current one.
            EXPECT_EQ(PageAt(canvas, 100, below), expectedPage == 5 ? 8 : expectedPage + 1);
        }
        offset -= 37;
        if (offset + slots.Current().Height() <= 0) {
            if (list.CurrentIndex() + 1 >= list.Count()) break;
            offset += slots.Current().Height();
            list.SetCurrentIndex(list.CurrentIndex() + 1);
            slots.IndexMoved();
            expectedPage = expectedPage == 5 ? 8 : expectedPage + 1;
        }
        ++steps;
    }
    EXPECT_EQ(expectedPage, pages - 1);
    EXPECT_EQ(list.Count(), pages - 2);
    EXPECT_GT(slots.PrefetchCount(), pages / 2);
}

TEST_F(PrefetchTest, AResultFromBeforeADropIsThrownAway) {
    List({{200, 150}, {200, 150}, {200, 150}});
    tree.MakeFile("book/p2.png", "broken");
    slots.ReloadSlots(list, params, 0, true); // the next image is not on screen: the worker's
    ASSERT_TRUE(slots.PrefetchBusy());
    slots.DropSlots();
    Drop(slots.CollectPrefetch(list, true));
    EXPECT_FALSE(slots.PrefetchBusy());
    EXPECT_TRUE(slots.Next().IsEmpty()); // stale: not taken in
    EXPECT_EQ(list.Count(), 3);          // and its dropped entry stays listed

    // A result for another list is thrown away too.
    Drop(slots.ReloadSlots(list, params, 0, true));
    ASSERT_TRUE(slots.PrefetchBusy());
    list.SetPaths({PagePath(0), PagePath(2)});
    Drop(slots.CollectPrefetch(list, true));
    EXPECT_TRUE(slots.Next().IsEmpty());
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(PrefetchTest, AFreshResultIsTakenInWithItsDroppedEntries) {
    List({{200, 150}, {200, 150}, {200, 150}});
    tree.MakeFile("book/p2.png", "broken");
    Drop(slots.ReloadSlots(list, params, 0, true));
    ASSERT_TRUE(slots.PrefetchBusy());
    EXPECT_TRUE(slots.Next().IsEmpty()); // the worker's own until taken in
    Drop(slots.CollectPrefetch(list, true));
    EXPECT_EQ(list.Paths(), (QStringList{PagePath(0), PagePath(2)}));
    EXPECT_EQ(slots.Next().DecodedWidth, 200);
}

// The page after the next is read ahead once the next is held, while the
// pages held and one more stay within the budget; a page larger than its
// estimate is let go and not read again at every paint.
TEST_F(PrefetchTest, ThePageAfterTheNextIsReadAheadWithinTheBudget) {
    constexpr qint64 page = 200 * 150 * 4; // shown unscaled: one buffer each
    const struct {
        QSize next, third;
        qint64 budget;
        bool ahead;
        int decodes; // a page refused by its estimate is never decoded
    } cases[] = {
        {{200, 150}, {200, 150}, 3 * page, true, 3},      // the current, the next and it
        {{200, 150}, {200, 150}, 3 * page - 1, false, 2}, // one byte short
        {{200, 150}, {400, 300}, 3 * page, false, 3},     // four times its estimate
        // Estimated by the next page, not by the current one.
        {{400, 150}, {400, 150}, 5 * page, true, 3},
        {{400, 150}, {400, 150}, 5 * page - 1, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        ImageSlots held; // fresh for each case
        held.SetReadAheadBudget(c.budget);
        List({{200, 150}, c.next, c.third, {200, 150}});
        list.SetCurrentIndex(0);
        int reloads = 0;
        for (; held.NeedsReload() && reloads < 10; ++reloads) {
            Drop(held.ReloadSlots(list, params, 0, true));
            Drop(held.CollectPrefetch(list, true));
        }
        EXPECT_LT(reloads, 4) << "settles";
        EXPECT_EQ(held.Next().DecodedWidth, c.next.width());
        EXPECT_EQ(held.Ahead().IsEmpty(), !c.ahead);
        EXPECT_EQ(held.DecodeCount(), c.decodes);
        EXPECT_LE(held.HeldBytes(), qMax(c.budget, 3 * page));
        EXPECT_EQ(list.Count(), 4);

        // A step brings a page read ahead into view without a decode.
        const int decodes = held.DecodeCount();
        list.SetCurrentIndex(1);
        held.IndexMoved();
        Drop(held.ReloadSlots(list, params, 0, true));
        EXPECT_EQ(held.HereDecodeCount(), 1) << "only the first page, here";
        if (c.ahead) {
            EXPECT_EQ(held.Next().DecodedWidth, c.third.width());
            EXPECT_EQ(held.DecodeCount(), decodes);
        } else {
            EXPECT_TRUE(held.Next().IsEmpty()) << "on its way";
        }
        held.WaitForPrefetch();
    }
}

// Without read-ahead only what the window shows is held: the pages beside
// the one read keep their size alone (the strip's heights stand) and are
// decoded when they come into view, and let go again once out of it; an
// idle view asks for nothing meanwhile.
TEST_F(PrefetchTest, WithoutReadAheadOnlyWhatTheWindowShowsIsHeld) {
    List({{200, 150}, {200, 150}, {200, 150}});
    slots.SetReadAheadBudget(0);
    list.SetCurrentIndex(1);
    Paint();
    Drop(slots.CollectPrefetch(list, true));
    EXPECT_EQ(slots.DecodeCount(), 1);
    ASSERT_TRUE(slots.Next().IsPreview());
    EXPECT_EQ(slots.Next().ShownSize(), QSize(200, 150)); // its size, for the scroll
    ASSERT_TRUE(slots.Previous().IsPreview());
    EXPECT_LT(slots.HeldBytes(), SlotBytes(slots.Current()) + 100); // the page read, and two pixels
    EXPECT_FALSE(slots.NeedsReload()) << "nothing put off: an idle view";
    EXPECT_FALSE(slots.PrefetchBusy());

    // Scrolled so that the next page reaches into the window: decoded.
    offset = -80;
    slots.WantShown(offset, client.height());
    EXPECT_TRUE(slots.NeedsReload());
    Paint();
    Drop(slots.CollectPrefetch(list, true));
    EXPECT_FALSE(slots.Next().IsPreview());
    EXPECT_EQ(PageAt(Paint(), 100, 90), 2);
    EXPECT_EQ(slots.DecodeCount(), 2);

    // On to it: the page left above the window keeps its size alone.
    list.SetCurrentIndex(2);
    slots.IndexMoved();
    offset = 0;
    Paint();
    EXPECT_TRUE(slots.Previous().IsPreview());
    EXPECT_EQ(slots.Previous().ShownSize(), QSize(200, 150));
    EXPECT_LT(slots.HeldBytes(), SlotBytes(slots.Current()) + 100);
    EXPECT_EQ(slots.DecodeCount(), 2);
    EXPECT_EQ(slots.HereDecodeCount(), 1);
    slots.WaitForPrefetch();
}

// A page whose decode blocks until released: a named pipe, whose reader
// waits until a writer comes. Released at the latest after 20 s, so that a
// test that waits for the worker fails rather than hangs.
class BlockedPage {
public:
    explicit BlockedPage(const QString& path) : path_(path) {
        QFile::remove(path);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; }))
                timedOut_ = true;
            lock.unlock();
            Write();
        });
    }
    ~BlockedPage() { Release(); }
    // Lets the decode go on; true when the watchdog had to.
    bool Release() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
        return timedOut_;
    }

private:
    // Once a reader waits (a worker stopped before its open never comes).
    void Write() {
        for (int i = 0; i < 5000 && ImageSlots::RunningWorkers() > 0; ++i) {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd); // an empty page: it drops out
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    QString path_;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false, timedOut_ = false;
};

// Opening elsewhere while the worker decodes a page no longer wanted shows
// the new page at once; the old decode is thrown away when it ends.
TEST_F(PrefetchTest, AnOpenNeverWaitsForAStaleWorker) {
    List({{200, 150}, {200, 150}, {200, 150}, {200, 150}});
    BlockedPage blocked(PagePath(1));
    slots.ReloadSlots(list, params, 0, true); // the worker opens page 1 and waits
    ASSERT_TRUE(slots.PrefetchBusy());
    slots.DropSlots();
    list.SetCurrentIndex(3);
    Drop(slots.ReloadSlots(list, params, 0, true));
    EXPECT_EQ(slots.Current().DecodedWidth, 200);
    EXPECT_FALSE(blocked.Release()) << "the open waited for the worker";
    slots.WaitForPrefetch();
    EXPECT_EQ(list.Count(), 4); // the stale result drops nothing
}

// Steps faster than pages decode: while the page asked for is on its way
// the slots keep the last frame's pages; a step past it lets its decode go
// and the page asked for last comes next, without a wait for the one passed
// over and without a decode on the calling thread.
TEST_F(PrefetchTest, AStepPastAPageOnItsWayLetsItGo) {
    List({{200, 150}, {200, 150}, {200, 150}, {200, 150}});
    BlockedPage blocked(PagePath(1));
    Paint(); // page 0 here, page 1 on the worker, which waits
    ASSERT_TRUE(slots.PrefetchBusy());
    list.SetCurrentIndex(1);
    slots.IndexMoved();
    EXPECT_EQ(PageAt(Paint(), 100, 0), 0) << "the last frame stays";
    EXPECT_TRUE(slots.PagePending());
    list.SetCurrentIndex(2);
    slots.IndexMoved();
    Paint(); // page 1 let go, page 2 started
    Drop(slots.CollectPrefetch(list, true));
    EXPECT_FALSE(slots.PagePending());
    EXPECT_EQ(PageAt(Paint(), 100, 0), 2);
    EXPECT_FALSE(blocked.Release()) << "page 2 waited for page 1";
    EXPECT_EQ(slots.HereDecodeCount(), 1);
    slots.WaitForPrefetch();
    EXPECT_EQ(list.Count(), 4); // the page let go is not dropped
}

// A page that reaches into the window before it is decoded is shown at once
// as a preview at its size and place (a JPEG from its 1/8 scale, any other
// page a framed tone) and replaced in place when its decode arrives: the
// current page stays where it was, and nothing is decoded on the calling
// thread but the current page. With the worker held, the preview is all
// there is until it may start.
TEST_F(PrefetchTest, APageInTheWindowIsPreviewedUntilItsDecodeArrives) {
    const QColor jpegColour(40, 160, 220);
    const struct {
        const char* format;
        bool tone;
    } cases[] = {{"PNG", true}, {"JPEG", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        List({{200, 60}, {100, 75}, {200, 150}});
        QStringList paths = list.Paths();
        paths[1] = tree.MakeImage(QStringLiteral("book/next.%1").arg(c.format), 100, 75,
                                  c.tone ? ColourOf(1) : jpegColour, c.format);
        list.SetPaths(paths);
        params.fit.fitWidth = true; // page 1 doubled to 200 x 150
        ImageSlots held;
        held.HoldPrefetch(true);
        Drop(held.ReloadSlots(list, params, 0, true));
        ASSERT_TRUE(held.Next().IsPreview());
        EXPECT_EQ(held.Next().ShownSize(), QSize(200, 150));
        EXPECT_EQ(held.Next().previewTone, c.tone);
        EXPECT_FALSE(held.PrefetchBusy()); // held: nothing started yet
        const auto paint = [&] {
            QImage canvas(client, QImage::Format_RGB32);
            QPainter painter(&canvas);
            PaintStrip(painter, client, held, PlaceStrip(client, SizesOf(held), 0, 0, 0, false));
            return canvas;
        };
        QImage canvas = paint();
        EXPECT_EQ(PageAt(canvas, 100, 59), 0); // the current page where it was
        if (c.tone) {
            EXPECT_EQ(canvas.pixelColor(100, 60), QColor(96, 96, 96)); // the frame
            EXPECT_EQ(canvas.pixelColor(100, 80), QColor(48, 48, 48));
        } else {
            const QColor shown = canvas.pixelColor(100, 80);
            EXPECT_NEAR(shown.red(), jpegColour.red(), 8);
            EXPECT_NEAR(shown.blue(), jpegColour.blue(), 8);
        }
        EXPECT_TRUE(held.NeedsReload());

        held.HoldPrefetch(false);
        Drop(held.ReloadSlots(list, params, 0, true)); // the worker takes it
        EXPECT_TRUE(held.PrefetchBusy());
        Drop(held.CollectPrefetch(list, true));
        ASSERT_FALSE(held.Next().IsPreview());
        EXPECT_EQ(held.Next().ShownSize(), QSize(200, 150)); // in the preview's place
        canvas = paint();
        EXPECT_EQ(PageAt(canvas, 100, 59), 0);
        if (c.tone) {
            EXPECT_EQ(PageAt(canvas, 100, 80), 1);
        }
        EXPECT_EQ(held.HereDecodeCount(), 1); // the current page only
        held.WaitForPrefetch();
    }
}

// A page of a book reaching into the window is previewed from what is at
// hand and never decoded on the calling thread: a zip entry read in place
// and a page the solid stream holds already give their own size (and a
// JPEG its picture); a page still to be unpacked is the tone at the size of
// the page above until its decode brings its own. The page read stays where
// it was throughout.
TEST_F(PrefetchTest, APageOfABookIsPreviewedFromWhatIsAtHand) {
    const QByteArray top = EncodedImage(200, 60, ColourOf(0));
    const QByteArray jpeg = EncodedImage(100, 75, QColor(40, 160, 220), "JPEG");
    const struct {
        const char* name;
        ArchiveKind kind;
        int ahead; // pages the solid stream unpacks ahead
        bool atHand;
    } cases[] = {
        {"zip.cbz", ArchiveKind::ZipDeflate, 0, true},
        {"unpacked ahead.cb7", ArchiveKind::SevenZip, 8, true},
        {"still packed.cb7", ArchiveKind::SevenZip, 0, false},
    };
    params.fit.clientWidth = client.width();
    params.fit.clientHeight = client.height();
    params.fit.fitWidth = true; // the JPEG is shown at 200 x 150
    tree.MakeDir("books");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearArchiveCache({.ahead = c.ahead});
        const QString book = tree.Path(QString("books/") + c.name);
        ASSERT_TRUE(MakeArchive(book, c.kind, {{"a.png", top}, {"b.jpg", jpeg}}));
        const QString sep(PathSeparator());
        list.SetPaths({book + sep + "a.png", book + sep + "b.jpg"}, Book::Open(book));
        // Read up to the first page, as the reader reads it, and the rest
        // unpacked ahead, before the slots look.
        ASSERT_TRUE(ReadArchiveEntry(book, "a.png", 1 << 20));
        SettleArchiveReadAhead();
        ImageSlots held;
        held.HoldPrefetch(true);
        Drop(held.ReloadSlots(list, params, 0, true));
        ASSERT_FALSE(held.Current().IsPreview());
        ASSERT_TRUE(held.Next().IsPreview());
        EXPECT_EQ(held.Next().previewTone, !c.atHand);
        EXPECT_EQ(held.Next().ShownSize(), c.atHand ? QSize(200, 150) : QSize(200, 60));
        EXPECT_EQ(held.HereDecodeCount(), 1);

        held.HoldPrefetch(false);
        Drop(held.ReloadSlots(list, params, 0, true));
        Drop(held.CollectPrefetch(list, true));
        ASSERT_FALSE(held.Next().IsPreview());
        EXPECT_EQ(held.Next().ShownSize(), QSize(200, 150));
        QImage canvas(client, QImage::Format_RGB32);
        QPainter painter(&canvas);
        PaintStrip(painter, client, held, PlaceStrip(client, SizesOf(held), 0, 0, 0, false));
        EXPECT_EQ(PageAt(canvas, 100, 59), 0);
        EXPECT_NEAR(canvas.pixelColor(100, 80).blue(), 220, 8);
        EXPECT_EQ(held.HereDecodeCount(), 1); // the page read only
        held.WaitForPrefetch();
    }
    ClearArchiveCache();

    // A PDF page's size is read while no page is being drawn.
    const QString pdf = tree.Path("books/book.pdf");
    ASSERT_TRUE(MakePdf(pdf, {{{200, 60}, Qt::red, {}}, {{100, 75}, Qt::blue, {}}}));
    const QString sep(PathSeparator());
    list.SetPaths({pdf + sep + "p001", pdf + sep + "p002"}, Book::Open(pdf));
    ImageSlots held;
    held.HoldPrefetch(true);
    Drop(held.ReloadSlots(list, params, 0, true));
    // Even the first PDF page is drawn on the worker: a page's strokes
    // take as long as they take, and the window answers meanwhile.
    EXPECT_TRUE(held.PagePending());
    EXPECT_EQ(held.HereDecodeCount(), 0);
    Drop(held.CollectPrefetch(list, true));
    Drop(held.ReloadSlots(list, params, 0, true));
    ASSERT_FALSE(held.Current().IsEmpty());
    ASSERT_TRUE(held.Next().IsPreview());
    EXPECT_EQ(held.Next().ShownSize(), QSize(200, 150));
    EXPECT_EQ(held.HereDecodeCount(), 0);
}

// The pages of a book come to the decoders with the book the list holds:
// read, previewed, decoded and drawn, a zip's and a PDF's pages look the
// book up no more. A book rewritten since it was listed is read as it is
// now, and one gone reads nothing, as when each read looked it up.
TEST_F(PrefetchTest, ABooksPagesAreReadThroughTheBookTheListHolds) {
    params.fit.clientWidth = client.width();
    params.fit.clientHeight = client.height();
    tree.MakeDir("books");
    const QString zip = tree.Path("books/b.cbz"), pdf = tree.Path("books/b.pdf");
    const QByteArray red = EncodedImage(200, 60, Qt::red);
    ASSERT_TRUE(MakeArchive(zip, ArchiveKind::ZipDeflate,
                            {{"p1.png", red}, {"p2.png", EncodedImage(200, 60, Qt::blue)}}));
    ASSERT_TRUE(MakePdf(pdf, {{{200, 60}, Qt::red, {}}, {{200, 60}, Qt::blue, {}}}));
    const auto colourAt = [](const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); };
    for (const QString& book : {zip, pdf}) {
        SCOPED_TRACE(book.toStdString());
        FolderWalk walk;
        ASSERT_EQ(walk.OpenPath(book), ListChange::FromTop);
        const ImageList& pages = walk.Images();
        ASSERT_EQ(pages.Count(), 2);
        const BookLookups before = BookLookupCount();
        ImageSlots held;
        for (int i = 0; i < 3 && (i == 0 || held.NeedsReload() || held.PagePending()); ++i) {
            ASSERT_TRUE(held.ReloadSlots(pages, params, 0, true).dropped.empty());
            ASSERT_TRUE(held.CollectPrefetch(pages, true).dropped.empty());
        }
        QImage canvas(client, QImage::Format_RGB32);
        QPainter painter(&canvas);
        PaintStrip(painter, client, held, PlaceStrip(client, SizesOf(held), 0, 0, 0, false));
        EXPECT_EQ(colourAt(canvas, 100, 30), QColor(Qt::red));
        EXPECT_EQ(colourAt(canvas, 100, 90), QColor(Qt::blue));
        for (int i = 0; i < pages.Count(); ++i) {
            ImageSlot preview;
            EXPECT_TRUE(MakePreview(preview, pages.PageAt(i), params));
            EXPECT_EQ(preview.ShownSize(), QSize(200, 60));
            Image image;
            ASSERT_TRUE(image.Load(pages.PageAt(i)));
            EXPECT_EQ(colourAt(image.Pixels(), 100, 30), QColor(i == 0 ? Qt::red : Qt::blue));
        }
        EXPECT_EQ(ReadPageBytes(pages.PageAt(0)), book == zip ? std::optional(red) : std::nullopt);
        EXPECT_EQ(BookLookupCount().asked, before.asked);
        held.WaitForPrefetch();
    }

    FolderWalk walk;
    walk.OpenPath(zip);
    const Page first = walk.Images().PageAt(0);
    const int listed = BookLookupCount().listed;
    ASSERT_TRUE(MakeArchive(zip, ArchiveKind::ZipStored,
                            {{"p0.png", red}, {"p1.png", EncodedImage(200, 60, Qt::green)}}));
    Image image;
    ASSERT_TRUE(image.Load(first));
    EXPECT_EQ(QColor(image.Pixels().pixel(100, 30)), QColor(Qt::green));
    EXPECT_EQ(BookLookupCount().listed, listed + 1);
    ASSERT_TRUE(QFile::remove(zip));
    EXPECT_FALSE(image.Load(first));
    ImageSlot preview;
    EXPECT_FALSE(MakePreview(preview, first, params));
}

// A step onto a page of a solid book still to be unpacked shows its stand-in
// at once, a tone at the size of the page read, never the last picture under
// the new page's number; the page takes its place as it is unpacked. A page
// of the same book already at hand shows no tone.
TEST_F(PrefetchTest, AStepOntoAPageStillPackedShowsItsStandIn) {
    params.fit.clientWidth = client.width();
    params.fit.clientHeight = client.height();
    tree.MakeDir("books");
    const QString book = tree.Path("books/packed.cb7");
    ASSERT_TRUE(MakeArchive(book, ArchiveKind::SevenZip,
                            {{"a.png", EncodedImage(200, 150, ColourOf(0))},
                             {"b.png", EncodedImage(200, 150, ColourOf(1))},
                             {"c.png", EncodedImage(200, 40, ColourOf(2))}}));
    const QString sep(PathSeparator());
    for (const bool atHand : {false, true}) {
        SCOPED_TRACE(atHand ? "at hand" : "still packed");
        ClearArchiveCache({.ahead = atHand ? 8 : 0});
        list.SetPaths({book + sep + "a.png", book + sep + "b.png", book + sep + "c.png"}, Book::Open(book));
        ASSERT_TRUE(ReadArchiveEntry(book, "a.png", 1 << 20));
        SettleArchiveReadAhead();
        ImageSlots held;
        held.HoldPrefetch(true); // the page below, out of view, is not read ahead
        Drop(held.ReloadSlots(list, params, 0, true));
        ASSERT_FALSE(held.Current().IsEmpty());
        held.HoldPrefetch(false);
        list.SetCurrentIndex(2);
        held.IndexMoved();
        Drop(held.ReloadSlots(list, params, 0, true));
        if (atHand) {
            EXPECT_FALSE(held.Current().IsPreview()) << "no tone flashes for a page at hand";
        } else {
            ASSERT_TRUE(held.Current().IsPreview());
            EXPECT_TRUE(held.Current().previewTone);
            EXPECT_EQ(held.Current().ShownSize(), QSize(200, 150)); // the last page's
        }
        Drop(held.CollectPrefetch(list, true));
        if (held.NeedsReload()) Drop(held.ReloadSlots(list, params, 0, true));
        EXPECT_FALSE(held.Current().IsPreview());
        EXPECT_EQ(held.Current().ShownSize(), QSize(200, 40));
        held.WaitForPrefetch();
    }
    ClearArchiveCache();
}

// Two pages the window shows as previews are decoded side by side, on two
// cores: the small page above arrives while the heavy one below is still on
// its way, each in its own place, and nothing is decoded on the calling
// thread but the page read.
TEST_F(PrefetchTest, TwoPreviewsInTheWindowAreDecodedSideBySide) {
    List({{100, 75}, {200, 30}, {200, 150}});
    QStringList paths = list.Paths();
    paths[0] = tree.MakeImage("book/above.jpg", 100, 75, QColor(40, 160, 220), "JPEG");
    paths[2] = tree.MakeFile("book/heavy.png", WrittenPng(8000, 8000, false)); // read row by row: long
    list.SetPaths(paths);
    list.SetCurrentIndex(1);
    params.fit.fitWidth = true;
    offset = 40; // the page above in the window, and the one below
    ImageSlots held;
    Drop(held.ReloadSlots(list, params, offset, true));
    ASSERT_TRUE(held.Previous().IsPreview());
    ASSERT_TRUE(held.Next().IsPreview());
    EXPECT_EQ(held.SideDecodeCount(), 1);
    for (int i = 0; i < 5000 && held.Previous().IsPreview(); ++i) {
        Drop(held.CollectPrefetch(list, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(held.Previous().IsPreview());
    EXPECT_EQ(held.Previous().ShownSize(), QSize(200, 150));
    EXPECT_TRUE(held.Next().IsPreview()) << "the heavy page still on its way";
    Drop(held.CollectPrefetch(list, true));
    EXPECT_FALSE(held.Next().IsPreview());
    EXPECT_EQ(held.Next().ShownSize(), QSize(200, 200));
    EXPECT_EQ(held.HereDecodeCount(), 1);
    EXPECT_EQ(list.Count(), 3);
    held.WaitForPrefetch();
}

// Scrolled onto a page still previewed, the reader reads on over its
// preview: it becomes the current page as it stands, its decode goes first
// and takes its place, and nothing waits on the calling thread.
TEST_F(PrefetchTest, APreviewScrolledOntoIsDecodedInItsPlace) {
    List({{200, 60}, {200, 150}, {200, 150}});
    ImageSlots held;
    held.HoldPrefetch(true);
    Drop(held.ReloadSlots(list, params, 0, true));
    ASSERT_TRUE(held.Next().IsPreview());
    list.SetCurrentIndex(1);
    held.IndexMoved();
    held.HoldPrefetch(false);
    Drop(held.ReloadSlots(list, params, -20, true));
    EXPECT_FALSE(held.PagePending()); // the preview is the page for now
    ASSERT_TRUE(held.Current().IsPreview());
    EXPECT_EQ(held.Current().ShownSize(), QSize(200, 150));
    EXPECT_EQ(held.Previous().DecodedHeight, 60);
    for (int i = 0; i < 20 && held.ShowsPreview(); ++i) {
        Drop(held.CollectPrefetch(list, true));
        if (held.NeedsReload()) Drop(held.ReloadSlots(list, params, -20, true));
    }
    ASSERT_FALSE(held.Current().IsPreview());
    EXPECT_EQ(held.Current().image.Pixels().pixelColor(0, 0), ColourOf(1));
    EXPECT_EQ(held.HereDecodeCount(), 1);
    held.WaitForPrefetch();
}

// After a new fit every page keeps only what it shows: a fit that shrinks
// it scales that, decoding nothing; one that asks for more detail shows the
// page beside the one read stretched to its new size (its own picture, not
// a tone) until the worker has decoded it again. Nothing is decoded on the
// calling thread.
TEST_F(PrefetchTest, APageBesideTheOneReadIsStretchedUntilDecodedForANewFit) {
    List({{200, 60}, {100, 75}, {200, 150}});
    params.fit.fitWidth = true;
    ImageSlots held;
    Drop(held.ReloadSlots(list, params, 0, true));
    // Until the page after the next is read ahead too: a refit below must
    // find nothing left to read.
    for (int i = 0; i < 20 && (held.ShowsPreview() || held.NeedsReload() || held.Ahead().IsEmpty()); ++i) {
        Drop(held.CollectPrefetch(list, true));
        Drop(held.ReloadSlots(list, params, 0, true));
    }
    ASSERT_FALSE(held.Ahead().IsEmpty());
    ASSERT_EQ(held.Next().ShownSize(), QSize(200, 150));
    ASSERT_FALSE(held.Next().source.IsValid());
    const int here = held.HereDecodeCount();
    held.WaitForPrefetch();

    // Narrower: what is shown is shrunk, at once.
    int decodes = held.DecodeCount();
    params.fit.clientWidth = 100;
    held.Refit();
    Drop(held.ReloadSlots(list, params, 0, true));
    EXPECT_FALSE(held.Next().IsPreview());
    EXPECT_EQ(held.Next().ShownSize(), QSize(100, 75));
    EXPECT_EQ(held.Current().ShownSize(), QSize(100, 30));
    EXPECT_EQ(held.DecodeCount(), decodes);
    held.WaitForPrefetch();

    // Wider than decoded: stretched until decoded again.
    params.fit.clientWidth = 400;
    held.Refit();
    held.HoldPrefetch(true);
    Drop(held.ReloadSlots(list, params, 0, true));
    ASSERT_TRUE(held.Next().IsPreview());
    EXPECT_FALSE(held.Next().previewTone);
    EXPECT_EQ(held.Next().ShownSize(), QSize(400, 300));
    EXPECT_EQ(held.Next().image.Pixels().pixelColor(0, 0), ColourOf(1));
    EXPECT_EQ(held.Current().ShownSize(), QSize(400, 120));

    held.HoldPrefetch(false);
    for (int i = 0; i < 20 && held.Next().IsPreview(); ++i) {
        if (held.NeedsReload()) Drop(held.ReloadSlots(list, params, 0, true));
        Drop(held.CollectPrefetch(list, true));
    }
    EXPECT_FALSE(held.Next().IsPreview());
    EXPECT_EQ(held.Next().image.Pixels().size(), QSize(400, 300));
    EXPECT_GT(held.DecodeCount(), decodes);
    EXPECT_EQ(held.HereDecodeCount(), here);
    held.WaitForPrefetch();
}

// Scrolled up into the page before, it is previewed as well, decoded on the
// worker; a page that turns out undecodable leaves no preview behind.
TEST_F(PrefetchTest, ThePageAboveIsPreviewedAndABrokenOneLeavesNoPreview) {
    List({{200, 150}, {200, 150}, {200, 150}});
    list.SetCurrentIndex(1);
    offset = 40;
    Paint(); // page 1 here; page 0 previewed, page 2 below the window
    EXPECT_EQ(slots.Previous().ShownSize(), QSize(200, 150)); // previewed, or in already
    Drop(slots.CollectPrefetch(list, true));
    for (int i = 0; i < 20 && slots.NeedsReload(); ++i) {
        Paint();
        Drop(slots.CollectPrefetch(list, true));
    }
    EXPECT_FALSE(slots.Previous().IsPreview());
    EXPECT_EQ(PageAt(Paint(), 100, 39), 0);
    EXPECT_EQ(slots.HereDecodeCount(), 1);
    slots.WaitForPrefetch();

    // A header that gives a size over a body that does not decode.
    QFile broken(PagePath(0));
    ASSERT_TRUE(broken.open(QIODevice::ReadWrite));
    broken.resize(60);
    broken.close();
    slots.DropSlots();
    Paint();
    for (int i = 0; i < 20 && (slots.NeedsReload() || slots.PrefetchBusy()); ++i) {
        Drop(slots.CollectPrefetch(list, true));
        Paint();
    }
    EXPECT_FALSE(slots.Previous().IsPreview());
    EXPECT_EQ(PageAt(Paint(), 100, 39), -1); // black above the page
    slots.WaitForPrefetch();

    // A JPEG header claiming 60000 x 60000 in a few bytes: the preview is
    // the tone, nothing of its claimed size is decoded for it.
    ImageSlot claimed;
    QFile small(tree.MakeImage("big.jpg", 16, 16, Qt::red, "JPEG"));
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    QByteArray bogus = small.readAll();
    small.close();
    const qsizetype sof = bogus.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    bogus[sof + 5] = char(0xea), bogus[sof + 6] = char(0x60); // height 60000
    bogus[sof + 7] = char(0xea), bogus[sof + 8] = char(0x60); // width
    const QString big = tree.MakeFile("big.jpg", bogus);
    ASSERT_TRUE(MakePreview(claimed, Page(big), params));
    EXPECT_TRUE(claimed.previewTone);
    EXPECT_EQ(claimed.image.Pixels().size(), QSize(1, 1));
    EXPECT_EQ(claimed.DecodedWidth, 60000);
}

// A torn page's preview measures as the torn page does: fitted again
// without a decode (a new window, the next page's height asked), it keeps
// the size it is shown at, its halves stacked.
TEST_F(PrefetchTest, ATornPagesPreviewFitsAsTheTornPage) {
    List({{200, 60}, {400, 100}});
    params.fit.fitWidth = true;
    params.tearAlways = true;
    ImageSlot preview;
    ASSERT_TRUE(MakePreview(preview, Page(PagePath(1)), params));
    EXPECT_EQ(preview.ShownSize(), QSize(200, 200)); // two halves of 200x100, one above the other
    EXPECT_EQ(FittedSize(NominalSize(preview), preview.TearFactor, params.fit), preview.ShownSize());
}

// The slots end at once however long the worker takes; the worker goes on
// with what it holds (the sanitizer builds catch a touch of freed slots) and
// is counted until it ends, so that the process can end without it.
TEST_F(PrefetchTest, DestroyingTheSlotsNeverWaitsForTheWorker) {
    List({{200, 150}, {200, 150}});
    auto blocked = std::make_unique<BlockedPage>(PagePath(1));
    auto owned = std::make_unique<ImageSlots>();
    owned->ReloadSlots(list, params, 0, true);
    ASSERT_TRUE(owned->PrefetchBusy());
    owned.reset();
    EXPECT_GE(ImageSlots::RunningWorkers(), 1);
    EXPECT_FALSE(blocked->Release()) << "the slots waited for the worker";
    for (int i = 0; i < 2000 && ImageSlots::RunningWorkers() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ImageSlots::RunningWorkers(), 0);
}

} // namespace

// Steps faster than the pages decode: the pictures of the page asked for
// and the three after it are made ahead on their own thread, so that a page
// reached while still on its way is previewed from its picture without a
// decode here. The proof: page 4 rewritten in another colour after its
// picture was made still shows the colour it had.
TEST_F(PrefetchTest, PicturesOfThePagesAheadAreMadeWhileStepsOutrunTheDecodes) {
    const QColor before(40, 160, 220), after(220, 60, 40);
    List({{200, 60}, {200, 60}, {200, 60}, {200, 60}, {200, 60}, {200, 60}, {200, 60}, {200, 60}});
    QStringList paths = list.Paths();
    for (int i : {4, 5, 6}) paths[i] = tree.MakeImage(QStringLiteral("book/p%1.jpg").arg(i), 200, 60, before, "JPEG");
    list.SetPaths(paths);
    Paint(); // the first frame
    slots.WaitForPrefetch();
    BlockedPage blocked(PagePath(3));
    list.SetCurrentIndex(3);
    slots.IndexMoved();
    Drop(slots.ReloadSlots(list, params, 0, true));
    ASSERT_TRUE(slots.PagePending());
    EXPECT_LE(slots.PictureCount(), int(PreviewPictures::kKept));
    AwaitDecodeTask([] { return RunningDecodeTasks() <= 1; }, false); // all but the blocked page
    tree.MakeImage("book/p4.jpg", 200, 60, after, "JPEG");

    list.SetCurrentIndex(4); // page 3 let go, page 4 on its way
    slots.IndexMoved();
    Drop(slots.ReloadSlots(list, params, 0, true));
    ASSERT_TRUE(slots.StandInForPending(list, params));
    ASSERT_TRUE(slots.Current().IsPreview());
    ASSERT_FALSE(slots.Current().previewTone);
    const QColor shown = slots.Current().image.Pixels().pixelColor(10, 10);
    EXPECT_NEAR(shown.red(), before.red(), 12);
    EXPECT_NEAR(shown.blue(), before.blue(), 12);
    EXPECT_EQ(slots.HereDecodeCount(), 1); // the first page only
    blocked.Release();
    slots.WaitForPrefetch();
}

// The pictures made on the pool are few and rung only for a page shown as
// its tone: one asked again is not made twice, one asked for while shown
// rings when it arrives (also when first asked ahead), one let go for newer
// ones is dropped as it arrives, and a page with no picture never rings.
TEST(PreviewPicturesTest, KeepsTheNewestAndRingsForPagesShown) {
    PreviewPictures pictures;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(pictures.Want("ahead", false));
    EXPECT_FALSE(pictures.Want("ahead", true)) << "on its way already";
    EXPECT_TRUE(pictures.Wanted("ahead"));
    EXPECT_TRUE(pictures.Made("ahead", picture)) << "shown meanwhile: rung";
    EXPECT_FALSE(pictures.Wanted("ahead")) << "made";
    EXPECT_EQ(pictures.Find("ahead").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(pictures.Want("ahead", true)) << "made already";

    EXPECT_TRUE(pictures.Want("quiet", false));
    EXPECT_FALSE(pictures.Made("quiet", picture)) << "asked ahead only: no ring";
    EXPECT_TRUE(pictures.Want("png", true));
    EXPECT_FALSE(pictures.Made("png", QImage())) << "no picture: nothing to show";
    EXPECT_TRUE(pictures.Find("png").isNull());

    EXPECT_TRUE(pictures.Want("old", true));
    for (std::size_t i = 0; i < PreviewPictures::kKept; ++i) pictures.Want(QString::number(i), false);
    EXPECT_EQ(pictures.Count(), int(PreviewPictures::kKept));
    EXPECT_FALSE(pictures.Wanted("old")) << "let go for newer ones: not made";
    EXPECT_TRUE(pictures.Wanted("0"));
    EXPECT_FALSE(pictures.Made("old", picture)) << "let go for newer ones";
    EXPECT_TRUE(pictures.Find("old").isNull());
    EXPECT_TRUE(pictures.Find("ahead").isNull());
}
