/*
 * Checks how page thumbnails are made, kept and delivered, and how the viewer's commands move
 * between pages. The first tests call MakeThumbnail with two caches, one for loose page files and
 * one for pages inside books, and look at what lands on disk. The next ones drive a Thumbnailer:
 * set it up, call Want, then run the event loop until Busy turns false. The last steers a viewer
 * with prepared dialog answers and compares both the page index and the painted frame.
 */
#include "app/PageChoice.h"
#include "app/Thumbnailer.h"
#include "library/ThumbnailCache.h"

#include "book/Book.h"
#include "book/PdfBook.h"

#include "support/ArchiveMaker.h"
#include "support/PdfMaker.h"
#include "support/ViewerFixture.h"

#include <QDirIterator>
#include <QImageReader>

#include <chrono>

namespace {

// Walks all subfolders and includes hidden files, so a leftover temporary file would show up in
// the comparisons. A folder that was not created gives an empty list.
QStringList FilesUnder(const QString& root) {
    QStringList files;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    return files;
}

// Opening with ReadWrite keeps the file's content while its time is set. A failed ASSERT leaves
// only this helper; the calling test runs on with the failure recorded.
void SetModified(const QString& path, qint64 seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime));
}

class ThumbnailTest : public PageBook {
protected:
    QString Desktop() const { return tree.Path("cache/thumbnails"); }
    QString Own() const { return tree.Path("cache/folvane/thumbnails"); }
    // Both caches must use the same folders as Desktop() and Own(), which the tests search for
    // files. The tree is inherited, so it is already built when these initialisers run.
    ThumbnailCache desktop{tree.Path("cache/thumbnails")};
    ThumbnailCache own{tree.Path("cache/folvane/thumbnails"), 1 << 20};
};

// A page file's thumbnail lands in the desktop's folder, under the name and
// with the keys other programs look for; it is read back while the page is
// unchanged and made again once it changed.
TEST_F(ThumbnailTest, PageFilesShareTheDesktopCacheAndStaleOnesAreMadeAgain) {
    const QString page = tree.MakeImage("book/p 1.jpg", 1200, 1800, Qt::red, "JPEG");
    // A fixed time makes the stored Thumb::MTime text predictable and does not depend on how
    // finely the file system keeps time.
    SetModified(page, 1700000000);
    MadeThumbnail made = MakeThumbnail(Page(page), 128, desktop, own);
    ASSERT_FALSE(made.image.isNull());
    EXPECT_FALSE(made.fromCache);
    // The long side becomes the edge and the other is cut to a whole number: 1200 * 128 / 1800 =
    // 85.3, so 85.
    EXPECT_EQ(made.image.size(), QSize(85, 128));
    const QString uri = ThumbnailCache::FileUri(page);
    const QString file = Desktop() + "/normal/" + ThumbnailCache::FileName(uri);
    // The whole list is compared, so exactly one file may exist, under the expected name and with
    // nothing left beside it.
    EXPECT_EQ(FilesUnder(Desktop()), QStringList{file});
    const QImage reader(file);
    EXPECT_EQ(reader.text("Thumb::URI"), uri);
    EXPECT_EQ(reader.text("Thumb::MTime"), "1700000000");

    made = MakeThumbnail(Page(page), 128, desktop, own);
    EXPECT_TRUE(made.fromCache);
    EXPECT_EQ(made.image.size(), QSize(85, 128));
    // The page replaced by a blue one: the kept thumbnail is stale.
    tree.MakeImage("book/p 1.jpg", 1800, 1200, Qt::blue, "JPEG");
    // Set by hand again, so the time surely differs from the one stored in the kept thumbnail,
    // however quickly the test runs.
    SetModified(page, 1700000100);
    made = MakeThumbnail(Page(page), 256, desktop, own);
    EXPECT_FALSE(made.fromCache);
    // The new page is wider than high, so the width is the edge now: 1200 * 256 / 1800 = 170.7,
    // cut to 170.
    EXPECT_EQ(made.image.size(), QSize(256, 170));
    // The file for edge 128 still holds the red page's time, so it has to be rejected even though
    // a fresh thumbnail for edge 256 was just made.
    made = MakeThumbnail(Page(page), 128, desktop, own);
    EXPECT_FALSE(made.fromCache);
    // JPEG is lossy and pure blue comes back as 254 instead of 255. The old red page would give a
    // value near 0 here.
    EXPECT_EQ(QColor(made.image.pixel(40, 40)).blue(), 254);
    // The stale file is replaced under the same name, since the name comes from the URI and not
    // from the time.
    EXPECT_EQ(QImage(file).text("Thumb::MTime"), "1700000100");
    EXPECT_TRUE(MakeThumbnail(Page(page), 128, desktop, own).fromCache);
}

TEST_F(ThumbnailTest, PagesOfBooksGoToTheOwnCacheAndBrokenPagesGiveNone) {
    const QString book = tree.Path("v01.cbz");
    ASSERT_TRUE(MakeArchive(book, ArchiveKind::ZipDeflate,
                            {{"ch1/p1.png", EncodedImage(300, 400, Qt::green)},
                             {"ch1/p2.png", "not a picture"}}));
    const Page page = ResolvePage(book + "/ch1/p1.png");
    MadeThumbnail made = MakeThumbnail(page, 128, desktop, own);
    EXPECT_EQ(made.image.size(), QSize(96, 128));
    // A page inside an archive must leave nothing in the desktop's folder; its one file goes to
    // the own cache.
    EXPECT_TRUE(FilesUnder(Desktop()).isEmpty());
    ASSERT_EQ(FilesUnder(Own()).size(), 1);
    EXPECT_TRUE(MakeThumbnail(page, 128, desktop, own).fromCache);
    // An entry that cannot be decoded and a file that does not exist both end in a null image, not
    // in a failure of the call.
    EXPECT_TRUE(MakeThumbnail(ResolvePage(book + "/ch1/p2.png"), 128, desktop, own).image.isNull());
    EXPECT_TRUE(MakeThumbnail(Page(tree.Path("missing.png")), 128, desktop, own).image.isNull());
    // A picture smaller than the thumbnail is not blown up.
    EXPECT_EQ(MakeThumbnail(Page(tree.MakeImage("small.png", 40, 30)), 128, desktop, own).image.size(),
              QSize(40, 30));
}

TEST_F(ThumbnailTest, WithoutAWritableCacheThumbnailsAreMadeEachTime) {
    // A plain file named "blocked" stands where a parent folder is needed, so the cache folder
    // below it cannot be created.
    tree.MakeFile("blocked", "a file where the cache folder would be");
    ThumbnailCache blocked(tree.Path("blocked/thumbnails"));
    const QString page = tree.MakeImage("book/p1.png", 200, 300);
    // The second pass is the one that matters: it shows that nothing was kept from the first, and
    // that the picture is still returned.
    for (int i = 0; i < 2; ++i) {
        const MadeThumbnail made = MakeThumbnail(Page(page), 128, blocked, blocked);
        EXPECT_EQ(made.image.size(), QSize(85, 128));
        EXPECT_FALSE(made.fromCache);
    }
}

// The thumbnailer makes what a grid asks for off this thread and says so
// as each comes in; what is no longer wanted is not made.
TEST_F(ThumbnailTest, TheThumbnailerMakesWhatIsWantedAndHearsOfEachOnItsLoop) {
    MakeBook(std::vector<QSize>(12, QSize(300, 400)));
    tree.MakeFile("book/p13.png", "broken");
    Thumbnailer thumbnails;
    thumbnails.SetCacheRoots(Desktop(), Own());
    thumbnails.SetEdge(128);
    int arrivals = 0;
    thumbnails.SetArrived([&] { ++arrivals; });
    const QStringList pages = {PagePath(0), PagePath(1), tree.Path("book/p13.png")};
    thumbnails.Want(pages);
    // Nothing is ready straight after Want, because results come in through this thread's event
    // loop, which has not run yet.
    EXPECT_EQ(thumbnails.StateOf(PagePath(0)), Thumbnailer::State::Waiting);
    // The loop has to be turned by hand for results to arrive. The deadline makes a stuck
    // thumbnailer fail the Busy check below instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (thumbnails.Busy() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_FALSE(thumbnails.Busy());
    EXPECT_GE(arrivals, 1);
    EXPECT_EQ(thumbnails.StateOf(PagePath(0)), Thumbnailer::State::Ready);
    EXPECT_EQ(thumbnails.Thumbnail(PagePath(1)).size(), QSize(96, 128));
    EXPECT_EQ(QColor(thumbnails.Thumbnail(PagePath(1)).pixel(5, 5)), ColourOf(1));
    EXPECT_EQ(thumbnails.StateOf(tree.Path("book/p13.png")), Thumbnailer::State::Broken);
    EXPECT_EQ(thumbnails.StateOf(PagePath(5)), Thumbnailer::State::Waiting); // never asked for
    // Two good pages and the broken one: a failed attempt counts as well, and the ten pages that
    // were not wanted do not.
    EXPECT_EQ(thumbnails.Decoded(), 3);
    // Held ones are not asked for again; a new size makes them anew.
    thumbnails.Want(pages);
    // Not being busy right after Want shows that neither the ready pages nor the broken one were
    // queued a second time.
    EXPECT_FALSE(thumbnails.Busy());
    thumbnails.SetEdge(256);
    EXPECT_EQ(thumbnails.StateOf(PagePath(0)), Thumbnailer::State::Waiting);
}

// A PDF's thumbnails, many at once as a grid asks for them: each drawn at
// the thumbnail's own size (the page's shape kept, its long side the edge)
// in its own page's colour, edge to edge, while the reader's child that
// listed the book stays as it was.
TEST_F(ThumbnailTest, APdfsThumbnailsAreDrawnAtTheirSizeEachAsItsPage) {
    // Upright, wide, square and very narrow pages, with a different colour for each, so a
    // thumbnail handed to the wrong page shows up by its colour.
    const std::vector<PdfPageSpec> specs = {
        {{595, 842}, Qt::red, {}},    {{842, 595}, Qt::green, {}}, {{300, 300}, Qt::blue, {}},
        {{200, 600}, Qt::yellow, {}}, {{612, 792}, Qt::magenta, {}}, {{1000, 500}, Qt::cyan, {}},
        {{595, 842}, Qt::darkGreen, {}}, {{100, 80}, Qt::darkBlue, {}}, // smaller than a thumbnail
    };
    const QString path = tree.Path("scans.pdf");
    ASSERT_TRUE(MakePdf(path, specs));
    const std::shared_ptr<const Book> book = Book::Open(path);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->Listing().pages.size(), qsizetype(specs.size()));
    // Noted before any thumbnail is drawn, to be compared once both edges are done.
    const long reader = PdfReaderProcess();
    QStringList pages;
    for (const QString& entry : book->Listing().pages) pages << book->PathOf(entry);
    for (const int edge : {128, 256}) {
        SCOPED_TRACE(edge);
        Thumbnailer thumbnails;
        // Each edge gets its own cache folder, so the second round cannot be served from the first
        // and Decoded must equal the number of pages.
        thumbnails.SetCacheRoots(Desktop(), Own() + QString::number(edge));
        thumbnails.SetEdge(edge);
        thumbnails.SetBook(book);
        thumbnails.Want(pages);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (thumbnails.Busy() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // The sizes and pixels below mean something only once every page has arrived, so the test
        // stops here if any is outstanding.
        ASSERT_FALSE(thumbnails.Busy());
        EXPECT_EQ(thumbnails.Decoded(), int(specs.size()));
        for (std::size_t i = 0; i < specs.size(); ++i) {
            SCOPED_TRACE(i);
            const QImage thumb = thumbnails.Thumbnail(pages[qsizetype(i)]);
            const QSize points = specs[i].points.toSize();
            // 595 x 842 at edge 128 gives 90 x 128. For 100 x 80, scaling alone would give 128 x
            // 102; boundedTo brings it back to 100 x 80, so small pages are not enlarged.
            ASSERT_EQ(thumb.size(), points.scaled(edge, edge, Qt::KeepAspectRatio).boundedTo(points));
            EXPECT_EQ(thumb.format(), QImage::Format_RGB32);
            // Two opposite corners and the middle: a margin or a page drawn at the wrong size
            // would leave another colour in a corner.
            for (const QPoint at : {QPoint(0, 0), QPoint(thumb.width() / 2, thumb.height() / 2),
                                    QPoint(thumb.width() - 1, thumb.height() - 1)})
                EXPECT_EQ(thumb.pixelColor(at), specs[i].colour) << at.x() << "," << at.y();
        }
    }
    EXPECT_EQ(PdfReaderProcess(), reader);
}

class OverviewCommandsTest : public ViewerFixture {};

TEST_F(OverviewCommandsTest, GoToPageAndTheOverviewShowTheChosenPageFromItsTop) {
    MakeBook(std::vector<QSize>(40, QSize(200, 300)));
    // Each page is three times as high as this window, so landing on a page's top differs from
    // landing somewhere within it.
    host.clientSize = QSize(200, 100);
    PaintOnRepaint();
    Open(3);
    // Start away from offset 0, so that a jump which kept the old position would not pass the
    // checks below.
    viewer->Reading().Strip().SetOffset(-150);
    dialogs.pageNumberAnswer = 26;
    ASSERT_TRUE(viewer->Run(Cmd::GoToPage));
    ASSERT_EQ(dialogs.pageNumberAsked.size(), 1);
    // The dialog is given the current index and the page count. Its answer is an index counted
    // from 0 too: 26 leads to index 26, and the last of the 40 pages is 39.
    EXPECT_EQ(dialogs.pageNumberAsked[0], std::pair(3, 40));
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 26);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), 0);
    // Reads the page from the painted frame, so a changed index without a matching repaint would
    // fail.
    EXPECT_EQ(PageAt(lastFrame, 10, 10), 26);

    dialogs.pageNumberAnswer.reset(); // Cancel
    // With no answer the command must leave the page alone; the overview below also starts from 26
    // for that reason.
    viewer->Run(Cmd::GoToPage);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 26);

    dialogs.overviewAnswer = 9;
    viewer->Run(Cmd::PageOverview);
    // The overview gets the full list of paths in reading order, so the number it answers with is
    // an index into that same list.
    EXPECT_EQ(dialogs.overviewPages, viewer->Reading().Images().Paths());
    EXPECT_EQ(dialogs.overviewCurrent, 26);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 9);
    EXPECT_EQ(PageAt(lastFrame, 10, 10), 9);

    // Goes to both ends first, so the single steps after it start from a known page: 0 to 1 and
    // back to 0.
    viewer->Run(Cmd::LastPage);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 39);
    viewer->Run(Cmd::FirstPage);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 0);
    viewer->Run(Cmd::NextPage);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 1);
    viewer->Run(Cmd::PreviousPage);
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(), 0);
}

} // namespace
